/*
 * Advances a scene's top-level tweens by the frame time, ends those that reach their duration or
 * lose their target, and runs completion callbacks. Killing a tween only sets a flag; Compact
 * later drops flagged and nested entries from the shared list. While Update walks that list by
 * index, _updating holds the removal back, so callbacks may add or kill tweens during the walk.
 */
#include "platform/ui/tween_runner.h"

#include <algorithm>

#include "platform/ui/scene.h"

namespace qel::platform::ui {

TweenRunner::TweenRunner(Scene& scene) : _scene(scene), _random(std::random_device{}()) {}

void TweenRunner::Add(std::shared_ptr<detail::TweenCore> tween) {
    tween->runner = this;
    _tweens.push_back(std::move(tween));
}

void TweenRunner::Update(double dt) {
    {
        Scene::WalkGuard guard(_scene);
        _updating = true;
        // Tweens added by callbacks below wait for the next frame.
        const size_t count = _tweens.size();
        for (size_t i = 0; i < count; ++i) {
            // Copying the pointer keeps the tween valid when a callback's Add makes _tweens
            // reallocate.
            std::shared_ptr<detail::TweenCore> tween = _tweens[i];
            if (tween->killed || tween->nested) continue;
            if (tween->TargetGone()) {
                tween->killed = true;
                continue;
            }
            tween->Goto(tween->elapsed + dt);
            // killed is tested again because it may have changed during Goto.
            if (!tween->killed && !tween->Endless() && tween->elapsed >= tween->TotalDuration()) {
                // Both flags are set before the callback, so a KillTweensOf called from inside it
                // passes over this tween instead of finishing it twice.
                tween->complete = true;
                tween->killed = true;
                RunCallback(*tween);
            }
        }
        _updating = false;
    }
    Compact();
}

void TweenRunner::Compact() {
    std::erase_if(_tweens,
                  [](const std::shared_ptr<detail::TweenCore>& tween) { return tween->killed || tween->nested; });
}

void TweenRunner::RunCallback(detail::TweenCore& tween) {
    if (!tween.onComplete) return;
    // Runs a copy, so the callback may replace or clear onComplete while it executes.
    std::function<void()> callback = tween.onComplete;
    Scene::WalkGuard guard(_scene);
    try {
        callback();
    } catch (...) {
        _scene.ReportHookError("tween on-complete");
    }
}

void TweenRunner::Finish(detail::TweenCore& tween) {
    if (tween.killed || tween.Endless()) return;
    tween.Goto(tween.TotalDuration());
    if (tween.killed) return;
    tween.complete = true;
    tween.killed = true;
    RunCallback(tween);
}

size_t TweenRunner::KillTweensOf(const Node& root, bool complete) {
    // Finish runs callbacks that can add to or compact _tweens, so the loop walks its own copy.
    std::vector<std::shared_ptr<detail::TweenCore>> snapshot = _tweens;
    size_t count = 0;
    for (auto& tween : snapshot) {
        if (tween->killed || tween->nested || !tween->TargetsSubtree(root)) continue;
        ++count;
        if (complete && !tween->Endless())
            Finish(*tween);
        else
            tween->killed = true;
    }
    // Compacting inside Update would shift the indices and leave its count beyond the end; Update
    // compacts afterwards itself.
    if (!_updating) Compact();
    return count;
}

void TweenRunner::KillAll() {
    for (auto& tween : _tweens) tween->killed = true;
    if (!_updating) Compact();
}

size_t TweenRunner::ActiveCount() const noexcept {
    return static_cast<size_t>(std::count_if(_tweens.begin(), _tweens.end(), [](const auto& tween) {
        return !tween->killed && !tween->nested && !tween->TargetGone();
    }));
}

}  // namespace qel::platform::ui

namespace qel::platform::ui {

Motion TweenRunner::MotionOf(const Node& node) const {
    Motion strongest = Motion::None;
    for (const auto& tween : _tweens) {
        Motion motion = tween->MotionOf(node);
        // A lower Motion value counts as stronger, with None left out of the ranking.
        if (motion != Motion::None && (strongest == Motion::None || motion < strongest)) strongest = motion;
    }
    return strongest;
}

}  // namespace qel::platform::ui
