/*
 * Routes the logging operations to WriteInternal, which a subclass supplies. Plain operations hand
 * their value straight on, while the format operations go through WriteFormatted, which wraps
 * format and arguments in a message that builds its text when asked. An exception travels as a
 * pointer, so one write step serves the calls with and without it.
 */
#include "core/abstract_logger.h"

namespace qel {

const std::optional<std::string>& AbstractLogger::StringFormatFormattedMessage::ToString() const {
    // A separate flag is needed because an empty _cachedMessage is also a finished result, the one
    // for a message without a format.
    if (!_formatted) {
        if (_message) _cachedMessage = FormatArgs(*_message, _args);
        // Set only after FormatArgs has returned: if it throws, the next call formats again and
        // throws again instead of returning nullopt.
        _formatted = true;
    }
    return _cachedMessage;
}

void AbstractLogger::WriteFormatted(LogLevel level, std::string_view format, const std::exception* exception,
                                    Args args) {
    // This message is a local that ends with the call, so WriteInternal must copy the text if it
    // keeps it for later, for example in a queue.
    const StringFormatFormattedMessage message(format, args);
    WriteInternal(level, FormatArg(message), exception);
}

void AbstractLogger::Trace(FormatArg message) {
    if (IsTraceEnabled()) WriteInternal(LogLevel::Trace, message, nullptr);
}

void AbstractLogger::Trace(FormatArg message, const std::exception& exception) {
    if (IsTraceEnabled()) WriteInternal(LogLevel::Trace, message, &exception);
}

void AbstractLogger::TraceFormat(std::string_view format, Args args) {
    if (IsTraceEnabled()) WriteFormatted(LogLevel::Trace, format, nullptr, args);
}

void AbstractLogger::TraceFormat(std::string_view format, const std::exception& exception, Args args) {
    if (IsTraceEnabled()) WriteFormatted(LogLevel::Trace, format, &exception, args);
}

void AbstractLogger::Debug(FormatArg message) {
    if (IsDebugEnabled()) WriteInternal(LogLevel::Debug, message, nullptr);
}

void AbstractLogger::Info(FormatArg message) {
    if (IsInfoEnabled()) WriteInternal(LogLevel::Info, message, nullptr);
}

void AbstractLogger::InfoFormat(std::string_view format, Args args) {
    if (IsInfoEnabled()) WriteFormatted(LogLevel::Info, format, nullptr, args);
}

void AbstractLogger::InfoFormat(std::string_view format, const std::exception& exception, Args args) {
    if (IsInfoEnabled()) WriteFormatted(LogLevel::Info, format, &exception, args);
}

void AbstractLogger::Warn(FormatArg message) {
    if (IsWarnEnabled()) WriteInternal(LogLevel::Warn, message, nullptr);
}

void AbstractLogger::WarnFormat(std::string_view format, Args args) {
    if (IsWarnEnabled()) WriteFormatted(LogLevel::Warn, format, nullptr, args);
}

void AbstractLogger::Error(FormatArg message) {
    if (IsErrorEnabled()) WriteInternal(LogLevel::Error, message, nullptr);
}

void AbstractLogger::Error(FormatArg message, const std::exception& exception) {
    if (IsErrorEnabled()) WriteInternal(LogLevel::Error, message, &exception);
}

void AbstractLogger::ErrorFormat(std::string_view format, Args args) {
    if (IsErrorEnabled()) WriteFormatted(LogLevel::Error, format, nullptr, args);
}

void AbstractLogger::ErrorFormat(std::string_view format, const std::exception& exception, Args args) {
    if (IsErrorEnabled()) WriteFormatted(LogLevel::Error, format, &exception, args);
}

}  // namespace qel
