// Base64 text from outside (gateway replies, saved runs, stored settings): decoding must
// never crash, and whatever decodes must come back unchanged through encode and decode.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto bytes = qel::TryBase64Decode(text);
    if (!bytes) return 0;
    const auto again = qel::TryBase64Decode(qel::Base64Encode(*bytes));
    if (!again || *again != *bytes) std::abort();
    return 0;
}
