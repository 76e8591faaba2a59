#pragma once

// The terminal test driver: the headless driver plus the renderer and a screen buffer, so
// a test presses keys as a player does and reads the screen as text.
//
//   TerminalDriver term;                    // 80x24, its own loop and scene
//   … build or show a dialog …
//   term.Press(U'y');
//   EXPECT_EQ(CompareWithGolden(term.ScreenText(), dir / "message_box_yes_no.txt"), "");
//
// A key acts on what the last screen showed, as in the game: Press renders first, hands
// the key over in the Callbacks phase of one frame and runs that frame.
//
// Golden screens are plain text files (the screen's rows, trailing blanks trimmed). With
// QEL_UPDATE_GOLDEN=1 in the environment a differing or missing file is written instead,
// so a change to a screen is reviewed in the diff of its file.

#include <filesystem>
#include <string>

#include "platform/term/key_map.h"
#include "platform/term/renderer.h"
#include "platform/term/screen.h"
#include "platform/ui/headless_driver.h"

namespace qel::platform::term {

class TerminalDriver {
  public:
    explicit TerminalDriver(int width = 80, int height = 24);
    // Drives a given loop and scene (they stay the caller's).
    TerminalDriver(FrameLoop& loop, ui::Scene& scene, int width = 80, int height = 24);

    ui::HeadlessDriver& Ui() noexcept { return _ui; }
    Renderer& GetRenderer() noexcept { return _renderer; }
    const Screen& GetScreen() const noexcept { return _screen; }
    void Resize(int width, int height) { _screen.Resize(width, height); }

    // Renders the scene now; the whole screen as text, status bar included.
    std::string ScreenText();
    // The same without the status bar.
    std::string AreaText();

    void Press(const Key& key);
    void Press(char32_t c) { Press(Key::Char(c)); }
    void PressEnter() { Press(Key{KeyCode::Enter}); }
    void PressEscape() { Press(Key{KeyCode::Escape}); }

  private:
    ui::HeadlessDriver _ui;
    Renderer _renderer;
    Screen _screen;
};

// Empty when actual equals the golden file; else a short account of the first difference.
// With QEL_UPDATE_GOLDEN=1 a differing or missing file is (re)written and "" returned.
std::string CompareWithGolden(const std::string& actual, const std::filesystem::path& file);

}  // namespace qel::platform::term
