/*
 * Opens the real terminal class on /dev/null, so that setup, drawing, resizing and closing run
 * without a screen. The fixture owns the two files and passes them in through the options. At most
 * one terminal may be open at a time, so the tests use blocks to close one before they open the
 * next.
 */
#include "platform/term/terminal.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

namespace qel::platform::term {
namespace {

// A terminal that draws into /dev/null: what curses does can be run without a real one.
class TerminalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        _out = std::fopen("/dev/null", "w");
        _in = std::fopen("/dev/null", "r");
        ASSERT_NE(_out, nullptr);
        ASSERT_NE(_in, nullptr);
    }
    // Also runs when an assertion in SetUp has failed, so either file may be null. Terminals are
    // locals of the test bodies and are already destroyed here, before their files close.
    void TearDown() override {
        if (_out != nullptr) std::fclose(_out);
        if (_in != nullptr) std::fclose(_in);
    }
    // Fixes the size at 100 by 30, so the results don't depend on the window the tests run in.
    Terminal::Options Offscreen(std::string type, bool colors = true) const {
        Terminal::Options options;
        options.output = _out;
        options.input = _in;
        options.type = std::move(type);
        options.width = 100;
        options.height = 30;
        options.handleSignals = false;
        options.colors = colors;
        return options;
    }

    FILE* _out = nullptr;
    FILE* _in = nullptr;
};

TEST_F(TerminalTest, OpensOneAtATimeAtTheGivenSize) {
    {
        Terminal terminal(Offscreen("xterm-256color"));
        EXPECT_EQ(terminal.Width(), 100);
        EXPECT_EQ(terminal.Height(), 30);
        EXPECT_TRUE(terminal.HasColors());
        // Setting the size reads as a resize; then no key is waiting.
        EXPECT_EQ(terminal.ReadKey(), Key{KeyCode::Resize});
        EXPECT_FALSE(terminal.ReadKey().has_value());
        EXPECT_THROW(Terminal second(Offscreen("xterm-256color")), std::runtime_error);

        Screen screen(100, 30);
        screen.Put(0, 0, "한글 <b>", {Attr::Bold | Attr::Strike, Rgb(255, 0, 0)});
        terminal.Draw(screen);
        terminal.Resize(60, 20);
        EXPECT_EQ(terminal.Width(), 60);
        // A screen larger than the terminal is cut, not refused.
        terminal.Draw(screen);
    }
    // Opens because the block above destroyed the first terminal, and starts at the size in its
    // options, not at the 60 columns set by the earlier resize.
    Terminal again(Offscreen("xterm-256color"));
    EXPECT_EQ(again.Width(), 100);
}

TEST_F(TerminalTest, DrawsWithoutColoursWhenTheTerminalHasNoneOrTheyAreTurnedOff) {
    {
        Terminal vt100(Offscreen("vt100"));
        EXPECT_FALSE(vt100.HasColors());
        Screen screen(100, 30);
        // A coloured cell must still be drawable on a terminal that has no colours.
        screen.Put(0, 0, "red", {0, Rgb(255, 0, 0)});
        vt100.Draw(screen);
    }
    Terminal plain(Offscreen("xterm-256color", /*colors=*/false));
    EXPECT_FALSE(plain.HasColors());
}

TEST_F(TerminalTest, AnUnknownTerminalTypeIsAnErrorAndLeavesNoneOpen) {
    EXPECT_THROW(Terminal unknown(Offscreen("no-such-terminal-type")), std::runtime_error);
    // A failed open must not count as the one open terminal, or this constructor would throw too.
    Terminal terminal(Offscreen("xterm-256color"));
    EXPECT_EQ(terminal.Height(), 30);
}

}  // namespace
}  // namespace qel::platform::term
