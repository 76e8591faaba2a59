#pragma once

// A fuzz target that reads files from disk gets one private directory for all its inputs: in
// memory where /dev/shm exists, made on first use and removed at exit. The log goes quiet with it,
// since the code under test logs what it skips of every broken file.

#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/log.h"

namespace qel::fuzz {

// The prefix names the directory; a target passes the same one on every call.
inline const std::filesystem::path& ScratchDirectory(std::string_view prefix) {
    namespace fs = std::filesystem;
    static const fs::path directory = [prefix] {
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) std::abort();
        platform::Log::SetCapture([](platform::LogOutput, std::string_view) {});
        return fs::path(pattern);
    }();
    static const bool cleanup = (std::atexit([] { fs::remove_all(directory); }), true);
    (void)cleanup;
    return directory;
}

// The fuzz input as the whole content of file.
inline void WriteInput(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace qel::fuzz
