/*
 * Builds ready-made tweens for node, component and material properties. Single floats go through a
 * getter and setter pair; colours, scales and shakes use a start step that records where the
 * property stands and an apply step that places it for an eased progress value. The two steps
 * share their state through a shared_ptr held by both closures. Every tween gets a target node,
 * and the closures that reach a node or component do so through weak references, so a late call
 * finds null instead of a dead object.
 */
#include "platform/ui/tween_shortcuts.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/material.h"
#include "platform/ui/node.h"
#include "platform/ui/scene.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/tween_runner.h"

namespace qel::platform::ui {

namespace {

// A float tween over a property of a component, bound to the component's node.
template <class C, class Get, class Set>
Tween ComponentFloat(C& component, float to, double duration, Get get, Set set) {
    // The closures can outlive the component, so they hold a weak reference and look it up on each
    // call. With the component gone the getter yields 0 and the setter does nothing.
    WeakRef<C> ref(&component);
    Tween tween = detail::MakeFloatTween(
        component.GetScene().Tweens(),
        [ref, get] {
            C* c = ref.Get();
            return c != nullptr ? get(*c) : 0.0f;
        },
        [ref, set](float value) {
            if (C* c = ref.Get()) set(*c, value);
        },
        to, duration);
    // The target is what lets the runner drop the tween with its node and find it by subtree.
    tween.SetTarget(component.GetNode());
    return tween;
}

// The same as ComponentFloat, for properties that live on the node itself.
template <class Get, class Set>
Tween NodeFloat(Node& node, float to, double duration, Get get, Set set) {
    WeakRef<Node> ref(&node);
    Tween tween = detail::MakeFloatTween(
        node.GetScene().Tweens(),
        [ref, get] {
            Node* n = ref.Get();
            return n != nullptr ? get(*n) : 0.0f;
        },
        [ref, set](float value) {
            if (Node* n = ref.Get()) set(*n, value);
        },
        to, duration);
    tween.SetTarget(node);
    return tween;
}

// Marks the tween's core with the kind of motion it makes; TweenRunner::MotionOf ranks running
// tweens by such values.
Tween Tagged(Motion motion, Tween tween) {
    tween.Core()->motion = motion;
    return tween;
}

}  // namespace

Tween FadeGroup(CanvasGroup& group, float to, double duration) {
    return ComponentFloat(
        group, to, duration, [](CanvasGroup& g) { return g.Alpha(); },
        [](CanvasGroup& g, float value) { g.SetAlpha(value); });
}

Tween FadeGraphic(Graphic& graphic, float to, double duration) {
    return ComponentFloat(
        graphic, to, duration, [](Graphic& g) { return g.Alpha(); },
        [](Graphic& g, float value) { g.SetAlpha(value); });
}

Tween ColorTo(Graphic& graphic, Color to, double duration) {
    WeakRef<Graphic> ref(&graphic);
    // Filled when the tween starts, not when it is built, so the blend begins from the colour the
    // graphic has at that moment.
    auto start = std::make_shared<Color>();
    Tween tween = detail::MakeProgressTween(
        graphic.GetScene().Tweens(),
        [ref, start] {
            if (Graphic* g = ref.Get()) *start = g->GetColor();
        },
        [ref, start, to](float eased) {
            // At exactly 1 the target itself is written, so interpolation rounding cannot leave
            // the colour slightly off.
            if (Graphic* g = ref.Get()) g->SetColor(eased == 1 ? to : Lerp(*start, to, eased));
        },
        duration);
    tween.SetTarget(graphic.GetNode());
    return tween;
}

Tween MoveLocalX(Node& node, float to, double duration) {
    return Tagged(Motion::Move, NodeFloat(
                                    node, to, duration, [](Node& n) { return n.LocalPosition().x; },
                                    [](Node& n, float value) {
                                        // Reads the position afresh and changes one axis, so an X
                                        // and a Y tween can run on the same node together.
                                        Vec3 p = n.LocalPosition();
                                        p.x = value;
                                        n.SetLocalPosition(p);
                                    }));
}

Tween MoveLocalY(Node& node, float to, double duration) {
    return Tagged(Motion::Move, NodeFloat(
                                    node, to, duration, [](Node& n) { return n.LocalPosition().y; },
                                    [](Node& n, float value) {
                                        Vec3 p = n.LocalPosition();
                                        p.y = value;
                                        n.SetLocalPosition(p);
                                    }));
}

Tween ScaleTo(Node& node, Vec3 to, double duration) {
    // fromSet tells the start step that From() has already chosen the start, which must then not
    // be replaced by the node's current scale.
    struct ScaleState {
        Vec3 start;
        bool fromSet = false;
    };
    WeakRef<Node> ref(&node);
    auto state = std::make_shared<ScaleState>();
    Tween tween = detail::MakeProgressTween(
        node.GetScene().Tweens(),
        [ref, state] {
            if (Node* n = ref.Get(); n != nullptr && !state->fromSet) state->start = n->LocalScale();
        },
        [ref, state, to](float e) {
            Node* n = ref.Get();
            if (n == nullptr) return;
            const Vec3& s = state->start;
            // Each axis moves on its own: from 1 to 3 at e = 0.25 gives 1.5. An e outside 0 to 1
            // extrapolates, and e of exactly 1 writes the target without rounding.
            n->SetLocalScale(e == 1 ? to
                                    : Vec3{s.x + (to.x - s.x) * e, s.y + (to.y - s.y) * e, s.z + (to.z - s.z) * e});
        },
        duration);
    // A uniform From() sets every axis.
    std::static_pointer_cast<detail::ValueTween>(tween.Core())->from = [ref, state](float value) {
        state->start = {value, value, value};
        state->fromSet = true;
        // Applies the start scale at once, so the node does not show its old scale until the first
        // step.
        if (Node* n = ref.Get()) n->SetLocalScale(state->start);
        return true;
    };
    tween.SetTarget(node);
    return Tagged(Motion::Scale, std::move(tween));
}

Tween ScaleTo(Node& node, float to, double duration) {
    return ScaleTo(node, Vec3{to, to, to}, duration);
}

Tween FillTo(Image& image, float to, double duration) {
    return ComponentFloat(
        image, to, duration, [](Image& i) { return i.FillAmount(); },
        [](Image& i, float value) { i.SetFillAmount(value); });
}

Tween MaterialFloatTo(std::shared_ptr<Material> material, std::string property, float to, double duration,
                      Node& boundTo) {
    // Checked before the tween is built, since both closures dereference the material without
    // testing it.
    if (!material) throw ArgumentNullError("material");
    // One string shared by the getter and the setter, so neither closure carries its own copy.
    auto name = std::make_shared<std::string>(std::move(property));
    // The closures own a share of the material, so it stays alive as long as they do; the bound
    // node only decides when the tween ends.
    Tween tween = detail::MakeFloatTween(
        boundTo.GetScene().Tweens(), [material, name] { return material->GetFloat(*name); },
        [material, name](float value) { material->SetFloat(*name, value); }, to, duration);
    tween.SetTarget(boundTo);
    return tween;
}

Tween ScrollVerticalTo(ScrollRect& scroll, float to, double duration) {
    return ComponentFloat(
        scroll, to, duration, [](ScrollRect& s) { return s.VerticalNormalizedPosition(); },
        [](ScrollRect& s, float value) { s.SetVerticalNormalizedPosition(value); });
}

Tween ScrollHorizontalTo(ScrollRect& scroll, float to, double duration) {
    return ComponentFloat(
        scroll, to, duration, [](ScrollRect& s) { return s.HorizontalNormalizedPosition(); },
        [](ScrollRect& s, float value) { s.SetHorizontalNormalizedPosition(value); });
}

Tween Shake(Node& node, double duration, float strength, int vibrato, float randomness, bool fadeOut) {
    struct ShakeState {
        Vec3 origin;
        std::vector<Vec2> points;  // offsets from the origin; the last is (0, 0)
    };
    WeakRef<Node> ref(&node);
    TweenRunner* runner = &node.GetScene().Tweens();
    auto state = std::make_shared<ShakeState>();
    // One point per direction change: vibrato 10 over 0.5 s gives 5. Negative inputs count as 0,
    // and the minimum of 2 leaves at least one offset before the return to the origin.
    const int count = std::max(2, static_cast<int>(std::lround(std::max(0, vibrato) * std::max(0.0, duration))));
    Tween tween = detail::MakeProgressTween(
        *runner,
        [ref, state, runner, count, strength, randomness, fadeOut] {
            Node* n = ref.Get();
            if (n == nullptr) return;
            state->origin = n->LocalPosition();
            // Cleared first so that a repeated start builds a new path instead of extending the
            // old one.
            state->points.clear();
            std::uniform_real_distribution<double> full(0, 360);
            std::uniform_real_distribution<double> turn(-randomness, randomness);
            double angle = full(runner->Random());
            for (int i = 0; i < count - 1; ++i) {
                // The first direction is free; each later one swings to roughly the opposite side.
                // The order of the draws matters, because a seeded runner must give the same shake
                // again.
                if (i > 0) angle += 180 + turn(runner->Random());
                // With strength 10, 5 points and fadeOut, the reaches are 10, 8, 6 and 4, and the
                // closing point brings the node back.
                float reach = fadeOut ? strength * (1 - static_cast<float>(i) / static_cast<float>(count)) : strength;
                double radians = angle * std::numbers::pi / 180;
                state->points.push_back(
                    {static_cast<float>(std::cos(radians)) * reach, static_cast<float>(std::sin(radians)) * reach});
            }
            state->points.push_back({0, 0});
        },
        [ref, state](float e) {
            Node* n = ref.Get();
            if (n == nullptr || state->points.empty()) return;
            // Segment k runs from point k-1 (the origin for k = 0) to point k.
            const float segments = static_cast<float>(state->points.size());
            // With 5 points, e = 0.5 gives position 2.5, so k = 2 and t = 0.5: halfway from point
            // 1 to point 2. The clamp keeps an ease that overshoots inside the path, and the limit
            // on k covers e = 1, where position equals the number of points.
            float position = std::clamp(e, 0.0f, 1.0f) * segments;
            size_t k = std::min(static_cast<size_t>(position), state->points.size() - 1);
            float t = position - static_cast<float>(k);
            Vec2 from = k == 0 ? Vec2{} : state->points[k - 1];
            Vec2 to = state->points[k];
            // Ends on the last point, which is (0, 0), so the node returns exactly to its origin.
            if (e >= 1) {
                from = to = state->points.back();
                t = 1;
            }
            // Each step is computed from the stored origin, not the current position, so offsets
            // never add up; z keeps its starting value.
            Vec3 p = state->origin;
            p.x += from.x + (to.x - from.x) * t;
            p.y += from.y + (to.y - from.y) * t;
            n->SetLocalPosition(p);
        },
        duration);
    tween.SetEase(Ease::Linear);
    tween.SetTarget(node);
    return Tagged(Motion::Shake, std::move(tween));
}

}  // namespace qel::platform::ui
