/*
 * Turns the argument list into loaded settings plus the arguments left for the program.
 * ParseCommandLine works in two steps: it first collects the flags, then loads the file, checks
 * each --set key against the known ones and applies the overrides. The file must come before the
 * check, because its keys are part of what is known. AsksForHelp walks the arguments separately
 * and loads nothing.
 */
#include "platform/command_line.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

namespace qel::platform {
namespace {

// Shared by both walks over the arguments, so that they agree on which argument is a value: in
// "--config -h" the "-h" is a file name, not a call for help. The match is exact, so
// "--config=FILE" goes to the rest.
bool TakesValue(const std::string& arg) {
    return arg == "--config" || arg == "--set";
}

// The keys a --set may name: those of the loaded file and of the shipped one, which a smaller
// file of the player's own may leave out.
std::vector<std::string> KnownKeys(const Config& config) {
    std::vector<std::string> keys = config.Keys();
    const auto shipped = Config::DefaultFile();
    std::error_code ec;
    // Skips a second read when the shipped file is the loaded one. The error_code form of exists
    // reports a failure as false instead of throwing.
    if (config.Source() != shipped && std::filesystem::exists(shipped, ec)) {
        try {
            for (auto& key : Config::LoadFile(shipped).Keys())
                if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(std::move(key));
        } catch (const std::exception&) {
            // The loaded file alone says what is known.
        }
    }
    return keys;
}

}  // namespace

// The extern declaration in the header gives this constant external linkage; a namespace-scope
// const would otherwise be private to its source file.
const char* const kSharedFlagsUsage =
    "  --config FILE      the settings file (default: QEL_CONFIG, then the shipped config/qel.json)\n"
    "  --set KEY=VALUE    overrides one setting of the file (repeatable)\n"
    "  --help, -h         this text\n";

bool AsksForHelp(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (TakesValue(arg)) {
            ++i;
            continue;
        }
        if (arg == "--help" || arg == "-h") return true;
    }
    return false;
}

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    std::optional<std::string> file;
    std::vector<std::pair<std::string, std::string>> overrides;
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (TakesValue(arg)) {
            if (i + 1 >= argc) throw std::runtime_error(arg + " needs a value");
            const std::string value = argv[++i];
            if (arg == "--config") {
                // A repeated --config replaces the earlier one.
                file = value;
                continue;
            }
            const auto eq = value.find('=');
            if (eq == std::string::npos || eq == 0)
                throw std::runtime_error("--set takes key=value, not " + value.substr(0, value.find('=')));
            // Only the first '=' divides: "a=b=c" sets a to "b=c", and "a=" sets it to an empty
            // string.
            overrides.emplace_back(value.substr(0, eq), value.substr(eq + 1));
        } else {
            rest.push_back(arg);
        }
    }
    CommandLine line{Config::LoadFile(file ? std::filesystem::path(*file) : Config::DefaultFile()), std::move(rest)};
    if (!overrides.empty()) {
        // Known keys are leaves such as "log.level", so naming a whole section ("log") is refused.
        const std::vector<std::string> known = KnownKeys(line.config);
        for (const auto& [key, value] : overrides) {
            if (std::find(known.begin(), known.end(), key) != known.end()) continue;
            std::string message = "--set: " + key + " is not a setting";
            const auto nearest = NearestNames(key, known);
            for (size_t i = 0; i < nearest.size(); ++i) message += (i == 0 ? "; the nearest are " : ", ") + nearest[i];
            throw std::runtime_error(message);
        }
    }
    // Applied in the order given, so the last --set of a key wins.
    for (auto& [key, value] : overrides) line.config.SetOverride(key, std::move(value));
    return line;
}

}  // namespace qel::platform
