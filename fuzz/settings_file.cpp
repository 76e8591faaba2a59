// The stored-settings file is outside input (the player, a crash or a disk may have changed it):
// loading must never crash, and whatever loads must save and load back to the same file.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/log.h"
#include "platform/settings/stored_settings.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Directory() {
    static const fs::path directory = [] {
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "qel-fuzz-settings-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        qel::platform::Log::SetCapture([](qel::platform::LogOutput, std::string_view) {});
        return fs::path(pattern);
    }();
    static const bool cleanup = (std::atexit([] { fs::remove_all(Directory()); }), true);
    (void)cleanup;
    return directory;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& directory = Directory();
    for (const auto& entry : fs::directory_iterator(directory)) fs::remove(entry.path());
    const fs::path file = directory / std::string(qel::platform::StoredSettings::FileName);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    qel::platform::StoredSettings settings(directory);
    if (!settings.Save()) std::abort();
    const std::string saved = ReadFile(file);
    qel::platform::StoredSettings again(directory);
    if (again.Count() != settings.Count()) std::abort();
    if (!again.Save() || ReadFile(file) != saved) std::abort();
    return 0;
}
