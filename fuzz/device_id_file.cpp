// The device-id file is on the player's disk: whatever it holds, the device comes up with an id of
// 32 lowercase hex digits, and a second start reads back the same id.
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/config.h"
#include "platform/device/device.h"
#include "platform/log.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Directory() {
    static const fs::path directory = [] {
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "qel-fuzz-device-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        qel::platform::Log::SetCapture([](qel::platform::LogOutput, std::string_view) {});
        return fs::path(pattern);
    }();
    static const bool cleanup = (std::atexit([] { fs::remove_all(Directory()); }), true);
    (void)cleanup;
    return directory;
}

bool IsId(const std::string& id) {
    if (id.size() != 32) return false;
    for (const char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& directory = Directory();
    for (const auto& entry : fs::directory_iterator(directory)) fs::remove_all(entry.path());
    std::ofstream(directory / std::string(qel::platform::Device::IdFileName), std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    const qel::platform::Config config;
    qel::platform::Device device(config, directory, [](const std::string&) { return std::optional<std::string>(); });
    const std::string id = device.UniqueIdentifier();
    if (!IsId(id)) std::abort();
    qel::platform::Device again(config, directory, [](const std::string&) { return std::optional<std::string>(); });
    if (again.UniqueIdentifier() != id) std::abort();
    return 0;
}
