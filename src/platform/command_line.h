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
// Throws std::runtime_error with a readable text on a bad flag, an unreadable file, or a --set of
// a key that neither the loaded file nor the shipped one holds (naming the nearest known keys).
CommandLine ParseCommandLine(int argc, const char* const* argv);

// Whether an argument (not the value of a shared flag) is --help or -h; checked before the settings
// load, so that help works whatever the settings hold.
bool AsksForHelp(int argc, const char* const* argv);

// The shared flags' lines of a usage text.
extern const char* const kSharedFlagsUsage;

}  // namespace qel::platform
