/*
 * Pins down the enumeration order of OrderedDictionary and OrderedSet, which is the order of their
 * internal slots and not strictly that of insertion. Removing an entry frees its slot, the next
 * new key takes the slot freed last, and keys are appended once no free slot is left. The tests
 * check that this order holds through growth, clearing, copying and moving, and that lookups,
 * removal during iteration and error texts behave as callers expect.
 */
#include "base/ordered_dictionary.h"

#include <gtest/gtest.h>

#include <iterator>
#include <ranges>
#include <string>
#include <vector>

#include "base/errors.h"

namespace qel {
namespace {

// Copies the keys in enumeration order, so that a test can compare the whole sequence at once.
template <class Dictionary>
std::vector<typename Dictionary::key_type> KeysOf(const Dictionary& dictionary) {
    std::vector<typename Dictionary::key_type> keys;
    for (const auto& key : dictionary.Keys()) keys.push_back(key);
    return keys;
}

template <class Set>
std::vector<typename Set::key_type> KeysOfSet(const Set& set) {
    return std::vector<typename Set::key_type>(set.begin(), set.end());
}

using Keys = std::vector<int>;

// Checked at compile time: the iterators must allow several passes, as forward algorithms need.
// The Keys() check uses a const dictionary, so the view has to work without write access.
static_assert(std::forward_iterator<OrderedDictionary<int, int>::iterator>);
static_assert(std::forward_iterator<OrderedDictionary<int, int>::const_iterator>);
static_assert(std::ranges::forward_range<decltype(std::declval<const OrderedDictionary<int, int>&>().Keys())>);
static_assert(std::forward_iterator<OrderedSet<int>::iterator>);

TEST(OrderedDictionaryTest, EnumeratesInSlotOrderReusingFreedSlotsLastFreedFirst) {
    OrderedDictionary<int, std::string> d;
    for (int key : {10, 20, 30, 40, 50}) d.Add(key, std::to_string(key));

    ASSERT_TRUE(d.Remove(20));
    d.Add(60, "60");  // takes the slot of 20
    EXPECT_EQ(KeysOf(d), (Keys{10, 60, 30, 40, 50}));

    // Frees slot 0 and then slot 3. The free slots act as a stack, so slot 3 is handed out first.
    ASSERT_TRUE(d.Remove(10));
    ASSERT_TRUE(d.Remove(40));
    d.Add(70, "70");  // slot of 40, freed last
    d.Add(80, "80");  // slot of 10
    d.Add(90, "90");  // no free slot left: appended
    EXPECT_EQ(KeysOf(d), (Keys{80, 60, 30, 70, 50, 90}));
    EXPECT_EQ(d.Count(), 6);
    EXPECT_EQ(d.At(70), "70");
    EXPECT_FALSE(d.ContainsKey(10));
}

TEST(OrderedDictionaryTest, ReplacingAValueKeepsItsPosition) {
    OrderedDictionary<std::string, int> d{{"a", 1}, {"b", 2}, {"c", 3}};
    // Set overwrites a in its slot, while the unknown key d gets a new slot at the end.
    d.Set("a", 10);
    d.Set("d", 4);
    std::vector<std::pair<std::string, int>> entries;
    for (const auto& [key, value] : d) entries.emplace_back(key, value);
    EXPECT_EQ(entries, (std::vector<std::pair<std::string, int>>{{"a", 10}, {"b", 2}, {"c", 3}, {"d", 4}}));

    // TryAdd reports an existing key by returning false and keeps the stored value, unlike Set.
    EXPECT_FALSE(d.TryAdd("b", 20));
    EXPECT_EQ(d.At("b"), 2);
    EXPECT_TRUE(d.TryAdd("e", 5));
    EXPECT_EQ(d.Count(), 5);
}

TEST(OrderedDictionaryTest, ClearResetsSlotsAndFreeList) {
    OrderedDictionary<int, int> d;
    for (int key = 0; key < 5; ++key) d.Add(key, key);
    // Leaves slots 3 and 1 free when Clear runs. If they stayed listed, 7 would go to slot 1 and 8
    // to slot 3.
    d.Remove(3);
    d.Remove(1);
    d.Clear();
    EXPECT_EQ(d.Count(), 0);
    EXPECT_EQ(d.begin(), d.end());
    for (int key : {7, 8, 9}) d.Add(key, key);  // a stale free list would place these in old slots
    EXPECT_EQ(KeysOf(d), (Keys{7, 8, 9}));
    // Slot reuse has to work again after Clear: 6 takes the slot of 8.
    d.Remove(8);
    d.Add(6, 6);
    EXPECT_EQ(KeysOf(d), (Keys{7, 6, 9}));
}

TEST(OrderedDictionaryTest, OrderSurvivesGrowthAndChurn) {
    // Enough keys to grow the buckets several times, removed and re-added in a pattern
    // whose expected order is computed by a plain model of the slot array.
    OrderedDictionary<int, int> d;
    // The model: one element per slot, empty once freed, with the freed positions kept as a stack
    // in the order of removal.
    std::vector<std::optional<int>> slots;
    std::vector<size_t> freed;
    auto add = [&](int key) {
        d.Add(key, key * 2);
        if (!freed.empty()) {
            slots[freed.back()] = key;
            freed.pop_back();
        } else {
            slots.push_back(key);
        }
    };
    // ASSERT_TRUE leaves just this lambda, not the test. The slot is recorded as freed after the
    // dictionary has removed the key, so both sides see the same order.
    auto remove = [&](int key) {
        ASSERT_TRUE(d.Remove(key));
        for (size_t i = 0; i < slots.size(); ++i)
            if (slots[i] == key) {
                slots[i].reset();
                freed.push_back(i);
            }
    };
    for (int key = 0; key < 1000; ++key) add(key * 1024);  // identical low bits: a weak hash would chain them
    for (int key = 0; key < 1000; key += 3) remove(key * 1024);
    // The 334 slots freed above are filled first, last freed first, and the other 166 keys are
    // appended.
    for (int key = 1000; key < 1500; ++key) add(key * 1024);
    // Some of these keys are multiples of 3 and already gone, such as 15. They are skipped, since
    // remove() insists on success.
    for (int key = 1; key < 1500; key += 7)
        if (d.ContainsKey(key * 1024)) remove(key * 1024);
    for (int key = 1500; key < 1700; ++key) add(key * 1024);

    Keys expected;
    for (const auto& slot : slots)
        if (slot) expected.push_back(*slot);
    EXPECT_EQ(KeysOf(d), expected);
    EXPECT_EQ(d.Count(), static_cast<int>(expected.size()));
    // Checks the lookup as well as the order, because growth has to keep each key tied to its own
    // value.
    for (int key : expected) ASSERT_EQ(d.At(key), key * 2);
}

TEST(OrderedDictionaryTest, ErrorsNameTheKey) {
    OrderedDictionary<std::string, int> d{{"gold", 1}};
    try {
        d.Add("gold", 2);
        FAIL();
    } catch (const DuplicateKeyError& e) {
        EXPECT_STREQ(e.what(), "An item with the same key has already been added. Key: gold");
    }
    // The rejected Add must not have replaced the stored value.
    EXPECT_EQ(d.At("gold"), 1);
    try {
        d.At("gems");
        FAIL();
    } catch (const KeyNotFoundError& e) {
        EXPECT_STREQ(e.what(), "The given key 'gems' was not present in the dictionary.");
    }

    // A key type with no text form, so the error message has to do without the key. It needs its
    // own hash, passed as the third template argument.
    struct Opaque {
        int id;
        bool operator==(const Opaque&) const = default;
    };
    struct OpaqueHash {
        size_t operator()(const Opaque& o) const { return static_cast<size_t>(o.id); }
    };
    OrderedDictionary<Opaque, int, OpaqueHash> opaque{{Opaque{1}, 1}};
    // The inner catch checks the message, then rethrows so that EXPECT_THROW still sees the type.
    EXPECT_THROW(
        {
            try {
                opaque.At(Opaque{2});
            } catch (const KeyNotFoundError& e) {
                EXPECT_STREQ(e.what(), "The given key was not present in the dictionary.");
                throw;
            }
        },
        KeyNotFoundError);
    EXPECT_THROW(opaque.Add(Opaque{1}, 2), DuplicateKeyError);
}

TEST(OrderedDictionaryTest, LookupsAndRemoval) {
    OrderedDictionary<int, std::string> d{{1, "one"}, {2, "two"}};
    // Find returns a pointer to the stored value, or null for an unknown key, so writing through
    // it changes the dictionary itself.
    ASSERT_NE(d.Find(1), nullptr);
    *d.Find(1) = "uno";
    EXPECT_EQ(d.TryGetValue(1), "uno");
    EXPECT_EQ(d.TryGetValue(3), std::nullopt);
    EXPECT_EQ(d.Find(3), nullptr);

    std::string removed = "untouched";
    // A failed removal leaves the output argument alone; a successful one fills it with the
    // removed value.
    EXPECT_FALSE(d.Remove(3, removed));
    EXPECT_EQ(removed, "untouched");
    EXPECT_TRUE(d.Remove(2, removed));
    EXPECT_EQ(removed, "two");
    EXPECT_FALSE(d.Remove(2));
    EXPECT_EQ(d.Count(), 1);
}

TEST(OrderedDictionaryTest, IterationCanChangeValuesAndRemoveEntries) {
    OrderedDictionary<int, int> d{{1, 1}, {2, 2}, {3, 3}, {4, 4}};
    for (auto& [key, value] : d) value *= 10;
    for (auto& value : d.Values()) value += 1;
    // Removing the current entry must not upset the iterator. The other entries keep their slots,
    // so ++ moves on to the next one in use. Keys 1 and 3 remain, with 1 * 10 + 1 = 11 and 3 * 10
    // + 1 = 31.
    for (auto it = d.begin(); it != d.end(); ++it)
        if (it->first % 2 == 0) d.Remove(it->first);
    std::vector<int> values(d.Values().begin(), d.Values().end());
    EXPECT_EQ(values, (std::vector<int>{11, 31}));
    EXPECT_EQ(d.Values().Count(), 2);
}

TEST(OrderedDictionaryTest, CopiesKeepTheOrderAndMovedFromIsEmpty) {
    OrderedDictionary<int, int> d{{1, 1}, {2, 2}, {3, 3}};
    d.Remove(2);
    OrderedDictionary<int, int> copy = d;
    // The middle slot is free in both dictionaries, but the copy alone fills it.
    copy.Add(4, 4);  // the copy's free list is its own
    EXPECT_EQ(KeysOf(copy), (Keys{1, 4, 3}));
    EXPECT_EQ(KeysOf(d), (Keys{1, 3}));

    OrderedDictionary<int, int> moved = std::move(d);
    EXPECT_EQ(d.Count(), 0);  // NOLINT(bugprone-use-after-move): the moved-from state is what is tested
    // The moved-from dictionary must be usable again from an empty state, without the old free
    // slot. That slot went to moved, where 7 lands between 1 and 3.
    d.Add(5, 5);
    d.Add(6, 6);
    EXPECT_EQ(KeysOf(d), (Keys{5, 6}));
    moved.Add(7, 7);
    EXPECT_EQ(KeysOf(moved), (Keys{1, 7, 3}));

    OrderedDictionary<std::string, int> named{{"a", 1}, {"b", 2}};
    named.Remove("a");
    OrderedDictionary<std::string, int> assigned{{"z", 9}};
    assigned = named;  // assignment replaces slots and free list together
    // The slot of a came over as free, so c takes it and is enumerated before b.
    assigned.Add("c", 3);
    EXPECT_EQ(assigned.Count(), 2);
    EXPECT_EQ(assigned.begin()->first, "c");
}

TEST(OrderedSetTest, FollowsTheSameSlotOrder) {
    OrderedSet<std::string> s{"a", "b", "c", "d"};
    EXPECT_FALSE(s.Add("b"));
    EXPECT_TRUE(s.Remove("b"));
    EXPECT_TRUE(s.Remove("d"));
    // A second removal must not free the slot again, or e and f would be given the same one.
    EXPECT_FALSE(s.Remove("d"));
    EXPECT_TRUE(s.Add("e"));  // slot of d
    EXPECT_TRUE(s.Add("f"));  // slot of b
    EXPECT_TRUE(s.Add("g"));
    EXPECT_EQ(KeysOfSet(s), (std::vector<std::string>{"a", "f", "c", "e", "g"}));
    EXPECT_TRUE(s.Contains("f"));
    EXPECT_FALSE(s.Contains("b"));
    s.Clear();
    s.Add("z");
    EXPECT_EQ(KeysOfSet(s), (std::vector<std::string>{"z"}));
    EXPECT_EQ(s.Count(), 1);
}

}  // namespace
}  // namespace qel
