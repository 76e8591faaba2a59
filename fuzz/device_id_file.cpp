// The device-id file is on the player's disk: whatever it holds, the device comes up with an id of
// 32 lowercase hex digits, and a second start reads back the same id.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/config.h"
#include "platform/device/device.h"
#include "scratch_directory.h"

namespace {

namespace fs = std::filesystem;

bool IsId(const std::string& id) {
    if (id.size() != 32) return false;
    for (const char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& directory = qel::fuzz::ScratchDirectory("qel-fuzz-device");
    for (const auto& entry : fs::directory_iterator(directory)) fs::remove_all(entry.path());
    qel::fuzz::WriteInput(directory / std::string(qel::platform::Device::IdFileName), data, size);

    const qel::platform::Config config;
    qel::platform::Device device(config, directory, [](const std::string&) { return std::optional<std::string>(); });
    const std::string id = device.UniqueIdentifier();
    if (!IsId(id)) std::abort();
    qel::platform::Device again(config, directory, [](const std::string&) { return std::optional<std::string>(); });
    if (again.UniqueIdentifier() != id) std::abort();
    return 0;
}
