#pragma once

// A timeline of tweens played as one tween: Append places after everything so far, Join
// at the start of the last appended or inserted one, Insert at a time. A nested tween's
// delay and loops count in its span; an endless one is refused. The sequence's easing
// (Linear unless set) bends its whole timeline.

#include <functional>

#include "platform/ui/tween.h"

namespace qel::platform::ui {

class Sequence : public Tween {
  public:
    // An empty sequence in the current scene.
    Sequence();

    // Each refuses (ArgumentError) a tween that is empty, killed, endless or already nested.
    Sequence& Append(const Tween& tween);
    Sequence& Join(const Tween& tween);
    Sequence& Insert(double at, const Tween& tween);
    Sequence& AppendInterval(double seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(double at, std::function<void()> callback);

  private:
    detail::SequenceCore& Seq() const;
    void Place(double at, const Tween& tween);
};

}  // namespace qel::platform::ui
