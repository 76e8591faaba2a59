#pragma once

// Value animation on game time. A Tween is a handle; the animation itself is kept by the
// scene's TweenRunner and advanced in the loop's Tweens phase by the frame's scaled step.
//
//   TweenFloat(get, set, 1.0f, 0.3).From(0).SetEase(Ease::OutSine).OnComplete(done);
//
// A tween starts at once: it is first advanced in the next Tweens phase (a tween made
// inside that phase, by a callback, in the next frame's). The start value of a float tween
// is read when its delay has passed, unless From() gave one, which is applied at once.
// A finished tween is killed (auto-kill); the default easing is OutQuad. A tween with a
// target node dies silently with that node and is killed by KillTweens on a subtree
// holding it.

#include <functional>
#include <memory>

#include "platform/ui/detail/tween_core.h"
#include "platform/ui/ease.h"

namespace qel::platform::ui {

class Node;

class Tween {
  public:
    Tween() noexcept = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) noexcept : _core(std::move(core)) {}

    // Configuration; each returns the handle for chaining. Refused on an empty handle.
    Tween& SetDelay(double seconds);
    Tween& SetEase(Ease ease);
    // loops: how many times it plays (-1: endless). Yoyo plays every second loop backwards.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& OnComplete(std::function<void()> callback);
    Tween& SetTarget(Node& node);
    // A float tween's start value, applied at once. Other tweens ignore it.
    Tween& From(float value);

    // Stops the tween where it is; with complete, first puts it at its end and runs its
    // on-complete (not for endless tweens). Nested tweens are controlled by their sequence:
    // both calls do nothing on them.
    void Kill(bool complete = false);
    // Puts the tween at its end, runs its on-complete and kills it; nothing for endless ones.
    void Complete();

    bool IsValid() const noexcept { return _core != nullptr; }
    // Not killed (a finished tween is killed) and its target, if it has one, not gone.
    bool IsActive() const noexcept { return _core && !_core->killed && !_core->TargetGone(); }
    bool IsComplete() const noexcept { return _core && _core->complete; }
    // Seconds since it started, delay included.
    double Elapsed() const noexcept { return _core ? _core->elapsed : 0; }
    // One loop, without the delay.
    double Duration() const noexcept { return _core ? _core->duration : 0; }

    const std::shared_ptr<detail::TweenCore>& Core() const noexcept { return _core; }

  private:
    detail::TweenCore& Checked() const;
    std::shared_ptr<detail::TweenCore> _core;
};

// Animates from get() to `to` over duration seconds, calling set with each value. Runs in
// the current scene (Scene::Current()). When set reaches into a node, bind the tween to it
// with SetTarget so it cannot outlive the node (the shortcuts of tween_shortcuts.h do).
Tween TweenFloat(std::function<float()> get, std::function<void(float)> set, float to, double duration);
// Animates a progress value from 0 to 1 (after easing), for values that are not floats.
// begin runs when the delay has passed.
Tween TweenProgress(std::function<void()> begin, std::function<void(float eased)> apply, double duration);

// Kills every top-level tween bound to root or a node below it, and no other; returns how
// many. With complete, finite ones are first completed.
size_t KillTweens(const Node& root, bool complete = false);

class TweenRunner;

namespace detail {
// TweenFloat and TweenProgress on a given runner.
Tween MakeFloatTween(TweenRunner& runner, std::function<float()> get, std::function<void(float)> set, float to,
                     double duration);
Tween MakeProgressTween(TweenRunner& runner, std::function<void()> begin, std::function<void(float)> apply,
                        double duration);
}  // namespace detail

}  // namespace qel::platform::ui
