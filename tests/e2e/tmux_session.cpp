/*
 * Drives a program on a terminal screen by running one short tmux command per operation.
 * RunCommand spawns a command, drains its output and reaps it; the session methods build argument
 * lists, and Tmux prefixes them with the session's socket name so that every call reaches the same
 * private server. The waiting methods poll, capturing the pane until a predicate holds. The
 * constructor starts the server that the other methods address, and the destructor kills it.
 */
#include "tmux_session.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qel::testing {
namespace {

std::atomic<int> g_sessions{0};

void Pause() {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

}  // namespace

CommandResult RunCommand(const std::vector<std::string>& argv, Output output) {
    CommandResult result;
    int pipeFds[2];
    // Close-on-exec keeps both pipe ends out of the child. Only the copy that dup2 puts on its
    // standard output survives the exec, because dup2 clears the flag on the copy.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return result;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output == Output::Capture) {
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> envStrings;
    // LC_ALL outranks LANG, so an inherited one would defeat the LANG appended below, and an
    // inherited LANG would leave two entries for one name.
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "LANG=", 5) != 0 && std::strncmp(*e, "LC_ALL=", 7) != 0) envStrings.emplace_back(*e);
    envStrings.emplace_back("LANG=C.UTF-8");
    std::vector<char*> env;
    // The pointers are taken only once envStrings is complete: a later append could move the
    // strings and leave them dangling.
    for (std::string& entry : envStrings) env.push_back(entry.data());
    env.push_back(nullptr);

    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent gives up its own write end before reading; while that stayed open, read would
    // never report the end of the output.
    close(pipeFds[1]);
    if (spawned == 0) {
        char buffer[4096];
        ssize_t n;
        while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, static_cast<size_t>(n));
    }
    close(pipeFds[0]);
    if (spawned != 0) return result;
    // The wait comes after the output is drained, since a child blocked on a full pipe would never
    // exit.
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    return result;
}

bool TmuxSession::Available() {
    return RunCommand({"tmux", "-V"}).status == 0;
}

TmuxSession::TmuxSession(int width, int height, const std::vector<std::string>& command,
                         const std::vector<std::string>& environment) {
    // The process id separates test processes running at once and the counter separates sessions
    // within one: the first two sessions of process 4242 use qel-e2e-4242-0 and qel-e2e-4242-1.
    _socket = "qel-e2e-" + std::to_string(getpid()) + "-" + std::to_string(g_sessions++);
    std::vector<std::string> args = {"tmux",        "-u",
                                     "-L",          _socket,
                                     "-f",          "/dev/null",
                                     "new-session", "-d",
                                     "-s",          "qel",
                                     "-x",          std::to_string(width),
                                     "-y",          std::to_string(height)};
    // The -e options must precede the command, because tmux takes everything from the first
    // non-option word on as the command to run.
    for (const std::string& entry : environment) {
        args.push_back("-e");
        args.push_back(entry);
    }
    args.insert(args.end(), command.begin(), command.end());
    _started = RunCommand(args, Output::Discard).status == 0;
}

TmuxSession::~TmuxSession() {
    RunCommand({"tmux", "-L", _socket, "kill-server"});
}

std::vector<std::string> TmuxSession::Tmux(std::vector<std::string> args) const {
    args.insert(args.begin(), {"tmux", "-u", "-L", _socket});
    return args;
}

void TmuxSession::SendKeys(const std::string& key) {
    RunCommand(Tmux({"send-keys", "-t", "qel", key}));
}

std::string TmuxSession::Capture(Attributes attributes) {
    std::vector<std::string> args = {"capture-pane", "-p", "-t", "qel"};
    if (attributes == Attributes::With) args.push_back("-e");
    return RunCommand(Tmux(std::move(args))).output;
}

std::string TmuxSession::WaitUntil(const std::function<bool(const std::string&)>& pred, int tries) {
    // The pause alone makes 600 tries last at least 30 seconds (600 x 50 ms); the time each
    // capture takes comes on top.
    for (int i = 0; i < tries; ++i) {
        std::string screen = Capture();
        if (pred(screen)) return screen;
        Pause();
    }
    return {};
}

std::string TmuxSession::WaitFor(const std::string& text, int tries) {
    return WaitUntil([&](const std::string& screen) { return screen.find(text) != std::string::npos; }, tries);
}

std::string TmuxSession::WaitForAbsence(const std::string& text, int tries) {
    return WaitUntil([&](const std::string& screen) { return screen.find(text) == std::string::npos; }, tries);
}

void TmuxSession::Resize(int width, int height) {
    RunCommand(Tmux({"resize-window", "-t", "qel", "-x", std::to_string(width), "-y", std::to_string(height)}));
}

std::vector<int> TmuxSession::PaneChildren() {
    // tmux ends the id with a newline, which has to go before the id can form part of a path.
    std::string pid = RunCommand(Tmux({"display-message", "-p", "-t", "qel", "#{pane_pid}"})).output;
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    std::vector<int> children;
    // Linux lists the child ids here separated by spaces. If the file cannot be opened, the first
    // extraction fails and the result is empty.
    std::ifstream file("/proc/" + pid + "/task/" + pid + "/children");
    int child = 0;
    while (file >> child) children.push_back(child);
    return children;
}

}  // namespace qel::testing
