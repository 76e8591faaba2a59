#pragma once

// A set that reports every change to its attached tracker: the data changes first, then the
// tracker is told. Elements enumerate like the ordered dictionary's keys, except that a set
// emptied by removals starts again from the first place.

#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "base/ordered_dictionary.h"
#include "userdata/i_trackable.h"
#include "userdata/i_tracker.h"
#include "userdata/trackable_set_tracker.h"
#include "userdata/trackable_type_registry.h"
#include "userdata/tracker_holder.h"

namespace qel {

template <class T>
class TrackableSet final : public TrackerHolder<ITrackable, ISetTracker<T>, TrackableSet<T>> {
    using Elements = OrderedSet<T>;

  public:
    static constexpr const char* kTrackerKindMismatch = "TrackableSet: the tracker is no ISetTracker of its elements";
    using const_iterator = typename Elements::const_iterator;

    TrackableSet() { (void)kRegistered; }
    // The elements only, in the source's order, no tracker.
    TrackableSet(const TrackableSet& other) : TrackableSet() {
        for (const T& element : other._elements) _elements.Add(element);
    }
    TrackableSet& operator=(const TrackableSet&) = delete;

    std::shared_ptr<TrackableSet> Clone() const { return std::make_shared<TrackableSet>(*this); }
    std::shared_ptr<ITrackable> CloneTrackable() const override { return Clone(); }

    int Count() const { return _elements.Count(); }
    bool IsReadOnly() const { return false; }
    bool Contains(const T& item) const { return _elements.Contains(item); }
    void CopyTo(std::span<T> array, int index) const {
        if (index < 0 || static_cast<size_t>(index) > array.size()) throw ArgumentOutOfRangeError("index");
        if (array.size() - static_cast<size_t>(index) < static_cast<size_t>(Count()))
            throw ArgumentError(
                "Destination array is not long enough to copy all the items in the collection. Check "
                "array index and length.");
        for (const T& element : _elements) array[static_cast<size_t>(index++)] = element;
    }
    const_iterator begin() const { return _elements.begin(); }
    const_iterator end() const { return _elements.end(); }

    // Records an Add only when the element was not present.
    bool Add(const T& item) {
        if (!_elements.Add(item)) return false;
        if (auto* tracker = this->Attached()) tracker->TrackAdd(item);
        return true;
    }

    bool Remove(const T& item) {
        if (!_elements.Remove(item)) return false;
        if (_elements.Empty()) _elements.Clear();
        if (auto* tracker = this->Attached()) tracker->TrackRemove(item);
        return true;
    }

    // Records a Remove of every element, in enumeration order, before emptying.
    void Clear() {
        if (auto* tracker = this->Attached())
            for (const T& element : _elements) tracker->TrackRemove(element);
        _elements.Clear();
    }

    // A set has no children.
    std::shared_ptr<ITrackable> GetChildTrackable(const TrackableName&) const override { return nullptr; }
    std::vector<TrackableChild> GetChildTrackables(bool) const override { return {}; }

  private:
    static bool Register() {
        TrackableTypeRegistry::RegisterGenericContainer<TrackableSet, TrackableSetTracker<T>>();
        return true;
    }
    static inline const bool kRegistered = Register();

    Elements _elements;
};

}  // namespace qel
