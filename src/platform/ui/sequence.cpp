/*
 * Plays a list of tweens along one timeline. The Sequence methods put tweens into the core through
 * Place, which keeps the total duration and the Join point current. During play, ApplyFraction
 * turns the sequence's own fraction into a time and moves each entry to its local time. A nested
 * tween's core is shared with the handles that refer to it.
 */
#include "platform/ui/sequence.h"

#include <algorithm>

#include "base/errors.h"
#include "platform/ui/scene.h"
#include "platform/ui/tween_runner.h"

namespace qel::platform::ui {

namespace detail {

void SequenceCore::Recompute() {
    // timelineEnd keeps an interval at the end that no tween covers.
    double end = timelineEnd;
    for (const auto& entry : entries) end = std::max(end, entry.start + entry.tween->TotalDuration());
    duration = end;
}

void SequenceCore::ApplyFraction(float f) {
    const double time = static_cast<double>(Evaluate(ease, f)) * duration;
    // Compared with the last time applied, so a yoyo loop or a restart counts as going backwards.
    const bool backwards = time < lastTime;
    lastTime = time;
    auto visit = [&](SequenceEntry& entry) {
        TweenCore& tween = *entry.tween;
        if (tween.TargetGone()) return;
        const double local = time - entry.start;
        const double total = tween.TotalDuration();
        // Goes to the exact end even when a long step jumps past it. reachedEnd lets the callback
        // run once per pass; it is cleared when the time falls back before the end, so the next
        // loop runs the callback again.
        if (local >= total) {
            tween.Goto(total);
            if (!tween.reachedEnd) {
                tween.reachedEnd = true;
                runner->RunCallback(tween);
            }
            return;
        }
        tween.reachedEnd = false;
        // A tween that never started has no start value to restore. One that did gets a negative
        // time, for which Goto applies fraction 0.
        if (local < 0 && !tween.started) return;
        tween.Goto(local);
    };
    // Rewinding walks backwards, so the earliest tween of a property sets its start value last.
    if (backwards)
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) visit(*it);
    else
        for (auto& entry : entries) visit(entry);
}

bool SequenceCore::TargetsSubtree(const Node& root) const {
    // A target set on the sequence itself decides alone; the entries count only without one.
    if (hasTarget) return TweenCore::TargetsSubtree(root);
    return std::any_of(entries.begin(), entries.end(),
                       [&](const SequenceEntry& entry) { return entry.tween->TargetsSubtree(root); });
}

Motion SequenceCore::MotionOf(const Node& node) const {
    Motion strongest = Motion::None;
    if (!Running()) return strongest;
    for (const SequenceEntry& entry : entries) {
        Motion motion = entry.tween->MotionOf(node);
        // The lower enum value wins, with None left out of the comparison.
        if (motion != Motion::None && (strongest == Motion::None || motion < strongest)) strongest = motion;
    }
    return strongest;
}

}  // namespace detail

Sequence::Sequence() : Tween(std::make_shared<detail::SequenceCore>()) {
    Scene::Current().Tweens().Add(Core());
}

detail::SequenceCore& Sequence::Seq() const {
    // The cast holds because the constructor makes a SequenceCore.
    return static_cast<detail::SequenceCore&>(*Core());
}

// All checks come before the first change, so a refused tween leaves the sequence as it was.
void Sequence::Place(double at, const Tween& tween) {
    const auto& core = tween.Core();
    if (!core) throw ArgumentError("Sequence: the tween is empty", "tween");
    if (core.get() == Core().get()) throw ArgumentError("Sequence: a sequence cannot hold itself", "tween");
    if (core->killed) throw ArgumentError("Sequence: the tween was killed", "tween");
    if (core->nested) throw ArgumentError("Sequence: the tween is in a sequence already", "tween");
    if (core->Endless()) throw ArgumentError("Sequence: a nested tween cannot loop endlessly", "tween");
    if (core->elapsed > 0) throw ArgumentError("Sequence: the tween has started playing", "tween");
    auto& seq = Seq();
    // From here SetDelay and SetLoops throw on the tween, which keeps the span Recompute reads
    // valid.
    core->nested = true;
    seq.entries.push_back({std::max(0.0, at), core});
    seq.lastAppendStart = std::max(0.0, at);
    seq.Recompute();
}

Sequence& Sequence::Append(const Tween& tween) {
    Place(Seq().duration, tween);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    Place(Seq().lastAppendStart, tween);
    return *this;
}

Sequence& Sequence::Insert(double at, const Tween& tween) {
    Place(at, tween);
    return *this;
}

Sequence& Sequence::AppendInterval(double seconds) {
    auto& seq = Seq();
    // With a duration of 3, an interval of 2 moves the end to 5, where the next Append starts.
    seq.timelineEnd = seq.duration + std::max(0.0, seconds);
    seq.Recompute();
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    return InsertCallback(Seq().duration, std::move(callback));
}

Sequence& Sequence::InsertCallback(double at, std::function<void()> callback) {
    // A tween of zero length that changes nothing: its completion carries the callback, so it runs
    // when the timeline reaches its start.
    Tween step = detail::MakeProgressTween(
        *Seq().runner, nullptr, [](float) {}, 0);
    step.OnComplete(std::move(callback));
    // A callback does not move the point Join uses.
    double lastStart = Seq().lastAppendStart;
    Place(at, step);
    Seq().lastAppendStart = lastStart;
    return *this;
}

}  // namespace qel::platform::ui
