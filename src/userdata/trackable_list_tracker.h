/*
 * Turns each Track call into one Change, which AddChange appends to the log. An Index counts in
 * the list as it stood just before its own change, so entries make sense only when read front to
 * back. Positions are stored as given; TrackableList checks them before it calls.
 */
#pragma once

// The change set of a tracked list: an ordered log of every change, never merged.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/enum_names.h"
#include "userdata/i_tracker.h"

namespace qel {

enum class TrackableListOperation : uint8_t {
    None = 0,
    Insert = 1,
    Remove = 2,
    Modify = 3,
    PushFront = 4,
    PushBack = 5,
    PopFront = 6,
    PopBack = 7,
};

constexpr auto EnumMembers(TrackableListOperation) {
    using Op = TrackableListOperation;
    return std::to_array<EnumMember<Op>>({{Op::None, "None"},
                                          {Op::Insert, "Insert"},
                                          {Op::Remove, "Remove"},
                                          {Op::Modify, "Modify"},
                                          {Op::PushFront, "PushFront"},
                                          {Op::PushBack, "PushBack"},
                                          {Op::PopFront, "PopFront"},
                                          {Op::PopBack, "PopBack"}});
}
constexpr std::string_view EnumTypeName(TrackableListOperation) {
    return "TrackableListOperation";
}
inline std::string FormatValue(TrackableListOperation operation) {
    return EnumToString(operation);
}

// T must be default-constructible, because the side of a change that has no value is filled with
// T{}.
template <class T>
class TrackableListTracker : public IListTracker<T> {
  public:
    struct Change {
        TrackableListOperation Operation = TrackableListOperation::None;
        // Insert, Remove and Modify: the position; 0 for the four end operations.
        int Index = 0;
        // Set by Remove, Modify and both pops: the value taken out or overwritten.
        T OldValue{};
        // Set by Insert, Modify and both pushes; otherwise T{}, which can equal a real item, so go
        // by Operation.
        T NewValue{};
    };

    // Adding 5 and 6 to an empty TrackableList, then setting position 0 to 9, logs PushBack 5,
    // PushBack 6, Modify 0 5->9.
    std::vector<Change> ChangeList;
    // Called whenever an appended change is the only one in the list.
    TrackerHasChangeSet HasChangeSet;

    void TrackInsert(int index, const T& newValue) override {
        AddChange({TrackableListOperation::Insert, index, T{}, newValue});
    }
    void TrackRemove(int index, const T& oldValue) override {
        AddChange({TrackableListOperation::Remove, index, oldValue, T{}});
    }
    void TrackModify(int index, const T& oldValue, const T& newValue) override {
        AddChange({TrackableListOperation::Modify, index, oldValue, newValue});
    }
    void TrackPushFront(const T& newValue) override {
        AddChange({TrackableListOperation::PushFront, 0, T{}, newValue});
    }
    void TrackPushBack(const T& newValue) override { AddChange({TrackableListOperation::PushBack, 0, T{}, newValue}); }
    void TrackPopFront(const T& oldValue) override { AddChange({TrackableListOperation::PopFront, 0, oldValue, T{}}); }
    void TrackPopBack(const T& oldValue) override { AddChange({TrackableListOperation::PopBack, 0, oldValue, T{}}); }

    bool HasChange() const override { return !ChangeList.empty(); }
    // Empties the log without a callback; the next change then counts as the first again.
    void Clear() override { ChangeList.clear(); }

  private:
    void AddChange(Change change) {
        ChangeList.push_back(std::move(change));
        // Tested after the append, so the callback already finds the change in ChangeList.
        if (ChangeList.size() == 1 && HasChangeSet) HasChangeSet(*this);
    }
};

}  // namespace qel
