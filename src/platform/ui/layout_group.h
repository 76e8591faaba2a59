#pragma once

// Lays out the active children of its node in a column (vertical) or a row (horizontal), in
// child order, from the top (left) edge, each child taking its own rect size, with padding
// and spacing. With fitContent the node's own size along the axis becomes the total.
// Layout happens only when asked: Rebuild() for one group, RebuildLayouts() for a subtree.

#include <optional>

#include "platform/ui/component.h"

namespace qel::platform::ui {

class Node;

struct Padding {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

class LayoutGroup : public Component {
  public:
    enum class Axis { Vertical, Horizontal };
    // Where the children sit across the free room: views that lay rows out in lines (the
    // terminal) centre a centred row's line.
    enum class Alignment { Start, Center };

    explicit LayoutGroup(Axis axis = Axis::Vertical) : _axis(axis) {}

    Axis GetAxis() const noexcept { return _axis; }
    float Spacing() const noexcept { return _spacing; }
    void SetSpacing(float spacing) noexcept { _spacing = spacing; }
    const Padding& GetPadding() const noexcept { return _padding; }
    void SetPadding(Padding padding) noexcept { _padding = padding; }
    bool FitContent() const noexcept { return _fitContent; }
    void SetFitContent(bool fit) noexcept { _fitContent = fit; }
    Alignment ChildAlignment() const noexcept { return _alignment; }
    void SetChildAlignment(Alignment alignment) noexcept { _alignment = alignment; }

    // Places the children now (this group only).
    void Rebuild();

  private:
    Axis _axis;
    float _spacing = 0;
    Padding _padding;
    bool _fitContent = true;
    Alignment _alignment = Alignment::Start;
};

// Rebuilds every layout group at or below root (of the given axis, or of both), inactive
// nodes included, depth first with children before their parent, so inner groups are laid
// out before the groups that contain them.
void RebuildLayouts(Node& root, std::optional<LayoutGroup::Axis> axis = std::nullopt);

}  // namespace qel::platform::ui
