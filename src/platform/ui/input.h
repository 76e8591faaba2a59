#pragma once

// Click routing. A click reaches a button only when its component is enabled, its node is
// active in the hierarchy, it is interactable, and no enabled Blocker on an active node is
// drawn above it. Otherwise it is refused with a reason that names the node.

#include <string>

namespace qel::platform::ui {

class Button;

enum class ClickRefusal { None, Inactive, Disabled, NotInteractable, Blocked };

struct ClickCheck {
    ClickRefusal refusal = ClickRefusal::None;
    // Empty when clickable; else "'Screen/Ok' is not interactable" and the like.
    std::string reason;

    bool Clickable() const noexcept { return refusal == ClickRefusal::None; }
};

ClickCheck CheckClick(const Button& button);
// Delivers the click (Button::InvokeClick) when CheckClick allows it.
ClickCheck RouteClick(Button& button);

}  // namespace qel::platform::ui
