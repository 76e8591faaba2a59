// Account snapshots from outside (the server's overwrite message): reading fails only with
// WireFormatError, and whatever reads is written back into bytes that read and re-encode the
// same, and that hash.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "base/errors.h"
#include "userdata/user_context_io.h"
#include "userdata/vrel_user_extensions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using qel::Vrel::UserContextIO;
    using qel::Vrel::UserExtensions;

    std::shared_ptr<UserContextIO::Context> context;
    try {
        context = UserContextIO::LoadFromBytes(std::span<const uint8_t>(data, size));
    } catch (const qel::WireFormatError&) {
        if (UserExtensions::LoadFromSnapshot(std::span<const uint8_t>(data, size), true) != nullptr) std::abort();
        return 0;
    }
    const std::vector<uint8_t> written = UserContextIO::SaveToBytes(context.get());
    if (written.empty()) std::abort();  // a fresh context always writes its two records
    const auto again = UserContextIO::LoadFromBytes(written);
    if (UserContextIO::SaveToBytes(again.get()) != written) std::abort();
    (void)UserExtensions::ComputeHash(context->RewardedAds().get());
    (void)UserExtensions::ComputeHash(context->Statistics().get());
    return 0;
}
