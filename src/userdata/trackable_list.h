#pragma once

// A list that reports every change to its attached tracker. Unlike the dictionary and the set,
// the tracker is told before the items change, and the operation recorded depends on the
// position: an insert at the end is a PushBack (so is any insert into an empty list), at 0 a
// PushFront; a removal of the last item a PopBack (so is removing the only item), of the first
// a PopFront. Positions are checked before anything is recorded.

#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "userdata/detail/trackable_child.h"
#include "userdata/i_trackable.h"
#include "userdata/i_tracker.h"
#include "userdata/trackable_list_tracker.h"
#include "userdata/trackable_type_registry.h"
#include "userdata/tracker_holder.h"

namespace qel {

template <class T>
class TrackableList final : public TrackerHolder<ITrackable, IListTracker<T>, TrackableList<T>> {
  public:
    static constexpr const char* kTrackerKindMismatch = "TrackableList: the tracker is no IListTracker of its items";
    using const_iterator = typename std::vector<T>::const_iterator;

    TrackableList() { (void)kRegistered; }
    // The items only, no tracker.
    TrackableList(const TrackableList& other) : TrackableList() { _items = other._items; }
    TrackableList& operator=(const TrackableList&) = delete;

    std::shared_ptr<TrackableList> Clone() const { return std::make_shared<TrackableList>(*this); }
    std::shared_ptr<ITrackable> CloneTrackable() const override { return Clone(); }

    // --- reading ---
    int Count() const { return static_cast<int>(_items.size()); }
    bool IsReadOnly() const { return false; }
    // The indexed read.
    const T& At(int index) const {
        CheckIndex(index);
        return _items[static_cast<size_t>(index)];
    }
    // -1 when absent.
    int IndexOf(const T& item) const {
        for (size_t i = 0; i < _items.size(); ++i)
            if (_items[i] == item) return static_cast<int>(i);
        return -1;
    }
    bool Contains(const T& item) const { return IndexOf(item) >= 0; }
    void CopyTo(std::span<T> array, int index) const {
        if (index < 0 || static_cast<size_t>(index) > array.size()) throw ArgumentOutOfRangeError("index");
        if (array.size() - static_cast<size_t>(index) < _items.size())
            throw ArgumentError(
                "Destination array was not long enough. Check the destination index, length, and the "
                "array's lower bounds.");
        for (const T& item : _items) array[static_cast<size_t>(index++)] = item;
    }
    const_iterator begin() const { return _items.begin(); }
    const_iterator end() const { return _items.end(); }

    // --- changing ---
    void Insert(int index, const T& item) {
        if (index < 0 || index > Count())
            throw ArgumentOutOfRangeError("index", "Index must be within the bounds of the List. (Parameter 'index')");
        if (auto* tracker = this->Attached()) {
            if (index == Count())
                tracker->TrackPushBack(item);
            else if (index == 0)
                tracker->TrackPushFront(item);
            else
                tracker->TrackInsert(index, item);
        }
        _items.insert(_items.begin() + index, item);
    }

    void Add(const T& item) { Insert(Count(), item); }

    void RemoveAt(int index) {
        CheckIndex(index);
        if (auto* tracker = this->Attached()) {
            const T& item = _items[static_cast<size_t>(index)];
            if (index == Count() - 1)
                tracker->TrackPopBack(item);
            else if (index == 0)
                tracker->TrackPopFront(item);
            else
                tracker->TrackRemove(index, item);
        }
        _items.erase(_items.begin() + index);
    }

    // The first equal item; false, recording nothing, when there is none.
    bool Remove(const T& item) {
        const int index = IndexOf(item);
        if (index < 0) return false;
        RemoveAt(index);
        return true;
    }

    // The indexed store: a Modify, also when the value is equal.
    void Set(int index, const T& value) {
        CheckIndex(index);
        T& slot = _items[static_cast<size_t>(index)];
        if (auto* tracker = this->Attached()) tracker->TrackModify(index, slot, value);
        slot = value;
    }

    // Records a PopBack of every item, last first, before emptying.
    void Clear() {
        if (auto* tracker = this->Attached())
            for (auto it = _items.rbegin(); it != _items.rend(); ++it) tracker->TrackPopBack(*it);
        _items.clear();
    }

    // --- children ---
    // Null for a position out of range or a null item; InvalidCastError when items are no
    // tracked objects.
    std::shared_ptr<ITrackable> GetChildTrackable(const TrackableName& name) const override {
        const int index = detail::ChildKey<int>(name);
        if (index < 0 || index >= Count()) return nullptr;
        const T& item = _items[static_cast<size_t>(index)];
        if constexpr (detail::IsTrackedValue<T>::value) {
            return item;
        } else {
            return detail::AsTrackable(item);
        }
    }

    std::vector<TrackableChild> GetChildTrackables(bool changedOnly) const override {
        std::vector<TrackableChild> children;
        if constexpr (detail::IsTrackedValue<T>::value) {
            const int count = Count();
            for (int i = 0; i < count; ++i) {
                const T& item = _items[static_cast<size_t>(i)];
                if (changedOnly && (item == nullptr || !item->Changed())) continue;
                children.push_back({detail::ChildName(i), item});
            }
        }
        return children;
    }

  private:
    static bool Register() {
        TrackableTypeRegistry::RegisterGenericContainer<TrackableList, TrackableListTracker<T>>();
        return true;
    }
    static inline const bool kRegistered = Register();

    void CheckIndex(int index) const {
        if (index < 0 || index >= Count())
            throw ArgumentOutOfRangeError("index",
                                          "Index was out of range. Must be non-negative and less than the size of the "
                                          "collection. (Parameter 'index')");
    }

    std::vector<T> _items;
};

}  // namespace qel
