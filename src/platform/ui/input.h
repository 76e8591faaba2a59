#pragma once

// Input of the UI: what came in this frame, and where it goes.
//
// Clicks. A click reaches a button only when its component is enabled, its node is active
// in the hierarchy, it is interactable, and no enabled Blocker on an active node is drawn
// above it. Otherwise it is refused with a reason that names the node.
//
// The back key and taps are routed the same way, not polled: RouteBack and RouteTap hand
// them to the live layer only (the subtree of the topmost shown Panel, or the whole scene
// while no panel shows). There, enabled components that take them (BackReceiver,
// TapReceiver) are asked from the topmost in draw order down, until one takes it. So a
// dialog under another dialog never sees the key meant for the one above it.
//
// FrameInput records for one frame that the back key or the pointer went down, for the
// few readers that need the raw fact (a screen that reacts to any touch); the scene clears
// it when the frame ends.

#include <string>

namespace qel::platform::ui {

class Button;
class Node;
class Scene;

struct FrameInput {
    bool backPressed = false;
    bool pointerPressed = false;
};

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

// Mixed into a component that takes the back key. Returning true ends the routing.
class BackReceiver {
  public:
    virtual ~BackReceiver() = default;
    virtual bool OnBack() = 0;
};

// Mixed into a component that takes taps (the primary pointer going down).
class TapReceiver {
  public:
    virtual ~TapReceiver() = default;
    virtual bool OnTap() = 0;
};

// The node whose subtree takes routed input now: the topmost shown panel's node, or null
// when no panel shows (then every root does).
Node* LiveLayer(const Scene& scene);

// Records the back key in the frame's input and routes it; whether a receiver took it.
bool RouteBack(Scene& scene);
// Records the tap in the frame's input and routes it; whether a receiver took it.
bool RouteTap(Scene& scene);

}  // namespace qel::platform::ui
