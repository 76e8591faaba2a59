#pragma once

// A hash map and a hash set that enumerate in the managed runtime's order, which
// game logic observes: entries live in a slot array in insertion order; removing
// one frees its slot onto a free list, and the next insertion takes the most
// recently freed slot; replacing a value keeps the slot; Clear starts over.
//
// Iterators (and references to entries) are invalidated by any insertion. Removing
// an entry leaves iterators to the other entries valid, so removing while
// enumerating is allowed, as the runtime allows it.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/errors.h"

namespace qel {

namespace detail {

// The key as the runtime would print it in an error text, when there is an obvious text.
template <class K>
std::optional<std::string> KeyText(const K& key) {
    if constexpr (std::is_same_v<K, bool>) {
        return std::string(key ? "True" : "False");
    } else if constexpr (std::is_convertible_v<const K&, std::string_view>) {
        return std::string(std::string_view(key));
    } else if constexpr (std::is_same_v<K, char>) {
        return std::string(1, key);
    } else if constexpr (std::is_integral_v<K>) {
        return std::to_string(key);
    } else if constexpr (requires {
                             { ToString(key) } -> std::convertible_to<std::string>;
                         }) {
        return std::string(ToString(key));
    } else {
        return std::nullopt;
    }
}

// Slots in insertion order with a LIFO free list, and buckets of chained slot
// indices for O(1) average lookup. Item is what a slot holds; KeyOf extracts its key.
template <class Key, class Item, class KeyOf, class Hash, class Eq>
class SlotTable {
  public:
    SlotTable() = default;
    SlotTable(const Hash& hash, const Eq& eq) : _hash(hash), _eq(eq) {}
    SlotTable(const SlotTable&) = default;
    // Copy and swap: the items hold const keys, so they cannot be assigned in place.
    SlotTable& operator=(const SlotTable& other) {
        if (this != &other) {
            SlotTable copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    // A moved-from table is empty and usable; a kept free list would point past its slots.
    SlotTable(SlotTable&& other) noexcept
        : _slots(std::move(other._slots)),
          _buckets(std::move(other._buckets)),
          _shift(std::exchange(other._shift, 64)),
          _freeList(std::exchange(other._freeList, -1)),
          _freeCount(std::exchange(other._freeCount, 0)),
          _hash(std::move(other._hash)),
          _eq(std::move(other._eq)) {
        other._slots.clear();
        other._buckets.clear();
    }
    SlotTable& operator=(SlotTable&& other) noexcept {
        if (this != &other) {
            _slots = std::move(other._slots);
            _buckets = std::move(other._buckets);
            _shift = std::exchange(other._shift, 64);
            _freeList = std::exchange(other._freeList, -1);
            _freeCount = std::exchange(other._freeCount, 0);
            _hash = std::move(other._hash);
            _eq = std::move(other._eq);
            other._slots.clear();
            other._buckets.clear();
        }
        return *this;
    }

    int Count() const { return static_cast<int>(_slots.size()) - _freeCount; }
    size_t SlotCount() const { return _slots.size(); }
    bool Occupied(size_t index) const { return _slots[index].item.has_value(); }
    Item& ItemAt(size_t index) { return *_slots[index].item; }
    const Item& ItemAt(size_t index) const { return *_slots[index].item; }

    // First occupied slot at or after index, or SlotCount().
    size_t Skip(size_t index) const {
        while (index < _slots.size() && !_slots[index].item) ++index;
        return index;
    }

    int IndexOf(const Key& key) const {
        if (_buckets.empty()) return -1;
        const size_t hash = _hash(key);
        for (int i = _buckets[BucketOf(hash)] - 1; i >= 0; i = _slots[i].next) {
            const Slot& slot = _slots[i];
            if (slot.hash == hash && _eq(KeyOf{}(*slot.item), key)) return i;
        }
        return -1;
    }

    // Stores a new item whose key the caller knows to be absent; returns its slot.
    template <class... Args>
    int Emplace(Args&&... args) {
        if (_freeList < 0 && _slots.size() >= _buckets.size()) Grow();
        int index;
        if (_freeList >= 0) {
            index = _freeList;
            Slot& slot = _slots[index];
            slot.item.emplace(std::forward<Args>(args)...);
            _freeList = slot.next;
            --_freeCount;
        } else {
            index = static_cast<int>(_slots.size());
            _slots.emplace_back();
            try {
                _slots.back().item.emplace(std::forward<Args>(args)...);
            } catch (...) {
                _slots.pop_back();
                throw;
            }
        }
        Slot& slot = _slots[index];
        slot.hash = _hash(KeyOf{}(*slot.item));
        int& head = _buckets[BucketOf(slot.hash)];
        slot.next = head - 1;
        head = index + 1;
        return index;
    }

    // Frees the key's slot onto the free list.
    bool Erase(const Key& key) {
        if (_buckets.empty()) return false;
        const size_t hash = _hash(key);
        int previous = -1;
        for (int i = _buckets[BucketOf(hash)] - 1; i >= 0; previous = i, i = _slots[i].next) {
            Slot& slot = _slots[i];
            if (slot.hash != hash || !_eq(KeyOf{}(*slot.item), key)) continue;
            if (previous < 0)
                _buckets[BucketOf(hash)] = slot.next + 1;
            else
                _slots[previous].next = slot.next;
            slot.item.reset();
            slot.next = _freeList;
            _freeList = i;
            ++_freeCount;
            return true;
        }
        return false;
    }

    void Clear() {
        _slots.clear();
        _buckets.assign(_buckets.size(), 0);
        _freeList = -1;
        _freeCount = 0;
    }

  private:
    struct Slot {
        std::optional<Item> item;
        size_t hash = 0;
        int next = -1;  // the next slot of the bucket chain, or of the free list once freed
    };

    // Fibonacci hashing spreads identity hashes (small integers) over the buckets.
    size_t BucketOf(size_t hash) const {
        return static_cast<size_t>((static_cast<uint64_t>(hash) * 0x9E3779B97F4A7C15ull) >> _shift);
    }

    void Grow() {
        const size_t size = _buckets.empty() ? 4 : _buckets.size() * 2;
        std::vector<int> buckets(size, 0);
        _buckets.swap(buckets);
        _shift = 64;
        for (size_t n = size; n > 1; n >>= 1) --_shift;
        _slots.reserve(size);
        for (size_t i = 0; i < _slots.size(); ++i) {
            Slot& slot = _slots[i];
            if (!slot.item) continue;
            int& head = _buckets[BucketOf(slot.hash)];
            slot.next = head - 1;
            head = static_cast<int>(i) + 1;
        }
    }

    std::vector<Slot> _slots;
    std::vector<int> _buckets;  // slot index + 1 of each chain's head, 0 for an empty bucket
    int _shift = 64;
    int _freeList = -1;
    int _freeCount = 0;
    [[no_unique_address]] Hash _hash;
    [[no_unique_address]] Eq _eq;
};

// A forward iterator over the occupied slots of a table, in slot order.
template <class Table, class Item>
class SlotIterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::remove_const_t<Item>;
    using difference_type = std::ptrdiff_t;
    using pointer = Item*;
    using reference = Item&;

    SlotIterator() = default;
    SlotIterator(Table* table, size_t index) : _table(table), _index(table->Skip(index)) {}
    template <class OtherTable, class OtherItem>
    requires std::is_convertible_v<OtherTable*, Table*> SlotIterator(const SlotIterator<OtherTable, OtherItem>& other)
        : _table(other._table), _index(other._index) {}

    reference operator*() const { return _table->ItemAt(_index); }
    pointer operator->() const { return &_table->ItemAt(_index); }
    SlotIterator& operator++() {
        _index = _table->Skip(_index + 1);
        return *this;
    }
    SlotIterator operator++(int) {
        SlotIterator copy = *this;
        ++*this;
        return copy;
    }
    friend bool operator==(const SlotIterator& a, const SlotIterator& b) { return a._index == b._index; }

  private:
    template <class, class>
    friend class SlotIterator;
    Table* _table = nullptr;
    size_t _index = 0;
};

// Projects each item of an iterator onto one of its members (a pair's key or value).
template <class Base, auto Member>
class MemberIterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using reference = decltype(((*std::declval<Base>()).*Member));
    using value_type = std::remove_cvref_t<reference>;
    using difference_type = std::ptrdiff_t;
    using pointer = std::remove_reference_t<reference>*;

    MemberIterator() = default;
    explicit MemberIterator(Base base) : _base(base) {}

    reference operator*() const { return (*_base).*Member; }
    pointer operator->() const { return &((*_base).*Member); }
    MemberIterator& operator++() {
        ++_base;
        return *this;
    }
    MemberIterator operator++(int) {
        MemberIterator copy = *this;
        ++_base;
        return copy;
    }
    friend bool operator==(const MemberIterator& a, const MemberIterator& b) { return a._base == b._base; }

  private:
    Base _base;
};

template <class Iterator>
class IteratorRange {
  public:
    IteratorRange(Iterator begin, Iterator end, int count) : _begin(begin), _end(end), _count(count) {}
    Iterator begin() const { return _begin; }
    Iterator end() const { return _end; }
    int Count() const { return _count; }

  private:
    Iterator _begin;
    Iterator _end;
    int _count;
};

struct PairKey {
    template <class Pair>
    const auto& operator()(const Pair& pair) const {
        return pair.first;
    }
};

struct Identity {
    template <class T>
    const T& operator()(const T& value) const {
        return value;
    }
};

}  // namespace detail

template <class K, class V, class Hash = std::hash<K>, class Eq = std::equal_to<K>>
class OrderedDictionary {
  public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<const K, V>;

  private:
    using Table = detail::SlotTable<K, value_type, detail::PairKey, Hash, Eq>;

  public:
    using iterator = detail::SlotIterator<Table, value_type>;
    using const_iterator = detail::SlotIterator<const Table, const value_type>;
    using KeyIterator = detail::MemberIterator<const_iterator, &value_type::first>;
    using ValueIterator = detail::MemberIterator<iterator, &value_type::second>;
    using ConstValueIterator = detail::MemberIterator<const_iterator, &value_type::second>;

    OrderedDictionary() = default;
    explicit OrderedDictionary(const Hash& hash, const Eq& eq = Eq()) : _table(hash, eq) {}
    // Adds in list order; a repeated key raises DuplicateKeyError, as a collection initializer does.
    OrderedDictionary(std::initializer_list<std::pair<K, V>> entries) {
        for (const auto& entry : entries) Add(entry.first, entry.second);
    }

    int Count() const { return _table.Count(); }
    bool Empty() const { return Count() == 0; }

    // DuplicateKeyError when the key is present.
    void Add(K key, V value) {
        if (_table.IndexOf(key) >= 0) ThrowDuplicate(key);
        _table.Emplace(std::move(key), std::move(value));
    }

    // False, changing nothing, when the key is present.
    bool TryAdd(K key, V value) {
        if (_table.IndexOf(key) >= 0) return false;
        _table.Emplace(std::move(key), std::move(value));
        return true;
    }

    // Inserts, or replaces the value in place (the entry keeps its position).
    void Set(K key, V value) {
        if (const int index = _table.IndexOf(key); index >= 0)
            _table.ItemAt(index).second = std::move(value);
        else
            _table.Emplace(std::move(key), std::move(value));
    }

    // KeyNotFoundError when the key is absent.
    V& At(const K& key) {
        if (V* value = Find(key)) return *value;
        ThrowNotFound(key);
    }
    const V& At(const K& key) const {
        if (const V* value = Find(key)) return *value;
        ThrowNotFound(key);
    }

    V* Find(const K& key) {
        const int index = _table.IndexOf(key);
        return index >= 0 ? &_table.ItemAt(index).second : nullptr;
    }
    const V* Find(const K& key) const {
        const int index = _table.IndexOf(key);
        return index >= 0 ? &_table.ItemAt(index).second : nullptr;
    }

    std::optional<V> TryGetValue(const K& key) const {
        if (const V* value = Find(key)) return *value;
        return std::nullopt;
    }

    bool ContainsKey(const K& key) const { return _table.IndexOf(key) >= 0; }

    bool Remove(const K& key) { return _table.Erase(key); }
    // The removed value is moved into `value`; `value` is untouched when the key is absent.
    bool Remove(const K& key, V& value) {
        const int index = _table.IndexOf(key);
        if (index < 0) return false;
        value = std::move(_table.ItemAt(index).second);
        return _table.Erase(key);
    }

    void Clear() { _table.Clear(); }

    iterator begin() { return iterator(&_table, 0); }
    iterator end() { return iterator(&_table, _table.SlotCount()); }
    const_iterator begin() const { return const_iterator(&_table, 0); }
    const_iterator end() const { return const_iterator(&_table, _table.SlotCount()); }

    detail::IteratorRange<KeyIterator> Keys() const { return {KeyIterator(begin()), KeyIterator(end()), Count()}; }
    detail::IteratorRange<ValueIterator> Values() { return {ValueIterator(begin()), ValueIterator(end()), Count()}; }
    detail::IteratorRange<ConstValueIterator> Values() const {
        return {ConstValueIterator(begin()), ConstValueIterator(end()), Count()};
    }

  private:
    [[noreturn]] static void ThrowDuplicate(const K& key) {
        std::string message = "An item with the same key has already been added.";
        if (auto text = detail::KeyText(key)) message += " Key: " + *text;
        throw DuplicateKeyError(message);
    }

    [[noreturn]] static void ThrowNotFound(const K& key) {
        if (auto text = detail::KeyText(key))
            throw KeyNotFoundError("The given key '" + *text + "' was not present in the dictionary.");
        throw KeyNotFoundError("The given key was not present in the dictionary.");
    }

    Table _table;
};

// The set counterpart, with the same slot order.
template <class K, class Hash = std::hash<K>, class Eq = std::equal_to<K>>
class OrderedSet {
    using Table = detail::SlotTable<K, K, detail::Identity, Hash, Eq>;

  public:
    using key_type = K;
    using value_type = K;
    using iterator = detail::SlotIterator<const Table, const K>;
    using const_iterator = iterator;

    OrderedSet() = default;
    explicit OrderedSet(const Hash& hash, const Eq& eq = Eq()) : _table(hash, eq) {}
    // Adds in list order; repeats are skipped.
    OrderedSet(std::initializer_list<K> keys) {
        for (const auto& key : keys) Add(key);
    }

    int Count() const { return _table.Count(); }
    bool Empty() const { return Count() == 0; }

    // False, changing nothing, when the key is present.
    bool Add(K key) {
        if (_table.IndexOf(key) >= 0) return false;
        _table.Emplace(std::move(key));
        return true;
    }
    bool Contains(const K& key) const { return _table.IndexOf(key) >= 0; }
    bool Remove(const K& key) { return _table.Erase(key); }
    void Clear() { _table.Clear(); }

    iterator begin() const { return iterator(&_table, 0); }
    iterator end() const { return iterator(&_table, _table.SlotCount()); }

  private:
    Table _table;
};

}  // namespace qel
