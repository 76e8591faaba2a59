#pragma once

// The tracker slot every tracked container and record shares: the typed and untyped accessors
// and Changed(). Interface is the ITrackable face the type implements; Self names the type in
// the error raised for a tracker of another kind (Self::kTrackerKindMismatch).
//
// A copy starts without a tracker, and assigning values keeps the tracker already attached:
// a tracker belongs to one object, never to its values.

#include <memory>
#include <type_traits>
#include <utility>

#include "base/errors.h"
#include "userdata/i_trackable.h"
#include "userdata/i_tracker.h"

namespace qel {

template <class Interface, class TrackerT, class Self>
class TrackerHolder : public Interface {
    static_assert(std::is_base_of_v<ITrackable, Interface>, "the tracked face derives from ITrackable");
    static_assert(std::is_base_of_v<ITracker, TrackerT>, "the tracker derives from ITracker");

  public:
    using TrackerType = TrackerT;

    const std::shared_ptr<TrackerType>& Tracker() const { return _tracker; }
    void SetTracker(std::shared_ptr<TrackerType> tracker) { _tracker = std::move(tracker); }

    bool Changed() const override { return _tracker != nullptr && _tracker->HasChange(); }
    std::shared_ptr<ITracker> AnyTracker() const override { return _tracker; }
    void SetAnyTracker(std::shared_ptr<ITracker> tracker) override {
        if (tracker == nullptr) {
            _tracker = nullptr;
            return;
        }
        auto typed = std::dynamic_pointer_cast<TrackerType>(tracker);
        if (typed == nullptr) throw InvalidCastError(Self::kTrackerKindMismatch);
        _tracker = std::move(typed);
    }

  protected:
    TrackerHolder() = default;
    TrackerHolder(const TrackerHolder&) : Interface() {}
    TrackerHolder& operator=(const TrackerHolder&) { return *this; }

    // The attached tracker, or null; what the changing members report to.
    TrackerType* Attached() const { return _tracker.get(); }

  private:
    std::shared_ptr<TrackerType> _tracker;
};

}  // namespace qel
