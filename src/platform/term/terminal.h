#pragma once

// The terminal the game draws on, through curses. At most one is open at a time.
//
// Opening switches the terminal to the full-screen mode (no echo, keys one at a time, no
// cursor); closing puts it back. It is put back too when the program exits without
// closing it, and when a crash signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) arrives:
// the handler writes the saved reset sequence and terminal modes with async-signal-safe
// calls only, then lets the signal go on to the handler that was there before. SIGINT,
// SIGTERM and SIGHUP ask the program to stop (StopRequested); a second one restores the
// terminal and ends it at once.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "platform/term/key_map.h"
#include "platform/term/screen.h"

namespace qel::platform::term {

class Terminal {
  public:
    struct Options {
        FILE* output = stdout;
        FILE* input = stdin;
        // The terminal type; empty for $TERM.
        std::string type;
        // A size to use instead of the terminal's (an off-screen terminal has none).
        int width = 0;
        int height = 0;
        bool handleSignals = true;
        // False draws without colours even when the terminal has them.
        bool colors = true;
    };

    // Throws std::runtime_error when curses cannot start (no such terminal type) or a
    // terminal is already open.
    explicit Terminal(Options options);
    Terminal() : Terminal(Options{}) {}
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    int Width() const noexcept;
    int Height() const noexcept;
    bool HasColors() const noexcept;

    // The next key press, or none when no key is waiting; never waits. A resize of the
    // terminal reads as KeyCode::Resize, after which Width and Height are the new size.
    std::optional<Key> ReadKey();

    // Shows screen: the cells that changed since the last Draw are sent, all of them
    // after Invalidate or a change of size. Cells outside the terminal are left out.
    void Draw(const Screen& screen);
    void Invalidate() noexcept;
    // Changes the size curses draws at (an off-screen terminal; a real one follows its window).
    void Resize(int width, int height);

    // SIGINT, SIGTERM or SIGHUP arrived since the process started.
    static bool StopRequested() noexcept;

  private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace qel::platform::term
