#pragma once

// The byte form of a dictionary tracker: its changes as a list, without old values.

#include <memory>
#include <utility>
#include <vector>

#include "userdata/trackable_dictionary_tracker.h"

namespace qel::Vrel::PellanSupport::GameCommon::Model {

// One listed change: Operation, key and new value.
template <class TKey, class TValue>
struct TrackableDictionaryTrackerSurrogateChange {
    TrackableDictionaryOperation Operation = TrackableDictionaryOperation::None;
    TKey Key{};
    TValue NewValue{};
};

template <class TKey, class TValue>
class TrackableDictionaryTrackerSurrogate {
  public:
    using Tracker = TrackableDictionaryTracker<TKey, TValue>;
    using Change = TrackableDictionaryTrackerSurrogateChange<TKey, TValue>;

    std::vector<Change> ChangeList;

    // One change per entry of the change map, in its order; null for null.
    static std::shared_ptr<TrackableDictionaryTrackerSurrogate> Convert(const Tracker* tracker) {
        if (tracker == nullptr) return nullptr;
        auto surrogate = std::make_shared<TrackableDictionaryTrackerSurrogate>();
        surrogate->ChangeList.reserve(static_cast<size_t>(tracker->ChangeMap.Count()));
        for (const auto& [key, change] : tracker->ChangeMap)
            surrogate->ChangeList.push_back({change.Operation, key, change.NewValue});
        return surrogate;
    }

    // A new tracker holding the listed changes in list order, with default old values; null for
    // null. DuplicateKeyError when a key is listed twice.
    static std::shared_ptr<Tracker> Convert(const TrackableDictionaryTrackerSurrogate* surrogate) {
        if (surrogate == nullptr) return nullptr;
        auto tracker = std::make_shared<Tracker>();
        surrogate->FillTracker(*tracker);
        return tracker;
    }

    // The same changes added to an empty tracker's change map.
    void FillTracker(Tracker& tracker) const {
        for (const Change& change : ChangeList)
            tracker.ChangeMap.Add(change.Key, typename Tracker::Change{change.Operation, TValue{}, change.NewValue});
    }
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Model
