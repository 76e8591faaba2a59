/*
 * Sums the scaled extents of the active children along one axis, optionally writes that total back
 * as the node's size, then walks the children again to place them around the node's centre. The
 * subtree rebuild recurses before running a node's own groups, because a fitted inner group
 * changes the size that the outer one reads.
 */
#include "platform/ui/layout_group.h"

#include "platform/ui/node.h"

namespace qel::platform::ui {

void LayoutGroup::Rebuild() {
    Node& node = GetNode();
    const bool vertical = _axis == Axis::Vertical;
    float total = vertical ? _padding.top + _padding.bottom : _padding.left + _padding.right;
    int placed = 0;
    for (Node* child : node.Children()) {
        if (!child->ActiveSelf()) continue;
        total += vertical ? child->Size().y * child->LocalScale().y : child->Size().x * child->LocalScale().x;
        ++placed;
    }
    if (placed > 1) total += _spacing * static_cast<float>(placed - 1);
    if (_fitContent) {
        Vec2 size = node.Size();
        (vertical ? size.y : size.x) = total;
        node.SetSize(size);
    }
    Vec2 size = node.Size();
    // Local space is centred on the node, so a column starts at half the height and goes down:
    // height 100, top padding 10 and a first child 20 high give cursor 40 and child y 30.
    float cursor = vertical ? size.y / 2 - _padding.top : -size.x / 2 + _padding.left;
    for (Node* child : node.Children()) {
        if (!child->ActiveSelf()) continue;
        Vec3 position = child->LocalPosition();
        if (vertical) {
            float extent = child->Size().y * child->LocalScale().y;
            position.y = cursor - extent / 2;
            cursor -= extent + _spacing;
        } else {
            float extent = child->Size().x * child->LocalScale().x;
            position.x = cursor + extent / 2;
            cursor += extent + _spacing;
        }
        child->SetLocalPosition(position);
    }
}

void RebuildLayouts(Node& root, std::optional<LayoutGroup::Axis> axis) {
    for (Node* child : root.Children()) RebuildLayouts(*child, axis);
    for (LayoutGroup* group : root.GetComponents<LayoutGroup>())
        if (!axis || group->GetAxis() == *axis) group->Rebuild();
}

}  // namespace qel::platform::ui
