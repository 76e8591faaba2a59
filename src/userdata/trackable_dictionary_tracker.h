#pragma once

// The change set of a tracked dictionary: one change per key touched, merged by the table
// below, in the order of base/ordered_dictionary.h.
//
//   entry \ call   TrackAdd(new)            TrackRemove(old)         TrackModify(old, new)
//   none           Add, new                 Remove, old              Modify, old -> new
//   Add            fail "Add after add…"    entry deleted            Add, new
//   Remove         Modify, first old -> new fail "Remove after…"     fail "Modify after remove…"
//   Modify         Modify, first old -> new Remove, first old        Modify, first old -> new
//
// Values are never compared. A failed call changes nothing. An entry whose operation is above
// Modify (only a damaged change set holds one) makes every call a no-op.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "base/errors.h"
#include "base/ordered_dictionary.h"
#include "core/enum_names.h"
#include "userdata/detail/trackable_text.h"
#include "userdata/i_tracker.h"

namespace qel {

enum class TrackableDictionaryOperation : uint8_t { None = 0, Add = 1, Remove = 2, Modify = 3 };

constexpr auto EnumMembers(TrackableDictionaryOperation) {
    using Op = TrackableDictionaryOperation;
    return std::to_array<EnumMember<Op>>(
        {{Op::None, "None"}, {Op::Add, "Add"}, {Op::Remove, "Remove"}, {Op::Modify, "Modify"}});
}
constexpr std::string_view EnumTypeName(TrackableDictionaryOperation) {
    return "TrackableDictionaryOperation";
}
inline std::string FormatValue(TrackableDictionaryOperation operation) {
    return EnumToString(operation);
}

// A target the change set can be replayed onto: a TrackableDictionary or an OrderedDictionary.
template <class D, class K, class V>
concept ReplayableDictionary = requires(D& d, const K& k, const V& v) {
    d.Add(k, v);
    d.Set(k, v);
    d.Remove(k);
};

template <class TKey, class TValue>
class TrackableDictionaryTracker : public IDictionaryTracker<TKey, TValue> {
  public:
    struct Change {
        TrackableDictionaryOperation Operation = TrackableDictionaryOperation::None;
        // Remove and Modify: the value before the first change of this change set.
        TValue OldValue{};
        // Add and Modify: the latest value.
        TValue NewValue{};
    };

    // Read directly by the byte forms and the apply step; the change-set reader fills it directly.
    OrderedDictionary<TKey, Change> ChangeMap;
    // Called when the first change is stored into an empty map.
    TrackerHasChangeSet HasChangeSet;

    // The key's change; false and a None change when absent.
    bool GetChange(const TKey& key, Change& change) const {
        if (const Change* found = ChangeMap.Find(key)) {
            change = *found;
            return true;
        }
        change = Change{};
        return false;
    }

    void TrackAdd(const TKey& key, const TValue& newValue) override {
        const Change* entry = Entry(key);
        if (entry == nullptr) return SetChange(key, {TrackableDictionaryOperation::Add, TValue{}, newValue});
        switch (entry->Operation) {
            case TrackableDictionaryOperation::Add:
                throw InvalidOperationError("Add after add is impossbile.");
            case TrackableDictionaryOperation::Remove:
            case TrackableDictionaryOperation::Modify:
                return SetChange(key, {TrackableDictionaryOperation::Modify, entry->OldValue, newValue});
            default:
                return;
        }
    }

    void TrackRemove(const TKey& key, const TValue& oldValue) override {
        const Change* entry = Entry(key);
        if (entry == nullptr) return SetChange(key, {TrackableDictionaryOperation::Remove, oldValue, TValue{}});
        switch (entry->Operation) {
            case TrackableDictionaryOperation::Add:
                ChangeMap.Remove(key);
                return;
            case TrackableDictionaryOperation::Remove:
                throw InvalidOperationError("Remove after remove is impossbile.");
            case TrackableDictionaryOperation::Modify:
                return SetChange(key, {TrackableDictionaryOperation::Remove, entry->OldValue, TValue{}});
            default:
                return;
        }
    }

    void TrackModify(const TKey& key, const TValue& oldValue, const TValue& newValue) override {
        const Change* entry = Entry(key);
        if (entry == nullptr) return SetChange(key, {TrackableDictionaryOperation::Modify, oldValue, newValue});
        switch (entry->Operation) {
            case TrackableDictionaryOperation::Add:
                return SetChange(key, {TrackableDictionaryOperation::Add, entry->OldValue, newValue});
            case TrackableDictionaryOperation::Remove:
                throw InvalidOperationError("Modify after remove is impossible.");
            case TrackableDictionaryOperation::Modify:
                return SetChange(key, {TrackableDictionaryOperation::Modify, entry->OldValue, newValue});
            default:
                return;
        }
    }

    bool HasChange() const override { return ChangeMap.Count() > 0; }
    void Clear() override { ChangeMap.Clear(); }

    // Replays the change set. Add stores by index, or adds (failing on a present key) when
    // strict; Remove ignores an absent key. The first failure ends the walk, earlier entries stay.
    template <class D>
    requires ReplayableDictionary<D, TKey, TValue>
    void ApplyTo(D* dictionary, bool strict = false) const {
        if (dictionary == nullptr) throw ArgumentNullError("trackable");
        for (const auto& [key, change] : ChangeMap) {
            switch (change.Operation) {
                case TrackableDictionaryOperation::Add:
                    if (strict)
                        dictionary->Add(key, change.NewValue);
                    else
                        dictionary->Set(key, change.NewValue);
                    break;
                case TrackableDictionaryOperation::Remove:
                    dictionary->Remove(key);
                    break;
                case TrackableDictionaryOperation::Modify:
                    dictionary->Set(key, change.NewValue);
                    break;
                default:
                    break;
            }
        }
    }

    // Merges this change set into another by the other's merge rules.
    void ApplyTo(IDictionaryTracker<TKey, TValue>* tracker) const {
        if (tracker == nullptr) throw ArgumentNullError("tracker");
        for (const auto& [key, change] : ChangeMap) {
            switch (change.Operation) {
                case TrackableDictionaryOperation::Add:
                    tracker->TrackAdd(key, change.NewValue);
                    break;
                case TrackableDictionaryOperation::Remove:
                    tracker->TrackRemove(key, change.OldValue);
                    break;
                case TrackableDictionaryOperation::Modify:
                    tracker->TrackModify(key, change.OldValue, change.NewValue);
                    break;
                default:
                    break;
            }
        }
    }

    // Undoes the change set on a dictionary holding its result.
    template <class D>
    requires ReplayableDictionary<D, TKey, TValue>
    void RollbackTo(D* dictionary) const {
        if (dictionary == nullptr) throw ArgumentNullError("trackable");
        for (const auto& [key, change] : ChangeMap) {
            switch (change.Operation) {
                case TrackableDictionaryOperation::Add:
                    dictionary->Remove(key);
                    break;
                case TrackableDictionaryOperation::Remove:
                case TrackableDictionaryOperation::Modify:
                    dictionary->Set(key, change.OldValue);
                    break;
                default:
                    break;
            }
        }
    }

    // Records the inverse change set into another tracker.
    void RollbackTo(IDictionaryTracker<TKey, TValue>* tracker) const {
        if (tracker == nullptr) throw ArgumentNullError("tracker");
        for (const auto& [key, change] : ChangeMap) {
            switch (change.Operation) {
                case TrackableDictionaryOperation::Add:
                    tracker->TrackRemove(key, change.NewValue);
                    break;
                case TrackableDictionaryOperation::Remove:
                    tracker->TrackAdd(key, change.OldValue);
                    break;
                case TrackableDictionaryOperation::Modify:
                    tracker->TrackModify(key, change.NewValue, change.OldValue);
                    break;
                default:
                    break;
            }
        }
    }

    // "{ +3:10, -4:7, =5:1->2 }"; an empty change set gives "{  }".
    std::string ToString() const {
        std::string text = "{ ";
        bool first = true;
        for (const auto& [key, change] : ChangeMap) {
            if (!first) text += ", ";
            first = false;
            switch (change.Operation) {
                case TrackableDictionaryOperation::Add:
                    text += "+" + detail::TrackableText(key) + ":" + detail::TrackableText(change.NewValue);
                    break;
                case TrackableDictionaryOperation::Remove:
                    text += "-" + detail::TrackableText(key) + ":" + detail::TrackableText(change.OldValue);
                    break;
                case TrackableDictionaryOperation::Modify:
                    text += "=" + detail::TrackableText(key) + ":" + detail::TrackableText(change.OldValue) + "->" +
                            detail::TrackableText(change.NewValue);
                    break;
                default:
                    break;
            }
        }
        return text + " }";
    }

  private:
    // The key's entry; an entry of operation None counts as none.
    const Change* Entry(const TKey& key) const {
        const Change* change = ChangeMap.Find(key);
        return change != nullptr && change->Operation != TrackableDictionaryOperation::None ? change : nullptr;
    }

    void SetChange(const TKey& key, Change change) {
        const bool wasEmpty = ChangeMap.Count() == 0;
        ChangeMap.Set(key, std::move(change));
        if (wasEmpty && HasChangeSet) HasChangeSet(*this);
    }
};

}  // namespace qel
