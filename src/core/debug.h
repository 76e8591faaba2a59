#pragma once

// The engine log's own surface for code that writes to it directly rather than through a
// logger. As in a release build, plain log lines, drawing and assertions do nothing, while
// warnings, errors and exceptions still reach the engine log. A context object (the thing
// the line is about) only matters to an editor and is ignored; the formatted forms take
// none, since a context pointer could not be told from a format text.

#include <exception>
#include <string_view>

#include "base/format.h"
#include "platform/log.h"

namespace qel {

class Debug {
  public:
    template <typename... A>
    static void Log(const A&...) {}
    template <typename... A>
    static void LogFormat(const A&...) {}
    template <typename... A>
    static void DrawLine(const A&...) {}
    template <typename... A>
    static void DrawRay(const A&...) {}

    template <typename... A>
    static void Assert(bool, const A&...) {}
    template <typename... A>
    static void AssertFormat(bool, const A&...) {}
    template <typename... A>
    static void LogAssertion(const A&...) {}
    template <typename... A>
    static void LogAssertionFormat(const A&...) {}

    static void LogWarning(FormatArg message, const void* context = nullptr) {
        (void)context;
        platform::Log::Warning(Text(message));
    }
    template <Formattable... A>
    static void LogWarningFormat(std::string_view format, const A&... args) {
        platform::Log::Warning(Format(format, args...));
    }
    static void LogError(FormatArg message, const void* context = nullptr) {
        (void)context;
        platform::Log::Error(Text(message));
    }
    template <Formattable... A>
    static void LogErrorFormat(std::string_view format, const A&... args) {
        platform::Log::Error(Format(format, args...));
    }
    static void LogException(const std::exception& exception, const void* context = nullptr) {
        (void)context;
        platform::Log::Exception(exception);
    }

    static void Break() { platform::Log::Break(); }
    static void DebugBreak() { platform::Log::Break(); }
    static void ClearDeveloperConsole() { platform::Log::ClearDeveloperConsole(); }
    static bool developerConsoleVisible() { return platform::Log::DeveloperConsoleVisible(); }
    static void developerConsoleVisible(bool visible) { platform::Log::SetDeveloperConsoleVisible(visible); }
    // True in a development (debug) build.
    static bool isDebugBuild() { return platform::Log::IsDebugBuild(); }

  private:
    static std::string Text(const FormatArg& message) {
        std::string text;
        message.AppendTo(text, {});
        return text;
    }
};

}  // namespace qel
