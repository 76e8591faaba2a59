// The stored-settings file is outside input (the player, a crash or a disk may have changed it):
// loading must never crash, and whatever loads must save and load back to the same file.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/settings/stored_settings.h"
#include "scratch_directory.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& directory = qel::fuzz::ScratchDirectory("qel-fuzz-settings");
    for (const auto& entry : fs::directory_iterator(directory)) fs::remove(entry.path());
    const fs::path file = directory / std::string(qel::platform::StoredSettings::FileName);
    qel::fuzz::WriteInput(file, data, size);

    qel::platform::StoredSettings settings(directory);
    if (!settings.Save()) std::abort();
    const std::string saved = ReadFile(file);
    qel::platform::StoredSettings again(directory);
    if (again.Count() != settings.Count()) std::abort();
    if (!again.Save() || ReadFile(file) != saved) std::abort();
    return 0;
}
