#pragma once

// Tweens of the toolkit's properties. Each is bound to the node it animates (so it dies with
// it and KillTweens on a subtree reaches it) and does nothing once its component is gone.

#include <memory>
#include <string>

#include "platform/ui/geometry.h"
#include "platform/ui/tween.h"

namespace qel::platform::ui {

class CanvasGroup;
class Graphic;
class Image;
class Material;
class Node;
class ScrollRect;

Tween FadeGroup(CanvasGroup& group, float to, double duration);
// The graphic's colour alpha.
Tween FadeGraphic(Graphic& graphic, float to, double duration);
Tween ColorTo(Graphic& graphic, Color to, double duration);
Tween MoveLocalX(Node& node, float to, double duration);
Tween MoveLocalY(Node& node, float to, double duration);
Tween ScaleTo(Node& node, Vec3 to, double duration);
// All three axes to the same value.
Tween ScaleTo(Node& node, float to, double duration);
Tween FillTo(Image& image, float to, double duration);
// A float property of a material, bound to the node given (for its lifetime and kills).
Tween MaterialFloatTo(std::shared_ptr<Material> material, std::string property, float to, double duration,
                      Node& boundTo);
Tween ScrollVerticalTo(ScrollRect& scroll, float to, double duration);
Tween ScrollHorizontalTo(ScrollRect& scroll, float to, double duration);

// Shakes the node's local position and brings it back: vibrato direction changes per
// second, each turning by 180 degrees plus up to ±randomness degrees, each as far as
// strength (shrinking to 0 along the way when fadeOut). Linear unless eased otherwise.
Tween Shake(Node& node, double duration, float strength, int vibrato = 10, float randomness = 90, bool fadeOut = true);

}  // namespace qel::platform::ui
