#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qel {

enum class LogLevel : int32_t { All = 0, Trace = 1, Debug = 2, Info = 4, Warn = 8, Error = 16, Fatal = 32, Off = 64 };

// The member name, or the number for a value that has none.
std::string ToString(LogLevel level);
inline std::string FormatValue(LogLevel level) {
    return ToString(level);
}

// A member name in any letter case ("info", "Warn"); nullopt for anything else.
std::optional<LogLevel> TryParseLogLevel(std::string_view text);

}  // namespace qel
