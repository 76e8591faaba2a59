/*
 * Moves tweens to points in time and gives callers handles to configure and stop them. The
 * factories build a core from closures and add it to a runner; Goto then turns an absolute time
 * into a loop and a fraction, and ApplyFraction passes that on to the value. Handles share the
 * core, so a change through one shows in all. Timing is fixed once a tween is nested in a
 * sequence.
 */
#include "platform/ui/tween.h"

#include <cmath>

#include "base/errors.h"
#include "platform/ui/scene.h"
#include "platform/ui/tween_runner.h"

namespace qel::platform::ui {

namespace detail {

void TweenCore::Goto(double t) {
    // The time is absolute, not a step, and is recorded even when the target is gone.
    elapsed = t;
    if (TargetGone()) return;
    if (t < delay) {
        if (started) ApplyFraction(0);  // rewound before its start: the start value
        return;
    }
    if (!started) {
        // Begin waits for the delay to pass, so a start value read there is the one current at
        // that moment.
        started = true;
        Begin();
    }
    const double local = t - delay;
    double loop = 0;
    float fraction = 1;
    if (duration > 0) {
        // With duration 2, delay 1 and 3 loops, t = 6 gives local 5, loop 2 and fraction 0.5.
        loop = std::floor(local / duration);
        if (!Endless() && loop >= loops) {
            // At the very end the division gives one loop too many: at t = 7 in that example loop
            // is 3. Stepping back to loop 2 with fraction 1 ends on the end value instead of
            // starting again.
            loop = loops - 1;
        } else {
            fraction = static_cast<float>((local - loop * duration) / duration);
        }
    } else if (!Endless()) {
        // Without a length the tween goes straight to the end of its last loop; the loop number
        // still matters for Yoyo.
        loop = loops - 1;
    }
    // Loops count from 0, so the odd ones run backwards. A Yoyo tween with 2 loops therefore ends
    // at fraction 0, its start value.
    if (loopType == LoopType::Yoyo && std::fmod(loop, 2.0) == 1.0) fraction = 1 - fraction;
    ApplyFraction(fraction);
}

bool TweenCore::TargetsSubtree(const Node& root) const {
    if (!hasTarget) return false;
    const Node* node = target.Get();
    return node != nullptr && node->IsSelfOrDescendantOf(root);
}

Motion TweenCore::MotionOf(const Node& node) const {
    // A moving parent does not count here: the node must be the target itself.
    if (motion == Motion::None || !hasTarget || target.Get() != &node || !Running()) return Motion::None;
    return motion;
}

}  // namespace detail

detail::TweenCore& Tween::Checked() const {
    if (!_core) throw InvalidOperationError("Tween: the handle is empty");
    return *_core;
}

Tween& Tween::SetDelay(double seconds) {
    auto& core = Checked();
    if (core.nested) throw InvalidOperationError("Tween: the timing of a nested tween is fixed");
    // Negative, infinite and NaN delays become 0.
    core.delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    Checked().ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    auto& core = Checked();
    if (core.nested) throw InvalidOperationError("Tween: the timing of a nested tween is fixed");
    // Every negative count becomes -1, and 0 plays once.
    core.loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    core.loopType = type;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    Checked().onComplete = std::move(callback);
    return *this;
}

Tween& Tween::SetTarget(Node& node) {
    auto& core = Checked();
    core.target = &node;
    // Tells a tween that never had a target from one whose node is gone, as target reads null for
    // both.
    core.hasTarget = true;
    return *this;
}

Tween& Tween::From(float value) {
    Checked().SetFrom(value);
    return *this;
}

void Tween::Kill(bool complete) {
    if (!_core || _core->killed || _core->nested) return;
    // An endless tween has no end to go to, so it is just killed, whereas Complete leaves it
    // running.
    if (complete && !_core->Endless()) {
        _core->runner->Finish(*_core);
        return;
    }
    _core->killed = true;
}

void Tween::Complete() {
    if (!_core || _core->killed || _core->nested || _core->Endless()) return;
    _core->runner->Finish(*_core);
}

namespace {

// Shared by the three closures of a float tween, which keep it alive as long as the core holds
// them.
struct FloatState {
    std::function<float()> get;
    std::function<void(float)> set;
    float start = 0;
    float end = 0;
    bool fromSet = false;
};

}  // namespace

Tween detail::MakeFloatTween(TweenRunner& runner, std::function<float()> get, std::function<void(float)> set, float to,
                             double duration) {
    auto state = std::make_shared<FloatState>();
    state->get = std::move(get);
    state->set = std::move(set);
    state->end = to;
    auto core = std::make_shared<detail::ValueTween>();
    // A length that is not finite and positive becomes 0, so the tween jumps to its end once the
    // delay has passed.
    core->duration = std::isfinite(duration) && duration > 0 ? duration : 0;
    core->begin = [state] {
        // A value given by From wins over the current one.
        if (!state->fromSet) state->start = state->get();
    };
    core->apply = [state](float eased) {
        // Exact ends: a tween to 1 gives 1, not 0.99999994.
        if (eased == 1)
            state->set(state->end);
        else if (eased == 0)
            state->set(state->start);
        else
            state->set(state->start + (state->end - state->start) * eased);
    };
    core->from = [state](float value) {
        state->start = value;
        state->fromSet = true;
        state->set(value);
        return true;
    };
    runner.Add(core);
    return Tween(core);
}

Tween TweenFloat(std::function<float()> get, std::function<void(float)> set, float to, double duration) {
    // Checked here because get and set are first called later, away from the caller that passed an
    // empty one.
    if (!get) throw ArgumentNullError("get");
    if (!set) throw ArgumentNullError("set");
    return detail::MakeFloatTween(Scene::Current().Tweens(), std::move(get), std::move(set), to, duration);
}

Tween detail::MakeProgressTween(TweenRunner& runner, std::function<void()> begin, std::function<void(float)> apply,
                                double duration) {
    auto core = std::make_shared<detail::ValueTween>();
    core->duration = std::isfinite(duration) && duration > 0 ? duration : 0;
    core->begin = std::move(begin);
    core->apply = std::move(apply);
    runner.Add(core);
    return Tween(core);
}

Tween TweenProgress(std::function<void()> begin, std::function<void(float eased)> apply, double duration) {
    // Only apply is required; the callback steps of a sequence pass no begin either.
    if (!apply) throw ArgumentNullError("apply");
    return detail::MakeProgressTween(Scene::Current().Tweens(), std::move(begin), std::move(apply), duration);
}

size_t KillTweens(const Node& root, bool complete) {
    // Uses the runner of the node's own scene, which need not be the current scene.
    return root.GetScene().Tweens().KillTweensOf(root, complete);
}

}  // namespace qel::platform::ui
