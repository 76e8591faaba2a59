/*
 * Sends each log line either to an installed capture hook or to a size-capped file that is opened
 * at the first write. One process-wide state holds the hook, the path, the descriptor and the byte
 * count, and its mutex is held for the whole of a write, so lines from different threads do not
 * mix. The file helpers expect that lock to be held already. Failures to find, open or write the
 * file are swallowed, and LogCapture builds on the hook to collect lines in memory.
 */
#include "platform/log.h"

#include <cxxabi.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <typeinfo>

#include "platform/config.h"

namespace qel::platform {
namespace {

// The mutex guards every field except consoleVisible, which is atomic and read without it.
struct LogState {
    std::mutex mutex;
    Log::CaptureHook capture;
    std::filesystem::path file;
    // Tells "no path chosen yet" from "an empty path was chosen"; the latter drops lines instead
    // of asking the configuration again.
    bool fileChosen = false;
    int fd = -1;
    // Keeps a failed open from being retried for each line. CloseFile clears it, so SetFile gives
    // the next write a new attempt.
    bool openFailed = false;
    uint64_t size = 0;
    uint64_t maxSize = Log::DefaultMaxFileBytes;
    std::atomic<bool> consoleVisible{false};
};

// Never destroyed: objects destroyed at exit may still log.
LogState& State() {
    static LogState* state = new LogState;
    return *state;
}

// Creates missing parents first; the recursion ends at an existing directory or at the empty
// parent of a relative path. A failed mkdir is not reported here but shows when the file is
// opened.
void MakeDirectories(const std::filesystem::path& dir) {
    if (dir.empty()) return;
    std::error_code error;
    if (std::filesystem::exists(dir, error)) return;
    MakeDirectories(dir.parent_path());
    ::mkdir(dir.c_str(), 0700);
}

void CloseFile(LogState& state) {
    if (state.fd >= 0) ::close(state.fd);
    state.fd = -1;
    state.openFailed = false;
}

// Returns the open descriptor, or -1 when there is none. A configuration that throws leaves the
// path empty, which counts as a failed open.
int OpenFile(LogState& state) {
    if (state.fd >= 0 || state.openFailed) return state.fd;
    if (!state.fileChosen) {
        try {
            state.file = LogFile(Config::Current());
        } catch (...) {
            state.file.clear();
        }
        state.fileChosen = true;
    }
    if (!state.file.empty()) {
        MakeDirectories(state.file.parent_path());
        state.fd = ::open(state.file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        struct stat info {};
        // What an existing file already holds counts towards the cap.
        state.size = state.fd >= 0 && ::fstat(state.fd, &info) == 0 ? static_cast<uint64_t>(info.st_size) : 0;
    }
    state.openFailed = state.fd < 0;
    return state.fd;
}

// Starts a new file when the line would take the current one past its cap; the full one
// becomes "<file>.1", replacing the one before.
void RotateIfFull(LogState& state, size_t lineSize) {
    // With a cap of 100 and 90 bytes written, a 10-byte line still fits and an 11-byte line
    // rotates. An empty file is never rotated, so a line longer than the cap is still written.
    if (state.fd < 0 || state.size == 0 || state.size + lineSize <= state.maxSize) return;
    const std::filesystem::path file = state.file;
    // The descriptor would follow the renamed file, so it is closed first and OpenFile then
    // creates a new one under the old name. If the rename fails, the old file is reopened and
    // appended to.
    CloseFile(state);
    std::error_code error;
    std::filesystem::rename(file, std::filesystem::path(file.string() + ".1"), error);
    OpenFile(state);
}

void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // A write may take only part of the bytes, so the loop goes on with the rest. An
        // interrupted call is repeated; another error drops what is left.
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
}

std::string Demangle(const char* name) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(name);
}

bool DebuggerAttached() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // Linux reports the tracing process here, and 0 when there is none. The number starts
        // after the 10 characters of the label.
        if (line.rfind("TracerPid:", 0) == 0) return std::atoi(line.c_str() + 10) != 0;
    }
    return false;
}

}  // namespace

std::string_view LogOutputName(LogOutput output) {
    switch (output) {
        case LogOutput::Info:
            return "Info";
        case LogOutput::Warning:
            return "Warning";
        case LogOutput::Error:
            return "Error";
        case LogOutput::Exception:
            return "Exception";
    }
    return "Unknown";
}

void Log::Write(LogOutput output, std::string_view text) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.capture) {
        state.capture(output, text);
        return;
    }
    // Opening comes before the rotation check, which needs the file's current size.
    if (OpenFile(state) < 0) return;
    std::string line;
    line.reserve(text.size() + 1);
    line.append(text);
    line.push_back('\n');
    RotateIfFull(state, line.size());
    // Rotation reopens the file, and that can fail.
    if (state.fd < 0) return;
    WriteAll(state.fd, line);
    state.size += line.size();
}

void Log::SetMaxFileBytes(uint64_t bytes) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.maxSize = bytes;
}

void Log::Exception(const std::exception& error) {
    Write(LogOutput::Exception, ExceptionText(error));
}

void Log::Exception(const std::exception_ptr& error) {
    Write(LogOutput::Exception, ExceptionText(error));
}

// Only closes the old file and notes the new path; the next write opens it.
void Log::SetFile(std::filesystem::path file) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    CloseFile(state);
    state.file = std::move(file);
    state.fileChosen = true;
}

std::filesystem::path Log::File() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.fileChosen) {
        try {
            // The resolved path is not stored, so asking for it does not fix the choice before the
            // first write.
            return LogFile(Config::Current());
        } catch (...) {
            return {};
        }
    }
    return state.file;
}

Log::CaptureHook Log::SetCapture(CaptureHook hook) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // The swap leaves the former hook in the parameter, which is returned. Passing an empty hook
    // sends lines to the file again.
    std::swap(state.capture, hook);
    return hook;
}

bool Log::IsDebugBuild() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

bool Log::DeveloperConsoleVisible() {
    return State().consoleVisible.load();
}

void Log::SetDeveloperConsoleVisible(bool visible) {
    State().consoleVisible.store(visible);
}

void Log::Break() {
    // Without a debugger SIGTRAP would by default end the process.
    if (DebuggerAttached()) std::raise(SIGTRAP);
}

std::string ExceptionText(const std::exception& error) {
    // The reference is to a polymorphic type, so typeid gives the thrown class, not
    // std::exception.
    return Demangle(typeid(error).name()) + ": " + error.what();
}

std::string ExceptionText(const std::exception_ptr& error) {
    if (!error) return "unknown exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return ExceptionText(e);
    } catch (...) {
        return "unknown exception";
    }
}

LogCapture::LogCapture() {
    // The hook holds a pointer to this object, so captures that overlap must end in reverse order
    // of their creation. It runs under the log's lock and then takes _mutex; the readers take
    // _mutex alone, so the two locks cannot block each other.
    _previous = Log::SetCapture([this](LogOutput output, std::string_view text) {
        std::lock_guard lock(_mutex);
        _lines.push_back({output, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    // SetCapture waits for the log's lock, so no hook call is still using this object once it
    // returns.
    Log::SetCapture(std::move(_previous));
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(_mutex);
    return _lines;
}

std::vector<std::string> LogCapture::Texts(LogOutput output) const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> texts;
    for (const auto& line : _lines) {
        if (line.output == output) texts.push_back(line.text);
    }
    return texts;
}

std::vector<std::string> LogCapture::Texts() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> texts;
    for (const auto& line : _lines) texts.push_back(line.text);
    return texts;
}

void LogCapture::Clear() {
    std::lock_guard lock(_mutex);
    _lines.clear();
}

}  // namespace qel::platform
