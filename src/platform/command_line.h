#pragma once

// The flags every Qel program shares: "--config FILE" and "--set key=value".

#include <string>
#include <vector>

#include "platform/config.h"

namespace qel::platform {

struct CommandLine {
    Config config;
    std::vector<std::string> rest;  // arguments the shared flags did not take, in order
};

// Loads the settings named by the flags (or the default file) and applies the overrides.
// Throws std::runtime_error with a readable text on a bad flag or an unreadable file.
CommandLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace qel::platform
