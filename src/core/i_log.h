#pragma once

// A named logger. A message is any formattable value and is written through its text form
// (a null value writes nothing). The "...Format" operations fill a composite format
// ("{0}"-style, base/format.h) only when their level is enabled, so a dropped line costs no
// formatting. Use it as:
//
//   static const auto log = LogManager::GetLogger("MainScene");
//   log->Info("Ready.");
//   log->InfoFormat("Loaded {0} tables in {1} ms", count, ms);
//   log->Error("Load failed.", exception);
//
// There are no fatal operations and no formatted debug operation.

#include <array>
#include <exception>
#include <span>
#include <string_view>

#include "base/format.h"

namespace qel {

class ILog {
  public:
    using Args = std::span<const FormatArg>;

    virtual ~ILog() = default;

    virtual void Trace(FormatArg message) = 0;
    virtual void Trace(FormatArg message, const std::exception& exception) = 0;
    virtual void TraceFormat(std::string_view format, Args args) = 0;
    virtual void TraceFormat(std::string_view format, const std::exception& exception, Args args) = 0;
    virtual void Debug(FormatArg message) = 0;
    virtual void Info(FormatArg message) = 0;
    virtual void InfoFormat(std::string_view format, Args args) = 0;
    virtual void InfoFormat(std::string_view format, const std::exception& exception, Args args) = 0;
    virtual void Warn(FormatArg message) = 0;
    virtual void WarnFormat(std::string_view format, Args args) = 0;
    virtual void Error(FormatArg message) = 0;
    virtual void Error(FormatArg message, const std::exception& exception) = 0;
    virtual void ErrorFormat(std::string_view format, Args args) = 0;
    virtual void ErrorFormat(std::string_view format, const std::exception& exception, Args args) = 0;

    template <Formattable... A>
    void TraceFormat(std::string_view format, const A&... args) {
        const std::array<FormatArg, sizeof...(A)> list{FormatArg(args)...};
        TraceFormat(format, Args(list));
    }
    template <Formattable... A>
    void TraceFormat(std::string_view format, const std::exception& exception, const A&... args) {
        const std::array<FormatArg, sizeof...(A)> list{FormatArg(args)...};
        TraceFormat(format, exception, Args(list));
    }
    template <Formattable... A>
    void InfoFormat(std::string_view format, const A&... args) {
        const std::array<FormatArg, sizeof...(A)> list{FormatArg(args)...};
        InfoFormat(format, Args(list));
    }
    template <Formattable... A>
    void InfoFormat(std::string_view format, const std::exception& exception, const A&... args) {
        const std::array<FormatArg, sizeof...(A)> list{FormatArg(args)...};
        InfoFormat(format, exception, Args(list));
    }
    template <Formattable... A>
    void WarnFormat(std::string_view format, const A&... args) {
        const std::array<FormatArg, sizeof...(A)> list{FormatArg(args)...};
        WarnFormat(format, Args(list));
    }
    template <Formattable... A>
    void ErrorFormat(std::string_view format, const A&... args) {
        const std::array<FormatArg, sizeof...(A)> list{FormatArg(args)...};
        ErrorFormat(format, Args(list));
    }
    template <Formattable... A>
    void ErrorFormat(std::string_view format, const std::exception& exception, const A&... args) {
        const std::array<FormatArg, sizeof...(A)> list{FormatArg(args)...};
        ErrorFormat(format, exception, Args(list));
    }
};

}  // namespace qel
