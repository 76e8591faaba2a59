#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "core/i_log.h"
#include "core/log_level.h"

namespace qel {

// The fourteen operations over one write step: each tests its level first and returns at once
// when it is off, so nothing is formatted or built for a dropped line.
class AbstractLogger : public ILog {
  public:
    // The message of the "...Format" operations: the format filled with the arguments on the
    // first request for its text, then kept. It refers to the caller's arguments, so it lives
    // only for the logging call.
    class StringFormatFormattedMessage {
      public:
        StringFormatFormattedMessage(std::optional<std::string_view> message, Args args)
            : _message(message), _args(args) {}
        // nullopt without a format text; FormatError when the text does not match the arguments.
        const std::optional<std::string>& ToString() const;

      private:
        mutable std::optional<std::string> _cachedMessage;
        mutable bool _formatted = false;
        std::optional<std::string_view> _message;
        Args _args;
    };

    using ILog::ErrorFormat;
    using ILog::InfoFormat;
    using ILog::TraceFormat;
    using ILog::WarnFormat;

    void Trace(FormatArg message) final;
    void Trace(FormatArg message, const std::exception& exception) final;
    void TraceFormat(std::string_view format, Args args) final;
    void TraceFormat(std::string_view format, const std::exception& exception, Args args) final;
    void Debug(FormatArg message) final;
    void Info(FormatArg message) final;
    void InfoFormat(std::string_view format, Args args) final;
    void InfoFormat(std::string_view format, const std::exception& exception, Args args) final;
    void Warn(FormatArg message) final;
    void WarnFormat(std::string_view format, Args args) final;
    void Error(FormatArg message) final;
    void Error(FormatArg message, const std::exception& exception) final;
    void ErrorFormat(std::string_view format, Args args) final;
    void ErrorFormat(std::string_view format, const std::exception& exception, Args args) final;

    virtual bool IsTraceEnabled() const = 0;
    virtual bool IsDebugEnabled() const = 0;
    virtual bool IsInfoEnabled() const = 0;
    virtual bool IsWarnEnabled() const = 0;
    virtual bool IsErrorEnabled() const = 0;

  protected:
    // message is the logged value or a StringFormatFormattedMessage; exception is null for
    // the operations without one.
    virtual void WriteInternal(LogLevel level, const FormatArg& message, const std::exception* exception) = 0;

  private:
    void WriteFormatted(LogLevel level, std::string_view format, const std::exception* exception, Args args);
};

}  // namespace qel
