#pragma once

// A program run in a detached tmux session of a private server (its own socket), driven
// by keys and read back from the screen. The server goes when the session object does.

#include <functional>
#include <string>
#include <vector>

namespace qel::testing {

struct CommandResult {
    int status = -1;  // the exit status, or -1 when it could not run or was killed
    std::string output;
};

enum class Output { Capture, Discard };

// Runs argv (no shell) with the environment plus LANG=C.UTF-8 and returns its standard
// output. A command that leaves a process behind (a tmux server) must discard its output:
// the pipe would stay open in that process.
CommandResult RunCommand(const std::vector<std::string>& argv, Output output = Output::Capture);

class TmuxSession {
  public:
    static bool Available();

    // Starts command (argv, no shell) in a width x height window, with extra NAME=value
    // entries in its environment.
    TmuxSession(int width, int height, const std::vector<std::string>& command,
                const std::vector<std::string>& environment = {});
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    bool Started() const { return _started; }

    // Keys as tmux names them ("Escape", "Space", "C-c", "q").
    void SendKeys(const std::string& key);
    enum class Attributes { Without, With };
    // What the pane shows: its rows joined by '\n', trailing blanks trimmed by tmux; with
    // attributes, as the escape sequences that set them.
    std::string Capture(Attributes attributes = Attributes::Without);
    // Captures until pred holds for the screen, at most tries times (a short pause
    // between), and returns that capture; an empty string when it never held.
    std::string WaitUntil(const std::function<bool(const std::string& screen)>& pred, int tries = 600);
    std::string WaitFor(const std::string& text, int tries = 600);
    std::string WaitForAbsence(const std::string& text, int tries = 600);
    void Resize(int width, int height);
    // The process ids of the children of the pane's process.
    std::vector<int> PaneChildren();

  private:
    std::vector<std::string> Tmux(std::vector<std::string> args) const;

    std::string _socket;
    bool _started = false;
};

}  // namespace qel::testing
