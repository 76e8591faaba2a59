/*
 * Turns normalised scroll positions into a world position for the content node. The setters clamp
 * and store a position, then ApplyPositions measures the content in the view's space, moves it
 * along the enabled axes and converts back.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/node.h"
#include "platform/ui/tree_dump.h"

namespace qel::platform::ui {

namespace {
float Clamp01(float value) {
    // std::clamp would pass NaN through, so it becomes 0 first.
    return std::isnan(value) ? 0 : std::clamp(value, 0.0f, 1.0f);
}
}  // namespace

Node& ScrollRect::ViewNode() const {
    Node* viewport = _viewport.Get();
    return viewport != nullptr ? *viewport : GetNode();
}

void ScrollRect::SetHorizontalNormalizedPosition(float position) {
    _horizontalPosition = Clamp01(position);
    ApplyPositions();
}

void ScrollRect::SetVerticalNormalizedPosition(float position) {
    _verticalPosition = Clamp01(position);
    ApplyPositions();
}

void ScrollRect::ApplyPositions() {
    Node* content = _content.Get();
    // The positions are stored already, so a later call can apply them once there is content.
    if (content == nullptr) return;
    Node& view = ViewNode();
    // The content's placement in the view's space; its own parent may be another node.
    Vec3 scale = content->WorldScale();
    Vec3 viewScale = view.WorldScale();
    // A view scaled to zero would divide by zero; the content then counts as having no size.
    float sx = viewScale.x == 0 ? 0 : scale.x / viewScale.x;
    float sy = viewScale.y == 0 ? 0 : scale.y / viewScale.y;
    Vec2 contentSize{content->Size().x * sx, content->Size().y * sy};
    Vec2 viewSize = view.Size();
    Vec3 inView = view.InverseTransformPoint(content->WorldPosition());
    if (_vertical) {
        float hidden = std::max(0.0f, contentSize.y - viewSize.y);
        // With a view 100 high and content 300 high, 200 is hidden: position 1 gives y = -100 and
        // position 0 gives y = 100.
        inView.y = viewSize.y / 2 - contentSize.y / 2 + (1 - _verticalPosition) * hidden;
    }
    if (_horizontal) {
        float hidden = std::max(0.0f, contentSize.x - viewSize.x);
        inView.x = -viewSize.x / 2 + contentSize.x / 2 - _horizontalPosition * hidden;
    }
    // An axis that does not scroll keeps the coordinate it had.
    content->SetWorldPosition(view.TransformPoint(inView));
}

void ScrollRect::Describe(std::string& out) const {
    out += " scroll";
    if (_horizontal) {
        out += " h=";
        AppendFixed(out, _horizontalPosition);
    }
    if (_vertical) {
        out += " v=";
        AppendFixed(out, _verticalPosition);
    }
}

}  // namespace qel::platform::ui
