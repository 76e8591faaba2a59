#include "core/log_level.h"

#include <array>
#include <utility>

namespace qel {
namespace {

constexpr std::array<std::pair<LogLevel, std::string_view>, 8> kNames{{
    {LogLevel::All, "All"},
    {LogLevel::Trace, "Trace"},
    {LogLevel::Debug, "Debug"},
    {LogLevel::Info, "Info"},
    {LogLevel::Warn, "Warn"},
    {LogLevel::Error, "Error"},
    {LogLevel::Fatal, "Fatal"},
    {LogLevel::Off, "Off"},
}};

bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

std::string ToString(LogLevel level) {
    for (const auto& [value, name] : kNames) {
        if (value == level) return std::string(name);
    }
    return std::to_string(static_cast<int32_t>(level));
}

std::optional<LogLevel> TryParseLogLevel(std::string_view text) {
    for (const auto& [value, name] : kNames) {
        if (EqualsIgnoreAsciiCase(text, name)) return value;
    }
    return std::nullopt;
}

}  // namespace qel
