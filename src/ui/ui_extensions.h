#pragma once

// Functions on scroll views and subtrees that several dialogs share.

#include <memory>
#include <string_view>

#include "platform/ui/geometry.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/material.h"
#include "platform/ui/node.h"
#include "platform/ui/scroll_rect.h"

namespace qel {

class UIExtensions {
  public:
    // The box of source's four world corners in target's local space; an empty box at the
    // origin without a source.
    static platform::ui::Rect TransformBoundsTo(const platform::ui::Node* source, const platform::ui::Node& target);
    // distance as a share of the content's hidden length along axis (0 x, 1 y); 0 when the
    // content is no larger than the view, which keeps the position.
    static float NormalizeScrollDistance(const platform::ui::ScrollRect& scroll, int axis, float distance);
    // The normalised positions (x horizontal, y vertical) that centre target in the view.
    static platform::ui::Vec2 GetScrollCeneterPos(const platform::ui::ScrollRect& scroll,
                                                  const platform::ui::Node& target);
    static void ScrollToCeneter(platform::ui::ScrollRect& scroll, const platform::ui::Node& target);
};

// The layout groups RebuildLayoutGroupHierarchy is asked for.
struct VerticalLayoutGroup {};
struct HorizontalLayoutGroup {};

class TransformExtensions {
  public:
    // Gives material (none: the default) to every image and text of the subtree, children
    // first; a kept subtree (MaterialKeeper) is skipped whole, its root included.
    static void ChangeMaterialHierarchy(platform::ui::Node& node,
                                        const std::shared_ptr<platform::ui::Material>& material);
    // Moves every child of from under to, in order, keeping where they are on the screen.
    static void TransferChildren(platform::ui::Node& from, platform::ui::Node& to);
    // Lays out every group of the kind in the subtree, inner groups first.
    template <class T>
    static void RebuildLayoutGroupHierarchy(platform::ui::Node& node) {
        static_assert(std::is_same_v<T, VerticalLayoutGroup> || std::is_same_v<T, HorizontalLayoutGroup>);
        platform::ui::RebuildLayouts(node, std::is_same_v<T, VerticalLayoutGroup>
                                               ? platform::ui::LayoutGroup::Axis::Vertical
                                               : platform::ui::LayoutGroup::Axis::Horizontal);
    }
};

class MaterialExtensions {
  public:
    static void SetFloatZero(platform::ui::Material& material, std::string_view property) {
        material.SetFloat(property, 0);
    }
};

}  // namespace qel
