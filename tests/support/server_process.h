#pragma once

// The real qel-server program, started for a test or a benchmark on a free loopback port with a
// database in a temporary directory of its own. The server writes a line naming the port it
// bound; the fixture waits for that line (a blocking read, no polling) and then keeps every later
// log line.
//
//   ServerProcess server(ServerProcess::Options().WithSettings(R"({"appVersionMax": 50})"));
//   int port = server.Port();
//   server.Stop();   // SIGTERM; the exit status
//   server.Start();  // again, on the same database

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// Header only, so the benchmarks can start the server too. QEL_SOURCE_DIR and QEL_BINARY_DIR are
// the build's definitions for tests and benchmarks.

extern char** environ;

namespace qel::test {

class ServerProcess {
  public:
    struct Options {
        // The settings file's text; empty: the settings shipped in config/.
        std::string settings;
        // The fault plan's text; empty: none.
        std::string faults;
        // The packed asset directory; none: the server runs without design tables.
        std::optional<std::filesystem::path> assets;
        // Started by the constructor.
        bool start = true;

        Options& WithSettings(std::string text) {
            settings = std::move(text);
            return *this;
        }
        Options& WithFaults(std::string text) {
            faults = std::move(text);
            return *this;
        }
        Options& WithAssets(std::filesystem::path directory) {
            assets = std::move(directory);
            return *this;
        }
        Options& Deferred() {
            start = false;
            return *this;
        }
    };

    static std::filesystem::path Binary();
    static std::filesystem::path ConfigFile();
    // The asset directory the build packs the sample content into; none when it is missing.
    static std::optional<std::filesystem::path> PackedAssets();

    explicit ServerProcess(Options options);
    ServerProcess() : ServerProcess(Options{}) {}
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Starts the program and waits until it listens; throws with its error output when it
    // ends instead.
    void Start();
    // SIGTERM, then waits; the exit status (-1 when it did not exit normally).
    int Stop();
    // SIGKILL, then waits: a crash at an arbitrary moment.
    void Kill();
    bool Running() const { return _pid > 0; }

    // Runs the program with these arguments (after --config) to its end: (exit status, output).
    static std::pair<int, std::string> RunToEnd(const std::vector<std::string>& args);

    int Port() const { return _port; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }
    const std::filesystem::path& Directory() const { return _directory; }
    std::filesystem::path Database() const { return _directory / "server.db"; }
    // Rewrites the fault plan the next Start reads.
    void SetFaults(const std::string& faults);

    // Every line the server has written so far (the request log).
    std::vector<std::string> LogLines() const;

  private:
    void ReadLines(int fd);

    Options _options;
    std::filesystem::path _directory;
    pid_t _pid = -1;
    int _port = 0;
    std::thread _reader;
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
};

namespace detail {

// The helpers below are the fixture's own.
inline std::filesystem::path MakeDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qel-server-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("ServerProcess: cannot make a temporary directory");
    return pattern;
}

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts the program with stdout on a pipe and stderr in a file; returns the read end.
inline pid_t Spawn(const std::vector<std::string>& args, const std::filesystem::path& errorFile, int& readEnd) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("ServerProcess: pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int result = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (result != 0) {
        close(fds[0]);
        throw std::runtime_error("ServerProcess: cannot start " + args[0]);
    }
    readEnd = fds[0];
    return pid;
}

inline int WaitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::vector<std::string> BaseArguments() {
    return {ServerProcess::Binary().string(), "--config", ServerProcess::ConfigFile().string()};
}

}  // namespace detail

inline std::filesystem::path ServerProcess::Binary() {
    return std::filesystem::path(QEL_BINARY_DIR) / "bin" / "qel-server";
}

inline std::filesystem::path ServerProcess::ConfigFile() {
    return std::filesystem::path(QEL_SOURCE_DIR) / "config" / "qel.json";
}

inline std::optional<std::filesystem::path> ServerProcess::PackedAssets() {
    const auto directory = std::filesystem::path(QEL_BINARY_DIR) / "assets";
    std::error_code ec;
    if (!std::filesystem::is_directory(directory, ec)) return std::nullopt;
    return directory;
}

inline ServerProcess::ServerProcess(Options options)
    : _options(std::move(options)), _directory(detail::MakeDirectory()) {
    if (!_options.settings.empty()) detail::WriteFile(_directory / "settings.json", _options.settings);
    if (!_options.faults.empty()) detail::WriteFile(_directory / "faults.json", _options.faults);
    if (_options.start) Start();
}

inline ServerProcess::~ServerProcess() {
    if (Running()) Kill();
    std::error_code ec;
    if (!std::getenv("QEL_KEEP_TEST_FILES")) std::filesystem::remove_all(_directory, ec);
}

inline void ServerProcess::SetFaults(const std::string& faults) {
    _options.faults = faults;
    detail::WriteFile(_directory / "faults.json", faults);
}

inline void ServerProcess::Start() {
    if (Running()) throw std::logic_error("ServerProcess: already running");
    std::vector<std::string> args = detail::BaseArguments();
    for (const std::string& arg :
         {std::string("--listen"), std::string("127.0.0.1:0"), std::string("--db"), Database().string()})
        args.push_back(arg);
    if (!_options.settings.empty()) {
        args.push_back("--settings");
        args.push_back((_directory / "settings.json").string());
    }
    if (!_options.faults.empty()) {
        args.push_back("--faults");
        args.push_back((_directory / "faults.json").string());
    }
    if (_options.assets) {
        args.push_back("--assets");
        args.push_back(_options.assets->string());
    }

    int fd = -1;
    _pid = detail::Spawn(args, _directory / "server.stderr", fd);
    // Lines before the one that names the port (notes about the start) are kept too.
    static const std::string kPrefix = "qel-server listening on 127.0.0.1:";
    std::string line;
    char c = 0;
    while (true) {
        const ssize_t n = read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (c != '\n') {
            line += c;
            continue;
        }
        if (line.starts_with(kPrefix)) break;
        std::lock_guard lock(_mutex);
        _lines.push_back(std::move(line));
        line.clear();
    }
    if (!line.starts_with(kPrefix)) {
        close(fd);
        detail::WaitFor(_pid);
        _pid = -1;
        throw std::runtime_error("ServerProcess: the server did not start: " + line + "\n" +
                                 detail::ReadFile(_directory / "server.stderr"));
    }
    _port = std::stoi(line.substr(kPrefix.size()));
    _reader = std::thread([this, fd] { ReadLines(fd); });
}

inline void ServerProcess::ReadLines(int fd) {
    std::string line;
    char buffer[4096];
    while (true) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] != '\n') {
                line += buffer[i];
                continue;
            }
            std::lock_guard lock(_mutex);
            _lines.push_back(std::move(line));
            line.clear();
        }
    }
    close(fd);
}

inline int ServerProcess::Stop() {
    if (!Running()) return -1;
    kill(_pid, SIGTERM);
    const int status = detail::WaitFor(_pid);
    _pid = -1;
    _reader.join();
    return status;
}

inline void ServerProcess::Kill() {
    if (!Running()) return;
    kill(_pid, SIGKILL);
    detail::WaitFor(_pid);
    _pid = -1;
    _reader.join();
}

inline std::pair<int, std::string> ServerProcess::RunToEnd(const std::vector<std::string>& extra) {
    std::vector<std::string> args = detail::BaseArguments();
    args.insert(args.end(), extra.begin(), extra.end());
    const std::filesystem::path directory = detail::MakeDirectory();
    int fd = -1;
    const pid_t pid = detail::Spawn(args, directory / "stderr", fd);
    std::string output;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(fd, buffer, sizeof buffer)) != 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        output.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    const int status = detail::WaitFor(pid);
    output += detail::ReadFile(directory / "stderr");
    std::error_code ec;
    std::filesystem::remove_all(directory, ec);
    return {status, output};
}

inline std::vector<std::string> ServerProcess::LogLines() const {
    std::lock_guard lock(_mutex);
    return _lines;
}

}  // namespace qel::test
