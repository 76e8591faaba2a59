#pragma once

// The change set of a tracked record: per property touched, its value before the first change
// and its latest value, in the order the properties were first changed. Values are never
// compared here; whether an assignment is a change is the record setter's decision.

#include <string>
#include <utility>

#include "base/errors.h"
#include "base/format.h"
#include "base/ordered_dictionary.h"
#include "userdata/i_tracker.h"
#include "userdata/tracked_property.h"
#include "userdata/tracked_value.h"

namespace qel {

template <class T>
class TrackablePocoTracker : public IPocoTracker<T> {
  public:
    struct Change {
        TrackedValue OldValue;
        TrackedValue NewValue;
    };

    // Keyed by descriptor identity. The change-set reader fills it directly, with null old values.
    OrderedDictionary<const TrackedProperty*, Change> ChangeMap;
    TrackerHasChangeSet HasChangeSet;

    void TrackSet(const TrackedProperty& property, TrackedValue oldValue, TrackedValue newValue) override {
        const bool wasEmpty = ChangeMap.Count() == 0;
        if (const Change* existing = ChangeMap.Find(&property)) oldValue = existing->OldValue;
        ChangeMap.Set(&property, Change{std::move(oldValue), std::move(newValue)});
        if (wasEmpty && HasChangeSet) HasChangeSet(*this);
    }

    bool HasChange() const override { return ChangeMap.Count() > 0; }
    void Clear() override { ChangeMap.Clear(); }

    // Stores each new value through the property's setter; the first failure stops the walk.
    void ApplyTo(T* record) const {
        if (record == nullptr) throw ArgumentNullError("trackable");
        for (const auto& [property, change] : ChangeMap) property->SetValue(*record, change.NewValue);
    }

    // Merges into another tracker, which keeps its own first old values.
    void ApplyTo(IPocoTracker<T>* tracker) const {
        if (tracker == nullptr) throw ArgumentNullError("tracker");
        for (const auto& [property, change] : ChangeMap) tracker->TrackSet(*property, change.OldValue, change.NewValue);
    }

    void RollbackTo(T* record) const {
        if (record == nullptr) throw ArgumentNullError("trackable");
        for (const auto& [property, change] : ChangeMap) property->SetValue(*record, change.OldValue);
    }

    // Records the inverse into another tracker; rolling back into itself empties the change set.
    void RollbackTo(IPocoTracker<T>* tracker) {
        if (tracker == nullptr) throw ArgumentNullError("tracker");
        if (tracker == this) {
            ChangeMap.Clear();
            return;
        }
        for (const auto& [property, change] : ChangeMap) tracker->TrackSet(*property, change.NewValue, change.OldValue);
    }

    // "{ Name:->Hero, GemCash:0->30 }"; an empty change set gives "{  }".
    std::string ToString() const {
        std::string text = "{ ";
        bool first = true;
        for (const auto& [property, change] : ChangeMap) {
            if (!first) text += ", ";
            first = false;
            text += Format("{0}:{1}->{2}", property->Name(), change.OldValue.ToString(), change.NewValue.ToString());
        }
        return text + " }";
    }
};

}  // namespace qel
