#pragma once

// `qel --ui-demo`: a screen that shows what the terminal presenter draws and lets the
// dialog framework be tried by hand. A panel with Korean and English text that types
// itself out (a tap speeds it up), a fading image, a bar that fills and empties, and
// buttons: one opens a pooled notice dialog (Esc closes it), one is disabled, one asks a
// yes/no question in a message box and shows the answer, one fights a battle, and, when the
// demo is given a way to it, one leaves the demo for the shop.

#include <functional>

namespace qel::platform::ui {
class Scene;
}

namespace qel {

// Builds the demo in scene: the root "Demo" and the dialog canvas "Dialogs" above it. openShop,
// when given, adds the shop button: it takes the demo away and calls openShop.
void BuildUiDemo(platform::ui::Scene& scene, std::function<void()> openShop = {});

}  // namespace qel
