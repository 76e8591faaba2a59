/*
 * Keeps the net effect of additions and removals on a set, so that opposite calls on one element
 * cancel out and leave no entry. TrackAdd and TrackRemove both look up the element's present
 * operation through Entry and then store, delete or throw. New entries go through SetChange, which
 * also raises the HasChangeSet callback. The tracker never sees the set itself, so the caller must
 * report only additions and removals that really took place.
 */
#pragma once

// The change set of a tracked set: one operation per element touched.
//
//   entry \ call   TrackAdd                  TrackRemove
//   none           Add                       Remove
//   Add            fail "Add after add…"     entry deleted
//   Remove         entry deleted             fail "Remove after remove…"
//
// A failed call changes nothing; an entry above Remove makes both calls no-ops.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "base/ordered_dictionary.h"
#include "core/enum_names.h"
#include "userdata/i_tracker.h"

namespace qel {

enum class TrackableSetOperation : uint8_t { None = 0, Add = 1, Remove = 2 };

// Pairs each operation with its text for EnumToString, which FormatValue calls; a new operation
// needs its entry here as well.
constexpr auto EnumMembers(TrackableSetOperation) {
    using Op = TrackableSetOperation;
    return std::to_array<EnumMember<Op>>({{Op::None, "None"}, {Op::Add, "Add"}, {Op::Remove, "Remove"}});
}
constexpr std::string_view EnumTypeName(TrackableSetOperation) {
    return "TrackableSetOperation";
}
inline std::string FormatValue(TrackableSetOperation operation) {
    return EnumToString(operation);
}

template <class T>
class TrackableSetTracker : public ISetTracker<T> {
  public:
    // Holds Add or Remove for each touched element when filled through the Track calls. It is
    // public, so code that writes to it directly bypasses both the cancelling and the callback.
    OrderedDictionary<T, TrackableSetOperation> ChangeMap;
    // May be left empty. It runs whenever the change set goes from empty to non-empty, so it can
    // run more than once: add 5 (runs), remove 5 (empty again), add 7 (runs again).
    TrackerHasChangeSet HasChangeSet;

    // The element's operation; false and None when absent.
    bool GetChange(const T& value, TrackableSetOperation& operation) const {
        const TrackableSetOperation* found = ChangeMap.Find(value);
        operation = found != nullptr ? *found : TrackableSetOperation::None;
        return found != nullptr;
    }

    void TrackAdd(const T& value) override {
        switch (Entry(value)) {
            case TrackableSetOperation::None:
                return SetChange(value, TrackableSetOperation::Add);
            case TrackableSetOperation::Add:
                throw InvalidOperationError("Add after add is impossbile.");
            case TrackableSetOperation::Remove:
                // The element was in the set before its removal, so adding it back restores the
                // starting state. If it was the sole entry, HasChange() turns false again.
                ChangeMap.Remove(value);
                return;
            default:
                return;
        }
    }

    void TrackRemove(const T& value) override {
        switch (Entry(value)) {
            case TrackableSetOperation::None:
                return SetChange(value, TrackableSetOperation::Remove);
            case TrackableSetOperation::Add:
                // The element was absent before the Add, so nothing of it is left to report.
                ChangeMap.Remove(value);
                return;
            case TrackableSetOperation::Remove:
                throw InvalidOperationError("Remove after remove is impossbile.");
            default:
                return;
        }
    }

    bool HasChange() const override { return ChangeMap.Count() > 0; }
    void Clear() override { ChangeMap.Clear(); }

  private:
    TrackableSetOperation Entry(const T& value) const {
        const TrackableSetOperation* found = ChangeMap.Find(value);
        return found != nullptr ? *found : TrackableSetOperation::None;
    }

    void SetChange(const T& value, TrackableSetOperation operation) {
        // Must be read before the Set below, after which the count is at least one. The callback
        // comes last so that it already finds the new entry in ChangeMap.
        const bool wasEmpty = ChangeMap.Count() == 0;
        ChangeMap.Set(value, operation);
        if (wasEmpty && HasChangeSet) HasChangeSet(*this);
    }
};

}  // namespace qel
