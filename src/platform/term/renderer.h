#pragma once

// Lays the view of a UI tree out on a Screen and turns key presses into input for the
// tree. Nothing here talks to curses: the presenter hands the Screen to the terminal, and
// tests read it.
//
// Layout: the bottom layer fills the screen above the status bar; each later layer is a
// box in the middle, as wide as its longest line allows (up to 76 columns, or the whole
// width when it holds a row of columns), its title written into its top edge, and the
// layers beneath the live one are dimmed. A row of columns sets its columns side by side,
// " │ " between them, while each gets its minimum width, and one below another otherwise
// (a scroll view inside a column shows whole). In a box the items run top to bottom, a blank line between texts and
// buttons when there is room. A scroll view takes the rows the rest leaves and shows a
// window of its lines, placed by the scroll view's vertical normalised position (so the
// game reads where the player scrolled); ▲ and ▼ on the box's edge say there is more. A
// layer taller than its box is cut, with ▼ on its lower edge.
//
// The last row is the status bar: the clip the music source plays and the key hints, or
// why the last button press was refused. A terminal below 20x5 shows only what size it
// needs.

#include <string>
#include <vector>

#include "platform/term/key_map.h"
#include "platform/term/screen.h"
#include "platform/term/view.h"

namespace qel::platform::ui {
class Scene;
}

namespace qel::platform::term {

class Renderer {
  public:
    struct Options {
        // The audio source whose clip the status bar names as the music.
        std::string musicSource = "music";
    };
    enum class Overlay { None, Help, ConfirmQuit };

    Renderer() : Renderer(Options{}) {}
    explicit Renderer(Options options);

    // Paints the scene onto the whole screen.
    void Render(const ui::Scene& scene, Screen& screen);

    // A key goes to the open overlay first (any key closes the help; y confirms quitting,
    // anything else does not); else a key of a live button (declared or numbered, Enter
    // included) presses it through click routing, Esc routes the back key and Space or an
    // Enter no button declares a tap (input.h), and the arrows and PgUp/PgDn scroll the
    // live layer's first scroll view that can scroll. Keys refer to what the last Render
    // showed.
    void HandleKey(const Key& key, ui::Scene& scene);

    bool QuitRequested() const noexcept { return _quit; }
    Overlay CurrentOverlay() const noexcept { return _overlay; }
    // Why the last button press did nothing; empty after any other key.
    const std::string& Notice() const noexcept { return _notice; }

  private:
    struct ScrollTarget {
        ui::WeakRef<ui::ScrollRect> scroll;
        int view = 0;
        int maxOffset = 0;
    };

    void PaintStatus(Screen& screen) const;
    void PaintOverlay(Screen& screen) const;
    void Scroll(int lines, bool page);
    ui::Button* ButtonOf(const Key& key) const;

    Options _options;
    Overlay _overlay = Overlay::None;
    bool _quit = false;
    std::string _notice;
    std::vector<KeyedButton> _buttons;
    std::vector<ScrollTarget> _scrolls;
};

}  // namespace qel::platform::term
