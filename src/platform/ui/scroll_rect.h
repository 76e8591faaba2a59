#pragma once

// A scroll view: a viewport (the node itself when none is set), a content node that moves
// inside it, the axes that scroll and normalised positions in [0, 1] (vertical 1 is the top,
// 0 the bottom; horizontal 0 is the left). Setting a position places the content: its top
// (left) edge lies on the viewport's when the position is 1 (0) and it moves by the hidden
// length as the position changes. Content no larger than the view stays at the start.

#include <string>

#include "platform/ui/component.h"
#include "platform/ui/object.h"

namespace qel::platform::ui {

class Node;

class ScrollRect : public Component {
  public:
    Node* Viewport() const noexcept { return _viewport.Get(); }
    void SetViewport(Node* viewport) { _viewport = viewport; }
    // The viewport, or the scroll view's own node without one.
    Node& ViewNode() const;
    Node* Content() const noexcept { return _content.Get(); }
    void SetContent(Node* content) { _content = content; }

    bool Horizontal() const noexcept { return _horizontal; }
    void SetHorizontal(bool on) noexcept { _horizontal = on; }
    bool Vertical() const noexcept { return _vertical; }
    void SetVertical(bool on) noexcept { _vertical = on; }

    float HorizontalNormalizedPosition() const noexcept { return _horizontalPosition; }
    void SetHorizontalNormalizedPosition(float position);
    float VerticalNormalizedPosition() const noexcept { return _verticalPosition; }
    void SetVerticalNormalizedPosition(float position);
    // Places the content for the current positions (after the content's size changed).
    void ApplyPositions();

    void Describe(std::string& out) const override;

  private:
    WeakRef<Node> _viewport;
    WeakRef<Node> _content;
    bool _horizontal = false;
    bool _vertical = true;
    float _horizontalPosition = 0;
    float _verticalPosition = 1;
};

}  // namespace qel::platform::ui
