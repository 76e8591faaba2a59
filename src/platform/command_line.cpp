#include "platform/command_line.h"

#include <optional>
#include <stdexcept>
#include <utility>

namespace qel::platform {

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    std::optional<std::string> file;
    std::vector<std::pair<std::string, std::string>> overrides;
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--config" || arg == "--set") {
            if (i + 1 >= argc) throw std::runtime_error(arg + " needs a value");
            const std::string value = argv[++i];
            if (arg == "--config") {
                file = value;
                continue;
            }
            const auto eq = value.find('=');
            if (eq == std::string::npos || eq == 0) throw std::runtime_error("--set takes key=value, not " + value);
            overrides.emplace_back(value.substr(0, eq), value.substr(eq + 1));
        } else {
            rest.push_back(arg);
        }
    }
    CommandLine line{Config::LoadFile(file ? std::filesystem::path(*file) : Config::DefaultFile()), std::move(rest)};
    for (auto& [key, value] : overrides) line.config.SetOverride(key, std::move(value));
    return line;
}

}  // namespace qel::platform
