#pragma once

#include <string>
#include <string_view>

#include "core/abstract_logger.h"

namespace qel {

// Writes one engine-log line per message: "[<b>Name</b>] <color=orange>(Warn)</color> text",
// routed by level to the engine log's information, warning or error output.
class DebugLogger : public AbstractLogger {
  public:
    DebugLogger(std::string name, LogLevel logLevel, bool showLogName, bool showLogLevel, bool useEngineLogLevel);

    const std::string& Name() const { return _name; }

    bool IsLevelEnabled(LogLevel level) const { return static_cast<int32_t>(_logLevel) <= static_cast<int32_t>(level); }
    bool IsTraceEnabled() const override { return IsLevelEnabled(LogLevel::Trace); }
    bool IsDebugEnabled() const override { return IsLevelEnabled(LogLevel::Debug); }
    bool IsInfoEnabled() const override { return IsLevelEnabled(LogLevel::Info); }
    bool IsWarnEnabled() const override { return IsLevelEnabled(LogLevel::Warn); }
    bool IsErrorEnabled() const override { return IsLevelEnabled(LogLevel::Error); }

    // With engine levels in use, levels up to Debug|Info go to the information output, Warn to
    // the warning output, Error and above to the error output; 9 to 15 are written nowhere.
    void WriteInternal(LogLevel level, const FormatArg& message, const std::exception* exception) override;

    static std::string GetLogLevelString(LogLevel level);

  private:
    std::string _name;
    LogLevel _logLevel;
    bool _showLogName;
    bool _showLogLevel;
    bool _useEngineLogLevel;
};

}  // namespace qel
