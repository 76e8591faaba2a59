#pragma once

// The tracking half of a tracked record. The record's interface I derives from ITrackablePoco
// and declares the properties; the record class derives from TrackablePoco<I, Record>, keeps
// the fields, and stores each through SetTracked, which records a change only when the value
// differs and a tracker is attached:
//
//   class IUserData : public ITrackablePoco {
//     public:
//       virtual int32_t GemCash() const = 0;
//       virtual void SetGemCash(int32_t value) = 0;
//   };
//   class TrackableUserData final : public TrackablePoco<IUserData, TrackableUserData> {
//     public:
//       int32_t GemCash() const override { return _gemCash; }
//       void SetGemCash(int32_t value) override { SetTracked(PropertyTable().GemCash, _gemCash, value); }
//       std::shared_ptr<TrackableUserData> Clone() const;  // the values, no tracker
//     private:
//       int32_t _gemCash = 0;
//   };
//
// "Differs" is numeric inequality for numbers and enumerations, ordinal inequality for texts
// (two nulls being equal), and other ticks or another kind for a DateTime.

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "base/errors.h"
#include "userdata/i_trackable.h"
#include "userdata/i_tracker.h"
#include "userdata/trackable_poco_tracker.h"
#include "userdata/trackable_type_registry.h"
#include "userdata/tracked_property.h"
#include "userdata/tracker_holder.h"

namespace qel {

namespace detail {

template <class V>
bool TrackedDiffers(const V& a, const V& b) {
    if constexpr (std::is_same_v<V, DateTime>) {
        return a.Ticks() != b.Ticks() || a.Kind() != b.Kind();
    } else {
        return !(a == b);
    }
}

}  // namespace detail

template <class I, class Record>
class TrackablePoco : public TrackerHolder<I, IPocoTracker<I>, TrackablePoco<I, Record>> {
    static_assert(std::is_base_of_v<ITrackablePoco, I>, "the record interface derives from ITrackablePoco");

  public:
    static constexpr const char* kTrackerKindMismatch = "TrackablePoco: the tracker is no IPocoTracker of the record";

    std::shared_ptr<ITrackable> CloneTrackable() const override { return static_cast<const Record&>(*this).Clone(); }
    // A record has no children.
    std::shared_ptr<ITrackable> GetChildTrackable(const TrackableName&) const override { return nullptr; }
    std::vector<TrackableChild> GetChildTrackables(bool) const override { return {}; }

  protected:
    TrackablePoco() { (void)kRegistered; }
    // A copy keeps the values only.
    TrackablePoco(const TrackablePoco&) : TrackablePoco() {}
    TrackablePoco& operator=(const TrackablePoco&) { return *this; }

    template <class V, class U>
    void SetTracked(const TrackedProperty& property, V& field, U&& value) {
        V next(std::forward<U>(value));
        auto* tracker = this->Attached();
        if (tracker != nullptr && detail::TrackedDiffers(field, next)) tracker->TrackSet(property, field, next);
        field = std::move(next);
    }

  private:
    static bool Register() {
        TrackableTypeRegistry::RegisterPoco<Record, I, TrackablePocoTracker<I>>();
        return true;
    }
    static inline const bool kRegistered = Register();
};

}  // namespace qel
