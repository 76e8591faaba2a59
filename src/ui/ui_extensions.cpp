/*
 * Measures nodes in another node's local space and turns the result into scroll positions, besides
 * two small subtree operations. For a scroll, TransformBoundsTo brings content and target into the
 * view's space, NormalizeScrollDistance turns the gap between centres into a share, and
 * ScrollToCeneter writes the clamped result back. No state is kept; each call measures the rects
 * as they stand.
 */
#include "ui/ui_extensions.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/ui/material_keep.h"

namespace qel {

using platform::ui::Node;
using platform::ui::Rect;
using platform::ui::Vec2;
using platform::ui::Vec3;

Rect UIExtensions::TransformBoundsTo(const Node* source, const Node& target) {
    if (source == nullptr) return {};
    Rect local = source->LocalRect();
    // Starts inside out, so the first corner sets all four sides.
    Rect box{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
             std::numeric_limits<float>::lowest()};
    // All four corners are needed, since under rotation any of them can be the outermost.
    for (Vec3 corner : {Vec3{local.xMin, local.yMin, 0}, Vec3{local.xMin, local.yMax, 0},
                        Vec3{local.xMax, local.yMax, 0}, Vec3{local.xMax, local.yMin, 0}}) {
        Vec3 p = target.InverseTransformPoint(source->TransformPoint(corner));
        box.xMin = std::min(box.xMin, p.x);
        box.yMin = std::min(box.yMin, p.y);
        box.xMax = std::max(box.xMax, p.x);
        box.yMax = std::max(box.yMax, p.y);
    }
    return box;
}

float UIExtensions::NormalizeScrollDistance(const platform::ui::ScrollRect& scroll, int axis, float distance) {
    const Node& view = scroll.ViewNode();
    Rect content = TransformBoundsTo(scroll.Content(), view);
    Rect viewRect = view.LocalRect();
    // Content 1000 high in a view 400 high hides 600, so a distance of 150 gives 0.25.
    const float hidden = axis == 0 ? content.Width() - viewRect.Width() : content.Height() - viewRect.Height();
    return hidden > 0 ? distance / hidden : 0;
}

Vec2 UIExtensions::GetScrollCeneterPos(const platform::ui::ScrollRect& scroll, const Node& target) {
    const Node& view = scroll.ViewNode();
    Vec2 viewCentre = view.LocalRect().Center();
    Vec2 targetCentre = TransformBoundsTo(&target, view).Center();
    Vec2 position{scroll.HorizontalNormalizedPosition(), scroll.VerticalNormalizedPosition()};
    // With 600 hidden, a target centred 150 below the view's centre moves a position of 0.8 to
    // 0.55; near an end the clamp wins and the target stays off centre.
    if (scroll.Vertical())
        position.y =
            std::clamp(position.y - NormalizeScrollDistance(scroll, 1, viewCentre.y - targetCentre.y), 0.0f, 1.0f);
    if (scroll.Horizontal())
        position.x =
            std::clamp(position.x - NormalizeScrollDistance(scroll, 0, viewCentre.x - targetCentre.x), 0.0f, 1.0f);
    return position;
}

void UIExtensions::ScrollToCeneter(platform::ui::ScrollRect& scroll, const Node& target) {
    Vec2 position = GetScrollCeneterPos(scroll, target);
    if (scroll.Vertical()) scroll.SetVerticalNormalizedPosition(position.y);
    if (scroll.Horizontal()) scroll.SetHorizontalNormalizedPosition(position.x);
}

void TransformExtensions::ChangeMaterialHierarchy(Node& node, const std::shared_ptr<platform::ui::Material>& material) {
    platform::ui::SetMaterialInSubtree(node, material);
}

void TransformExtensions::TransferChildren(Node& from, Node& to) {
    // Iterates over a copy, because SetParent changes from's own child list.
    std::vector<Node*> children = from.Children();
    for (Node* child : children) child->SetParent(&to, Node::Placement::KeepWorld);
}

}  // namespace qel
