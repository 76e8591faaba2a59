#pragma once

// `qel --ui-demo`: a screen that shows what the terminal presenter draws. A panel with
// Korean and English text that types itself out (a tap speeds it up), two buttons (one
// of them disabled), a fading image, a bar that fills and empties, and a modal box that
// the first button opens and Esc closes.

namespace qel::platform::ui {
class Scene;
}

namespace qel::platform::term {

// Builds the demo in scene (roots "Demo" and "Modal"; the modal starts hidden).
void BuildUiDemo(ui::Scene& scene);

// Runs the demo on the terminal until the player quits; returns the exit status.
int RunUiDemo();

}  // namespace qel::platform::term
