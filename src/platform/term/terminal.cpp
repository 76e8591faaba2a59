/*
 * Drives one curses screen and keeps beside it a copy of what a signal handler needs to undo it
 * without curses. The constructor stores the terminal modes, starts curses, stores the reset
 * sequence and sets the input modes; after that Draw sends cells and ReadKey polls. The terminal
 * is put back by the destructor, by the exit hook or by a signal handler that writes the stored
 * bytes. They share g_restorePending, which is cleared once the terminal is restored, so that the
 * hook and the handlers do not do it a second time.
 */
#include "platform/term/terminal.h"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

#include <termios.h>
#include <unistd.h>

#include "platform/term/char_width.h"
#include "platform/term/detail/curses.h"
#include "platform/term/palette.h"
// After curses: it declares setupterm, and a macro for every capability name.
#include <term.h>

namespace qel::platform::term {
namespace {

// What the signal handlers need to put the terminal back, made while it is opened so
// that a handler only has to write bytes and set modes.
struct RestoreState {
    // Below zero means no terminal was recorded, and RestoreFromSignal then writes nothing.
    int fd = -1;
    bool haveModes = false;
    termios modes{};
    // A fixed buffer, because a handler must not allocate. Its first length bytes count.
    char sequence[512] = {};
    size_t length = 0;
};

RestoreState g_restore;
volatile sig_atomic_t g_restorePending = 0;
// Set by the first stop signal and not cleared again here, so a terminal opened later in the same
// process still sees the request, and the next stop signal of the three takes the immediate path.
volatile sig_atomic_t g_stopRequested = 0;
bool g_open = false;
bool g_atExitRegistered = false;

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction g_previous[NSIG];
bool g_installed[NSIG] = {};

void RestoreFromSignal() {
    if (!g_restorePending) return;
    // Cleared before the write, so a further signal landing in the middle does not start a second
    // restore, and CloseAtExit finds nothing left to do.
    g_restorePending = 0;
    if (g_restore.fd < 0) return;
    ssize_t written = write(g_restore.fd, g_restore.sequence, g_restore.length);
    (void)written;
    if (g_restore.haveModes) tcsetattr(g_restore.fd, TCSANOW, &g_restore.modes);
}

// The first signal just sets a flag for the program to poll. On a later one the previous handler
// is put back and the signal raised again; it is blocked while its own handler runs, so it stays
// pending and reaches the previous handler when this one returns.
void OnStopSignal(int signal) {
    if (!g_stopRequested) {
        g_stopRequested = 1;
        return;
    }
    RestoreFromSignal();
    sigaction(signal, &g_previous[signal], nullptr);
    raise(signal);
}

void OnCrashSignal(int signal, siginfo_t* info, void*) {
    RestoreFromSignal();
    sigaction(signal, &g_previous[signal], nullptr);
    // A real fault returns to the faulting instruction, which faults again into the
    // handler that was there before (a sanitizer's report, or the core dump); a sent or
    // raised signal is raised again for it.
    bool fault = signal != SIGABRT && info != nullptr && info->si_code > 0;
    if (!fault) raise(signal);
}

void InstallSignalHandlers() {
    for (int signal : kStopSignals) {
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        // System calls that a stop signal interrupts are restarted instead of failing with EINTR;
        // the program learns of the signal from the flag.
        action.sa_flags = SA_RESTART;
        sigaction(signal, nullptr, &g_previous[signal]);
        // A signal the caller chose to ignore (nohup) stays ignored.
        if (g_previous[signal].sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
        g_installed[signal] = true;
    }
    for (int signal : kCrashSignals) {
        struct sigaction action {};
        action.sa_sigaction = OnCrashSignal;
        sigemptyset(&action.sa_mask);
        // SA_SIGINFO delivers the si_code that tells a fault from a sent signal. SA_RESETHAND
        // gives a second crash inside the handler the default action instead of entering it again,
        // and SA_NODEFER lets raise take effect at once.
        action.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_NODEFER;
        sigaction(signal, &action, &g_previous[signal]);
        g_installed[signal] = true;
    }
}

void RemoveSignalHandlers() {
    for (int signal = 0; signal < NSIG; ++signal) {
        if (!g_installed[signal]) continue;
        sigaction(signal, &g_previous[signal], nullptr);
        g_installed[signal] = false;
    }
}

// Adds one terminfo string to the reset sequence. tigetstr answers null for a capability the
// terminal lacks and -1 for a name that is not a string capability; both add nothing.
void AppendCapability(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return;
    for (const char* p = value; *p != '\0'; ++p) {
        // Padding ("$<5>") is for hardware terminals; a signal handler cannot wait anyway.
        if (p[0] == '$' && p[1] == '<') {
            const char* end = std::strchr(p, '>');
            if (end != nullptr) {
                // Stops on the '>', which the loop's own step then passes, so "ab", a padding mark
                // and "c" are stored as "abc".
                p = end;
                continue;
            }
        }
        if (g_restore.length + 1 < sizeof g_restore.sequence) g_restore.sequence[g_restore.length++] = *p;
    }
}

// Loads the terminfo entry for type as a trial and drops it again. Passing status matters: with a
// null pointer there, setupterm prints a message and ends the program on failure instead of
// returning.
bool TerminalTypeKnown(const std::string& type, int fd) {
    int status = 0;
    TERMINAL* previous = cur_term;
    if (setupterm(type.c_str(), fd, &status) != OK) return false;
    // set_curterm makes the earlier entry current and returns the trial one, which is then freed.
    del_curterm(set_curterm(previous));
    return true;
}

// exit() does not destroy a Terminal that lives on the stack, so this hook ends curses for it.
// After a normal close both flags are clear and it does nothing.
void CloseAtExit() {
    if (g_open && g_restorePending) {
        endwin();
        g_restorePending = 0;
    }
}

}  // namespace

// What one open terminal remembers between calls. last is the screen most recently drawn, which
// Draw compares with; invalid makes the next Draw send every cell, and clearNext also makes curses
// repaint the physical screen.
struct Terminal::State {
    SCREEN* screen = nullptr;
    FILE* output = nullptr;
    int colors = 0;
    int maxPair = 0;
    std::unordered_map<uint64_t, short> pairs;
    Screen last;
    bool invalid = true;
    bool clearNext = false;
    bool handleSignals = false;

    // Finds or makes the curses pair for two colours. The key holds fg in the upper 32 bits and bg
    // in the lower: 0xFF6060 on the default background is 0x00FF6060FFFFFFFF. Pair 0 is the
    // terminal's own colours, so new pairs count from 1, and a pair keeps its number while the
    // terminal is open.
    short PairFor(TermColor fg, TermColor bg) {
        if (colors == 0 || (fg == kDefaultColor && bg == kDefaultColor)) return 0;
        uint64_t key = (static_cast<uint64_t>(fg) << 32) | bg;
        auto found = pairs.find(key);
        if (found != pairs.end()) return found->second;
        // Past the terminal's last pair, colours fall back to the defaults.
        if (static_cast<int>(pairs.size()) >= maxPair) return 0;
        auto pair = static_cast<short>(pairs.size() + 1);
        init_pair(pair, static_cast<short>(NearestColor(fg, colors)), static_cast<short>(NearestColor(bg, colors)));
        pairs.emplace(key, pair);
        return pair;
    }
};

// The order matters: saved modes, signal handlers, curses, reset sequence, then input modes. If
// this throws, the destructor does not run, so a failing newterm has to remove the handlers here.
Terminal::Terminal(Options options) : _state(std::make_unique<State>()) {
    if (g_open) throw std::runtime_error("Terminal: a terminal is already open");
    EnsureUtf8Locale();
    std::string type = options.type;
    if (type.empty()) {
        const char* env = std::getenv("TERM");
        type = env != nullptr && *env != '\0' ? env : "dumb";
    }

    int fd = fileno(options.output);
    // Asked first because a failing newterm leaks what it set up; this check frees its own.
    if (!TerminalTypeKnown(type, fd))
        throw std::runtime_error("Terminal: curses cannot drive a terminal of type \"" + type + "\"");
    // Starts from an empty record, because AppendCapability adds at length and would otherwise
    // extend the sequence of an earlier terminal.
    g_restore = RestoreState{};
    g_restore.fd = fd;
    // Read before newterm and cbreak change the modes. Output that is not a terminal, such as a
    // file, leaves haveModes false and the handler skips tcsetattr.
    if (isatty(fd) && tcgetattr(fd, &g_restore.modes) == 0) g_restore.haveModes = true;

    // Before curses starts, so that it leaves these signals to us.
    _state->handleSignals = options.handleSignals;
    if (options.handleSignals) InstallSignalHandlers();

    _state->screen = newterm(type.c_str(), options.output, options.input);
    if (_state->screen == nullptr) {
        if (options.handleSignals) RemoveSignalHandlers();
        throw std::runtime_error("Terminal: curses cannot drive a terminal of type \"" + type + "\"");
    }
    set_term(_state->screen);
    _state->output = options.output;
    g_open = true;

    // tigetstr reads the entry newterm has loaded, so this cannot come earlier. The strings are
    // sent in this order: attributes off, cursor shown, keypad mode off, full-screen buffer left.
    for (const char* capability : {"sgr0", "cnorm", "rmkx", "rmcup"}) AppendCapability(capability);
    // Set once the sequence is complete, so a handler does not write half of it.
    g_restorePending = 1;
    if (!g_atExitRegistered) {
        std::atexit(CloseAtExit);
        g_atExitRegistered = true;
    }

    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    // Makes wget_wch return ERR when no key is waiting, which ReadKey turns into nullopt.
    nodelay(stdscr, TRUE);
    // Esc is the back key: wait only briefly for the rest of an escape sequence.
    set_escdelay(25);
    curs_set(0);
    if (options.colors && has_colors()) {
        start_color();
        use_default_colors();
        _state->colors = COLORS;
        // Pair 0 is not ours to define, and pair numbers are kept in a short: 256 pairs leave 255,
        // and 65536 are cut to 32767.
        _state->maxPair = std::min(COLOR_PAIRS - 1, 32767);
    }
    if (options.width > 0 && options.height > 0) resizeterm(options.height, options.width);
}

// Curses ends while the handlers are still installed, so a signal during endwin can still restore
// the terminal.
Terminal::~Terminal() {
    if (_state->screen != nullptr) {
        endwin();
        delscreen(_state->screen);
    }
    g_restorePending = 0;
    if (_state->handleSignals) RemoveSignalHandlers();
    g_open = false;
}

int Terminal::Width() const noexcept {
    return COLS;
}
int Terminal::Height() const noexcept {
    return LINES;
}
bool Terminal::HasColors() const noexcept {
    return _state->colors > 0;
}
bool Terminal::StopRequested() noexcept {
    return g_stopRequested != 0;
}

void Terminal::Invalidate() noexcept {
    _state->invalid = true;
    _state->clearNext = true;
}

void Terminal::Resize(int width, int height) {
    resizeterm(height, width);
    _state->invalid = true;
}

std::optional<Key> Terminal::ReadKey() {
    wint_t ch = 0;
    int kind = wget_wch(stdscr, &ch);
    if (kind == ERR) return std::nullopt;
    if (kind == KEY_CODE_YES) {
        switch (ch) {
            case KEY_UP:
                return Key{KeyCode::Up};
            case KEY_DOWN:
                return Key{KeyCode::Down};
            case KEY_PPAGE:
                return Key{KeyCode::PageUp};
            case KEY_NPAGE:
                return Key{KeyCode::PageDown};
            case KEY_ENTER:
                return Key{KeyCode::Enter};
            case KEY_RESIZE:
                _state->invalid = true;
                return Key{KeyCode::Resize};
            default:
                return Key{KeyCode::Other};
        }
    }
    // With keypad on, curses has already turned known escape sequences into key codes, so an 0x1B
    // that arrives here is taken as the Esc key itself.
    if (ch == 0x1B) return Key{KeyCode::Escape};
    if (ch == '\r' || ch == '\n') return Key{KeyCode::Enter};
    return Key::Char(static_cast<char32_t>(ch));
}

// Copies changed cells to stdscr and lets curses work out the output. Both sizes limit the loops,
// so a screen larger than the terminal is cut at the right and bottom.
void Terminal::Draw(const Screen& screen) {
    State& state = *_state;
    bool full = state.invalid || !(state.last.Width() == screen.Width() && state.last.Height() == screen.Height());
    if (full) werase(stdscr);
    int rows = std::min(screen.Height(), LINES);
    int cols = std::min(screen.Width(), COLS);
    cchar_t out;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols; ++x) {
            const Cell& cell = screen.At(x, y);
            // The right half of a wide character is covered when its left half is written.
            if (cell.width == 0) continue;
            if (!full && cell == state.last.At(x, y)) continue;
            const Style& style = cell.style;
            // Room for the character, one combining mark and the terminating zero that setcchar
            // looks for.
            wchar_t text[3] = {static_cast<wchar_t>(cell.ch), 0, 0};
            // A wide character whose right half falls outside is shown as a blank: with 80
            // columns, one that starts at x = 79.
            if ((style.attrs & Attr::Hidden) || (cell.width == 2 && x + 1 >= cols)) text[0] = L' ';
            // The strike is drawn with a combining stroke placed over the character, not with a
            // curses attribute. Blanks go without it.
            if ((style.attrs & Attr::Strike) && text[0] != L' ') text[1] = L'\u0336';
            attr_t attrs = A_NORMAL;
            if (style.attrs & Attr::Bold) attrs |= A_BOLD;
            if (style.attrs & Attr::Italic) attrs |= A_ITALIC;
            if (style.attrs & Attr::Underline) attrs |= A_UNDERLINE;
            if (style.attrs & Attr::Dim) attrs |= A_DIM;
            if (style.attrs & Attr::Reverse) attrs |= A_REVERSE;
            setcchar(&out, text, attrs, state.PairFor(style.fg, style.bg), nullptr);
            mvwadd_wch(stdscr, y, x, &out);
        }
    }
    // curses then clears the terminal and repaints it in full, instead of trusting its own record
    // of what is shown.
    if (state.clearNext) clearok(curscr, TRUE);
    wnoutrefresh(stdscr);
    doupdate();
    state.last = screen;
    state.invalid = false;
    state.clearNext = false;
}

}  // namespace qel::platform::term
