#pragma once

// The state behind a Tween handle. Kept by the runner while the tween is top level, by its
// sequence while nested, and by every handle.

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "platform/ui/ease.h"
#include "platform/ui/node.h"
#include "platform/ui/object.h"

namespace qel::platform::ui {

enum class LoopType { Restart, Yoyo };

// What a tween does to its node's placement, for views that cannot draw it smoothly (the
// terminal shows a move as a short offset, a shake as a flash, a scale as emphasis).
enum class Motion { None, Shake, Move, Scale };

class TweenRunner;

namespace detail {

class TweenCore {
  public:
    virtual ~TweenCore() = default;

    double delay = 0;
    double duration = 0;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    std::function<void()> onComplete;
    WeakRef<Node> target;
    bool hasTarget = false;
    Motion motion = Motion::None;

    TweenRunner* runner = nullptr;
    double elapsed = 0;
    bool started = false;
    bool complete = false;
    bool killed = false;
    bool nested = false;
    // Nested: whether the end was reached (and onComplete run) since the last rewind.
    bool reachedEnd = false;

    bool Endless() const { return loops < 0; }
    double TotalDuration() const {
        return Endless() ? std::numeric_limits<double>::infinity() : delay + duration * loops;
    }
    bool TargetGone() const { return hasTarget && target.Get() == nullptr; }

    // Puts the tween at time t since its creation (delay included) and applies its value.
    void Goto(double t);

    // Called once, when the delay has passed: captures start values.
    virtual void Begin() {}
    // Applies the value at fraction f of one loop (after loop direction, before easing).
    virtual void ApplyFraction(float f) = 0;
    // The start value of a float tween; false for other tweens.
    virtual bool SetFrom(float) { return false; }
    // Whether the tween or something in it is bound to a node at or below root.
    virtual bool TargetsSubtree(const Node& root) const;
    // The motion of the running tween in it (itself included) bound to node, strongest
    // first (Shake, then Move, then Scale); None when none runs.
    virtual Motion MotionOf(const Node& node) const;
    // Past its delay, not finished and not killed.
    bool Running() const { return started && !complete && !killed && elapsed < TotalDuration(); }
};

// A value animation: start() captures, apply(eased) sets.
class ValueTween final : public TweenCore {
  public:
    std::function<void()> begin;
    std::function<void(float eased)> apply;
    std::function<bool(float)> from;

    void Begin() override {
        if (begin) begin();
    }
    void ApplyFraction(float f) override { apply(Evaluate(ease, f)); }
    bool SetFrom(float value) override { return from && from(value); }
};

struct SequenceEntry {
    double start = 0;
    std::shared_ptr<TweenCore> tween;
};

class SequenceCore final : public TweenCore {
  public:
    SequenceCore() { ease = Ease::Linear; }

    std::vector<SequenceEntry> entries;
    double lastAppendStart = 0;
    // The end of the timeline as intervals left it.
    double timelineEnd = 0;
    double lastTime = 0;

    void Recompute();
    void ApplyFraction(float f) override;
    bool TargetsSubtree(const Node& root) const override;
    Motion MotionOf(const Node& node) const override;
};

}  // namespace detail
}  // namespace qel::platform::ui
