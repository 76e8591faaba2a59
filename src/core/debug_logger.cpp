/*
 * Builds the text from an optional name, an optional level tag, the message and an optional
 * exception, then hands it to one output of the platform log. WriteInternal does not test
 * _logLevel, so filtering by level has to happen before the call.
 */
#include "core/debug_logger.h"

#include <utility>

#include "platform/log.h"

namespace qel {

DebugLogger::DebugLogger(std::string name, LogLevel logLevel, bool showLogName, bool showLogLevel,
                         bool useEngineLogLevel)
    : _name(std::move(name)),
      _logLevel(logLevel),
      _showLogName(showLogName),
      _showLogLevel(showLogLevel),
      _useEngineLogLevel(useEngineLogLevel) {}

// The colour markup is part of the returned text. A value other than the six named here, such as a
// combination of levels, comes back as plain ToString text without colour.
std::string DebugLogger::GetLogLevelString(LogLevel level) {
    switch (level) {
        case LogLevel::Trace:
            return "<color=grey>(Trace)</color>";
        case LogLevel::Debug:
            return "<color=grey>(Debug)</color>";
        case LogLevel::Info:
            return "<color=white>(Info)</color>";
        case LogLevel::Warn:
            return "<color=orange>(Warn)</color>";
        case LogLevel::Error:
            return "<color=red>(Error)</color>";
        case LogLevel::Fatal:
            return "<color=red>(Fatal)</color>";
        default:
            return ToString(level);
    }
}

void DebugLogger::WriteInternal(LogLevel level, const FormatArg& message, const std::exception* exception) {
    std::string text;
    if (_showLogName) {
        text += "[<b>";
        text += _name;
        text += "</b>] ";
    }
    if (_showLogLevel) {
        text += GetLogLevelString(level);
        text += ' ';
    }
    message.AppendTo(text, {});
    if (exception != nullptr) {
        text += '\n';
        text += platform::ExceptionText(*exception);
    }

    using platform::Log;
    using platform::LogOutput;
    // Without engine levels even an Error goes to the information output, and only the level tag,
    // if shown, tells it apart.
    if (!_useEngineLogLevel) {
        Log::Write(LogOutput::Info, text);
        return;
    }
    // The text is already built here, so a level of 12 costs the formatting and prints nothing.
    const auto value = static_cast<int32_t>(level);
    if (value <= 7) {
        Log::Write(LogOutput::Info, text);
    } else if (value == 8) {
        Log::Write(LogOutput::Warning, text);
    } else if (value >= 16) {
        Log::Write(LogOutput::Error, text);
    }
}

}  // namespace qel
