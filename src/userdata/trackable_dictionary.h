#pragma once

// A dictionary that reports every change to its attached tracker: the data changes first, then
// the tracker is told. Without a tracker nothing is recorded. Entries enumerate in the order of
// base/ordered_dictionary.h, which the account's bytes depend on; copies insert in the source's
// enumeration order, so a copy enumerates like its source.
//
// Records held as values are shared, immutable objects (std::shared_ptr<const T>): to change
// one, clone it, change the clone and store it back, so each change is one tracked Modify.
// There is deliberately no mutable access to a stored value.

#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "base/ordered_dictionary.h"
#include "userdata/detail/trackable_child.h"
#include "userdata/i_trackable.h"
#include "userdata/i_tracker.h"
#include "userdata/trackable_dictionary_tracker.h"
#include "userdata/trackable_type_registry.h"
#include "userdata/tracker_holder.h"

namespace qel {

template <class TKey, class TValue>
class TrackableDictionary final
    : public TrackerHolder<ITrackable, IDictionaryTracker<TKey, TValue>, TrackableDictionary<TKey, TValue>> {
    using Entries = OrderedDictionary<TKey, TValue>;

  public:
    static constexpr const char* kTrackerKindMismatch =
        "TrackableDictionary: the tracker is no IDictionaryTracker of its key and value";
    using value_type = typename Entries::value_type;
    using const_iterator = typename Entries::const_iterator;

    TrackableDictionary() { (void)kRegistered; }
    // The entries only: neither constructor copies or creates a tracker.
    TrackableDictionary(const TrackableDictionary& other) : TrackableDictionary() { CopyFrom(other._entries); }
    explicit TrackableDictionary(const Entries& entries) : TrackableDictionary() { CopyFrom(entries); }
    TrackableDictionary& operator=(const TrackableDictionary&) = delete;

    // Same keys, the same value objects, no tracker.
    std::shared_ptr<TrackableDictionary> Clone() const { return std::make_shared<TrackableDictionary>(*this); }
    std::shared_ptr<ITrackable> CloneTrackable() const override { return Clone(); }

    // --- reading ---
    int Count() const { return _entries.Count(); }
    bool IsReadOnly() const { return false; }
    bool ContainsKey(const TKey& key) const { return _entries.ContainsKey(key); }
    const TValue* Find(const TKey& key) const { return _entries.Find(key); }
    std::optional<TValue> TryGetValue(const TKey& key) const { return _entries.TryGetValue(key); }
    // The indexed read: KeyNotFoundError for an absent key.
    const TValue& At(const TKey& key) const { return _entries.At(key); }
    // The key is present with an equal value.
    bool Contains(const std::pair<TKey, TValue>& pair) const {
        const TValue* value = _entries.Find(pair.first);
        return value != nullptr && *value == pair.second;
    }
    // Pairs in enumeration order from array[index] on.
    void CopyTo(std::span<std::pair<TKey, TValue>> array, int index) const {
        if (index < 0 || static_cast<size_t>(index) > array.size()) throw ArgumentOutOfRangeError("index");
        if (array.size() - static_cast<size_t>(index) < static_cast<size_t>(Count()))
            throw ArgumentError(
                "Destination array is not long enough to copy all the items in the collection. Check array index "
                "and length.");
        for (const auto& [key, value] : _entries) array[static_cast<size_t>(index++)] = {key, value};
    }
    auto Keys() const { return _entries.Keys(); }
    auto Values() const { return _entries.Values(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }
    // The entries as a plain dictionary, for code that only reads.
    const Entries& Items() const { return _entries; }

    // --- changing ---
    // DuplicateKeyError for a present key; nothing is recorded then.
    void Add(const TKey& key, const TValue& value) {
        _entries.Add(key, value);
        if (auto* tracker = this->Attached()) tracker->TrackAdd(key, value);
    }
    void Add(const std::pair<TKey, TValue>& pair) { Add(pair.first, pair.second); }
    // The value moves in when no tracker needs a copy of it (reading a snapshot adds every entry).
    void Add(const TKey& key, TValue&& value) {
        if (this->Attached() != nullptr) {
            Add(key, std::as_const(value));
        } else {
            _entries.Add(key, std::move(value));
        }
    }

    // The indexed store: a Modify for a present key (also when the value is equal), else an Add.
    void Set(const TKey& key, const TValue& value) {
        if (TValue* current = FindMutable(key)) {
            TValue previous = std::exchange(*current, value);
            if (auto* tracker = this->Attached()) tracker->TrackModify(key, previous, value);
        } else {
            _entries.Add(key, value);
            if (auto* tracker = this->Attached()) tracker->TrackAdd(key, value);
        }
    }

    bool Remove(const TKey& key) {
        TValue removed{};
        if (!_entries.Remove(key, removed)) return false;
        if (auto* tracker = this->Attached()) tracker->TrackRemove(key, removed);
        return true;
    }

    // Removes only when the key holds an equal value.
    bool Remove(const std::pair<TKey, TValue>& pair) {
        if (!Contains(pair)) return false;
        _entries.Remove(pair.first);
        if (auto* tracker = this->Attached()) tracker->TrackRemove(pair.first, pair.second);
        return true;
    }

    // Records a Remove of every entry, in enumeration order, before emptying.
    void Clear() {
        if (auto* tracker = this->Attached())
            for (const auto& [key, value] : _entries) tracker->TrackRemove(key, value);
        _entries.Clear();
    }

    // --- children ---
    // Null for an absent key or a null value; InvalidCastError when values are no tracked objects.
    std::shared_ptr<ITrackable> GetChildTrackable(const TrackableName& name) const override {
        const TValue* value = _entries.Find(detail::ChildKey<TKey>(name));
        if (value == nullptr) return nullptr;
        if constexpr (detail::IsTrackedValue<TValue>::value) {
            return *value;
        } else {
            return detail::AsTrackable(*value);
        }
    }

    // Empty unless the values are tracked objects.
    std::vector<TrackableChild> GetChildTrackables(bool changedOnly) const override {
        std::vector<TrackableChild> children;
        if constexpr (detail::IsTrackedValue<TValue>::value) {
            for (const auto& [key, value] : _entries) {
                if (value == nullptr) {
                    if (!changedOnly) children.push_back({detail::ChildName(key), nullptr});
                    continue;
                }
                if (changedOnly && !value->Changed()) continue;
                children.push_back({detail::ChildName(key), value});
            }
        }
        return children;
    }

  private:
    static bool Register() {
        TrackableTypeRegistry::RegisterGenericContainer<TrackableDictionary,
                                                        TrackableDictionaryTracker<TKey, TValue>>();
        return true;
    }
    static inline const bool kRegistered = Register();

    void CopyFrom(const Entries& source) {
        for (const auto& [key, value] : source) _entries.Add(key, value);
    }

    TValue* FindMutable(const TKey& key) { return _entries.Find(key); }

    Entries _entries;
};

}  // namespace qel
