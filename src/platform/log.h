#pragma once

// The engine log: where every diagnostic line of the program ends up. It has the four
// outputs a phone engine's log has (information, warning, error, exception). Lines are
// appended to the log file, never written to the terminal the game draws on; while a
// capture hook is installed they go to the hook instead, which is how tests read them.
// Every function may be called from any thread.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace qel::platform {

enum class LogOutput : uint8_t { Info, Warning, Error, Exception };

std::string_view LogOutputName(LogOutput output);

class Log {
  public:
    static void Info(std::string_view text) { Write(LogOutput::Info, text); }
    static void Warning(std::string_view text) { Write(LogOutput::Warning, text); }
    static void Error(std::string_view text) { Write(LogOutput::Error, text); }
    // The exception's full text (see ExceptionText) on the exception output.
    static void Exception(const std::exception& error);
    static void Exception(const std::exception_ptr& error);
    static void Write(LogOutput output, std::string_view text);

    // The file lines are appended to. Until one is set, LogFile(Config::Current()) is
    // resolved at the first write; its directory is created with mode 0700 and the file
    // with 0600. A file that cannot be opened drops lines silently: the log must never
    // take the game down nor spill onto the terminal.
    static void SetFile(std::filesystem::path file);
    static std::filesystem::path File();

    // A line that would take the file past its cap first moves the file to "<file>.1"
    // (replacing the one there) and starts it anew: the log keeps at most about twice the cap.
    static constexpr uint64_t DefaultMaxFileBytes = 8u << 20;
    static void SetMaxFileBytes(uint64_t bytes);

    using CaptureHook = std::function<void(LogOutput output, std::string_view text)>;
    // While a hook is installed it receives every line instead of the file. The hook is
    // called under the log's lock, so it must not log. Returns the hook it replaced.
    static CaptureHook SetCapture(CaptureHook hook);

    // What a development build of the platform offers beside the log.
    static bool IsDebugBuild();
    static bool DeveloperConsoleVisible();
    static void SetDeveloperConsoleVisible(bool visible);
    // There is no developer console on a terminal: nothing to clear.
    static void ClearDeveloperConsole() {}
    // Stops in the debugger when one is attached; otherwise nothing happens.
    static void Break();
};

// "type: message", the type demangled ("qel::FormatError: Input string was not in a correct format.").
std::string ExceptionText(const std::exception& error);
// The same for a caught exception of any type; an exception that is no std::exception is
// "unknown exception".
std::string ExceptionText(const std::exception_ptr& error);

// Captures every log line for its lifetime (tests), then puts the previous hook back.
class LogCapture {
  public:
    struct Line {
        LogOutput output;
        std::string text;
        bool operator==(const Line&) const = default;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const;
    std::vector<std::string> Texts(LogOutput output) const;
    // Every text, in order, whatever its output.
    std::vector<std::string> Texts() const;
    void Clear();

  private:
    mutable std::mutex _mutex;
    std::vector<Line> _lines;
    Log::CaptureHook _previous;
};

}  // namespace qel::platform
