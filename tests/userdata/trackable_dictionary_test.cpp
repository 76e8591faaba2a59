/*
 * Tests a dictionary that reports its edits to an attached tracker, and the tracker that folds
 * them into at most one change per key. The merge rules are first checked on the tracker alone, as
 * a table of start state and call, then through the dictionary's own operations. Further tests
 * replay a change set forwards and backwards onto dictionaries and other trackers, and check its
 * text form, its event and its errors. Enumeration order matters throughout: Entries and Pairs
 * list what the containers yield without sorting, so an expected list fixes the order as well as
 * the contents. The last tests cover plain reading, the untyped tracker interface and the lookup
 * of child objects.
 */
#include "userdata/trackable_dictionary.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "base/ordered_dictionary.h"
#include "userdata/trackable_dictionary_tracker.h"
#include "userdata/trackable_list.h"
#include "userdata/trackable_list_tracker.h"

namespace qel {
namespace {

using Op = TrackableDictionaryOperation;
using Tracker = TrackableDictionaryTracker<int, int>;
using Dictionary = TrackableDictionary<int, int>;

// One change as plain numbers, so that whole change maps can be compared at once. The side an
// operation does not use stays 0: the old value of an Add and the new value of a Remove.
struct Entry {
    int key;
    Op op;
    int oldValue;
    int newValue;
    friend bool operator==(const Entry&, const Entry&) = default;
};

// Lets a failed comparison print readable entries; the operation appears as its number.
std::ostream& operator<<(std::ostream& out, const Entry& e) {
    return out << "{" << e.key << " " << static_cast<int>(e.op) << " " << e.oldValue << " " << e.newValue << "}";
}

// Keeps the change map's own order, which is the order in which changes are later applied.
std::vector<Entry> Entries(const Tracker& tracker) {
    std::vector<Entry> entries;
    for (const auto& [key, change] : tracker.ChangeMap)
        entries.push_back({key, change.Operation, change.OldValue, change.NewValue});
    return entries;
}

std::vector<std::pair<int, int>> Pairs(const Dictionary& dictionary) {
    return {dictionary.begin(), dictionary.end()};
}

// A tracked dictionary holding `entries`, with an empty tracker attached afterwards.
struct Tracked {
    // The entries go in before the tracker is attached, so they count as the starting state and
    // not as changes. The tracker member already exists here, since its initializer runs before
    // this body.
    explicit Tracked(std::initializer_list<std::pair<int, int>> entries) {
        for (const auto& [key, value] : entries) dictionary.Add(key, value);
        dictionary.SetTracker(tracker);
    }
    Dictionary dictionary;
    std::shared_ptr<Tracker> tracker = std::make_shared<Tracker>();
};

// Tries each of the five start states of key 7 with each of the three calls, 15 cases in all. The
// rule to keep: the first old value and the last new value survive, so Modify 1 to 2 followed by
// Modify 5 to 20 gives Modify 1 to 20.
TEST(TrackableDictionaryTest, MergeTable) {
    const std::function<void(Tracker&)> start[] = {
        [](Tracker&) {},                             // none
        [](Tracker& t) { t.TrackAdd(7, 10); },       // Add
        [](Tracker& t) { t.TrackRemove(7, 1); },     // Remove
        [](Tracker& t) { t.TrackModify(7, 1, 2); },  // Modify
        [](Tracker& t) { t.ChangeMap.Add(7, {}); },  // an entry of None counts as none
    };
    // The old value passed here is 5 while the start states use 1, so the result shows which of
    // the two was kept.
    const std::function<void(Tracker&)> call[] = {
        [](Tracker& t) { t.TrackAdd(7, 20); },
        [](Tracker& t) { t.TrackRemove(7, 5); },
        [](Tracker& t) { t.TrackModify(7, 5, 20); },
    };
    // Compared letter for letter with the thrown texts, so a change of wording in the tracker has
    // to be made here too.
    const char* const addAfterAdd = "Add after add is impossbile.";
    const char* const removeAfterRemove = "Remove after remove is impossbile.";
    const char* const modifyAfterRemove = "Modify after remove is impossible.";
    const struct {
        // Indexes into the start and call arrays above; reordering those arrays changes the
        // meaning of the cases.
        int start;
        int call;
        std::optional<Entry> result;  // none: the key has no entry
        const char* error;            // the call fails and the entry stays as it started
    } cases[] = {
        {0, 0, Entry{7, Op::Add, 0, 20}, nullptr},
        {0, 1, Entry{7, Op::Remove, 5, 0}, nullptr},
        {0, 2, Entry{7, Op::Modify, 5, 20}, nullptr},
        {1, 0, Entry{7, Op::Add, 0, 10}, addAfterAdd},
        {1, 1, std::nullopt, nullptr},
        {1, 2, Entry{7, Op::Add, 0, 20}, nullptr},
        {2, 0, Entry{7, Op::Modify, 1, 20}, nullptr},
        {2, 1, Entry{7, Op::Remove, 1, 0}, removeAfterRemove},
        {2, 2, Entry{7, Op::Remove, 1, 0}, modifyAfterRemove},
        {3, 0, Entry{7, Op::Modify, 1, 20}, nullptr},
        {3, 1, Entry{7, Op::Remove, 1, 0}, nullptr},
        {3, 2, Entry{7, Op::Modify, 1, 20}, nullptr},
        {4, 0, Entry{7, Op::Add, 0, 20}, nullptr},
        {4, 1, Entry{7, Op::Remove, 5, 0}, nullptr},
        {4, 2, Entry{7, Op::Modify, 5, 20}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("start " + std::to_string(c.start) + ", call " + std::to_string(c.call));
        Tracker tracker;
        tracker.ChangeMap.Add(1, {Op::Modify, 3, 4});  // another key, which no call may touch
        start[c.start](tracker);
        // After a refused call the map is still compared below, which proves that the entry was
        // left alone: Add 10 followed by Add 20 throws and keeps 10.
        if (c.error != nullptr) {
            try {
                call[c.call](tracker);
                ADD_FAILURE() << "no error";
            } catch (const InvalidOperationError& error) {
                EXPECT_STREQ(error.what(), c.error);
            }
        } else {
            call[c.call](tracker);
        }
        // The complete map is expected, not only key 7. Without a result just the entry of key 1
        // may remain.
        std::vector<Entry> expected{{1, Op::Modify, 3, 4}};
        if (c.result) expected.push_back(*c.result);
        EXPECT_EQ(Entries(tracker), expected);
    }
}

TEST(TrackableDictionaryTest, DamagedOperationMakesEveryCallANoOp) {
    Tracker tracker;
    // 9 is none of the operations the merge handles, so the three calls neither throw nor touch
    // the entry.
    tracker.ChangeMap.Add(7, {static_cast<Op>(9), 1, 2});
    tracker.TrackAdd(7, 20);
    tracker.TrackRemove(7, 20);
    tracker.TrackModify(7, 20, 30);
    EXPECT_EQ(Entries(tracker), (std::vector<Entry>{{7, static_cast<Op>(9), 1, 2}}));
}

TEST(TrackableDictionaryTest, ContainerOperationsFoldIntoOneChangePerKey) {
    {
        SCOPED_TRACE("add then remove leaves nothing");
        Tracked t({});
        t.dictionary.Add(1, 10);
        EXPECT_TRUE(t.dictionary.Changed());
        EXPECT_TRUE(t.dictionary.Remove(1));
        EXPECT_FALSE(t.tracker->HasChange());
        EXPECT_FALSE(t.dictionary.Changed());
        // Opening and closing text each bring their own blank, so an empty change set shows two.
        EXPECT_EQ(t.tracker->ToString(), "{  }");
    }
    {
        SCOPED_TRACE("remove then add of an equal value is a modify");
        Tracked t({{1, 10}});
        t.dictionary.Remove(1);
        t.dictionary.Add(1, 10);
        // Values are not compared while merging. The key was removed and came back, so it stays a
        // change although 10 equals 10.
        EXPECT_EQ(Entries(*t.tracker), (std::vector<Entry>{{1, Op::Modify, 10, 10}}));
    }
    {
        SCOPED_TRACE("storing the value a key holds is a modify");
        Tracked t({{1, 10}});
        t.dictionary.Set(1, 10);
        // Set does not look whether the value differs, so storing the same value still marks the
        // dictionary as changed.
        EXPECT_EQ(Entries(*t.tracker), (std::vector<Entry>{{1, Op::Modify, 10, 10}}));
    }
    {
        SCOPED_TRACE("add then store stays an add");
        Tracked t({});
        t.dictionary.Add(1, 10);
        t.dictionary.Set(1, 11);
        EXPECT_EQ(Entries(*t.tracker), (std::vector<Entry>{{1, Op::Add, 0, 11}}));
        // The folded Add carries the final value, so a single insertion brings an empty target to
        // 11 without passing through 10.
        Dictionary target;
        t.tracker->ApplyTo(&target);
        EXPECT_EQ(Pairs(target), (std::vector<std::pair<int, int>>{{1, 11}}));
    }
    {
        SCOPED_TRACE("store, store, remove keeps the first old value");
        Tracked t({{1, 10}});
        t.dictionary.Set(1, 11);
        t.dictionary.Set(1, 12);
        t.dictionary.Remove(1);
        // The old value is 10, the one from before the first store, and not 12, the one actually
        // removed. A rollback needs it to restore the starting state.
        EXPECT_EQ(Entries(*t.tracker), (std::vector<Entry>{{1, Op::Remove, 10, 0}}));
    }
    {
        SCOPED_TRACE("clear");
        Tracked t({{2, 20}, {3, 30}});
        t.dictionary.Add(1, 10);
        t.dictionary.Set(2, 21);
        // Clear is recorded as a removal of each key. Key 1 was added under this tracker and so
        // vanishes, while key 2 goes back to its old value 20 and not to 21.
        t.dictionary.Clear();
        EXPECT_EQ(t.dictionary.Count(), 0);
        EXPECT_EQ(Entries(*t.tracker), (std::vector<Entry>{{2, Op::Remove, 20, 0}, {3, Op::Remove, 30, 0}}));
    }
    {
        SCOPED_TRACE("a removed pair must match the value");
        Tracked t({{1, 10}});
        // A refused removal returns false and must not reach the tracker, or a rollback would add
        // an entry that was never taken out.
        EXPECT_FALSE(t.dictionary.Remove({1, 11}));
        EXPECT_FALSE(t.dictionary.Remove(2));
        EXPECT_FALSE(t.tracker->HasChange());
        EXPECT_TRUE(t.dictionary.Remove({1, 10}));
        EXPECT_EQ(Entries(*t.tracker), (std::vector<Entry>{{1, Op::Remove, 10, 0}}));
    }
}

TEST(TrackableDictionaryTest, ChangesAreMadeBeforeTheTrackerIsTold) {
    Tracked t({{1, 10}});
    // The dictionary finds the duplicate itself and throws before the tracker hears of it, so no
    // change is recorded.
    EXPECT_THROW(t.dictionary.Add(1, 11), DuplicateKeyError);
    EXPECT_FALSE(t.tracker->HasChange());

    // A tracker that refuses the change leaves the data change in place.
    t.tracker->ChangeMap.Add(2, {Op::Add, 0, 5});
    t.dictionary.Add(3, 30);
    // Gives the tracker an Add of key 4 that the dictionary knows nothing about. The dictionary
    // then accepts the key, and the error comes from the tracker, as an add after an add.
    t.tracker->TrackAdd(4, 40);
    EXPECT_THROW(t.dictionary.Add(4, 40), InvalidOperationError);
    EXPECT_TRUE(t.dictionary.ContainsKey(4));
}

TEST(TrackableDictionaryTest, WithoutATrackerNothingIsRecorded) {
    Dictionary dictionary;
    dictionary.Add(1, 10);
    dictionary.Set(1, 11);
    dictionary.Clear();
    EXPECT_EQ(dictionary.Count(), 0);
    // Changed answers for the tracker, so without one it is false whatever was edited.
    EXPECT_FALSE(dictionary.Changed());
    EXPECT_EQ(dictionary.Tracker(), nullptr);
}

TEST(TrackableDictionaryTest, ApplyAndRollback) {
    // The state a change set started from, and the change set: add 4, remove 2, modify 3.
    const auto original = std::vector<std::pair<int, int>>{{1, 10}, {2, 20}, {3, 30}};
    Tracked t({{1, 10}, {2, 20}, {3, 30}});
    t.dictionary.Add(4, 40);
    t.dictionary.Remove(2);
    t.dictionary.Set(3, 31);

    Dictionary copy(OrderedDictionary<int, int>{{1, 10}, {2, 20}, {3, 30}});
    // Changes are applied in the order they were made, so even the enumeration order matches. With
    // 2 removed before 4 was added, 4 would take 2's place.
    t.tracker->ApplyTo(&copy);
    EXPECT_EQ(Pairs(copy), Pairs(t.dictionary));
    t.tracker->RollbackTo(&copy);
    // Checked key by key and not as a list, because a key that is added back may land in another
    // place.
    EXPECT_EQ(copy.Count(), 3);
    EXPECT_EQ(copy.At(1), 10);
    EXPECT_EQ(copy.At(2), 20);
    EXPECT_EQ(copy.At(3), 30);

    // Onto a plain dictionary too.
    OrderedDictionary<int, int> plain{{1, 10}, {2, 20}, {3, 30}};
    t.tracker->ApplyTo(&plain);
    EXPECT_FALSE(plain.ContainsKey(2));
    EXPECT_EQ(plain.At(4), 40);

    // Applied into a tracked target, the changes are recorded there.
    Tracked target({{1, 10}, {2, 20}, {3, 30}});
    t.tracker->ApplyTo(&target.dictionary);
    // The old values come out equal as well, because the target holds the same state the change
    // set started from.
    EXPECT_EQ(Entries(*target.tracker), Entries(*t.tracker));

    EXPECT_EQ(original.size(), 3u);
}

TEST(TrackableDictionaryTest, ApplyOfAnAddOverAPresentKey) {
    Tracker tracker;
    tracker.TrackAdd(1, 10);
    tracker.TrackAdd(2, 20);
    tracker.TrackAdd(3, 30);

    // Without the strict flag an Add over a present key overwrites it: 99 becomes 20.
    OrderedDictionary<int, int> lenient{{2, 99}};
    tracker.ApplyTo(&lenient);
    EXPECT_EQ(lenient.At(2), 20);

    // Strict: the walk stops at key 2; key 1 stays applied and key 3 is never reached.
    OrderedDictionary<int, int> strict{{2, 99}};
    EXPECT_THROW(tracker.ApplyTo(&strict, /*strict=*/true), DuplicateKeyError);
    EXPECT_EQ(strict.At(1), 10);
    EXPECT_EQ(strict.At(2), 99);
    EXPECT_FALSE(strict.ContainsKey(3));
    // Applying does not use up the change set, not even when it stops halfway. The target is not
    // restored, so a caller of the strict form has to deal with a partly changed target.
    EXPECT_TRUE(tracker.HasChange());
}

TEST(TrackableDictionaryTest, MergeAndInverseIntoAnotherTracker) {
    Tracker earlier;
    earlier.TrackAdd(1, 10);
    earlier.TrackModify(2, 20, 21);
    Tracker later;
    later.TrackModify(1, 10, 11);
    later.TrackRemove(2, 21);
    later.TrackAdd(3, 30);
    // Applying onto a tracker merges by the same rules as single calls. Key 1, added with 10 and
    // then modified to 11, stays an Add of 11; key 2, modified from 20 to 21 and then removed,
    // becomes a Remove with old value 20.
    later.ApplyTo(&earlier);
    EXPECT_EQ(Entries(earlier), (std::vector<Entry>{{1, Op::Add, 0, 11}, {2, Op::Remove, 20, 0}, {3, Op::Add, 0, 30}}));

    Tracker added;
    added.TrackAdd(5, 50);
    Tracker inverse;
    // Rolling back onto a tracker records the opposite change: the Add of 50 turns into a Remove
    // whose old value is 50.
    added.RollbackTo(&inverse);
    EXPECT_EQ(Entries(inverse), (std::vector<Entry>{{5, Op::Remove, 50, 0}}));
    Tracker same;
    same.TrackAdd(5, 50);
    // Here the opposite change meets the change itself, and a Remove after an Add leaves no entry.
    added.RollbackTo(&same);
    EXPECT_FALSE(same.HasChange());

    Tracker modified;
    modified.TrackModify(6, 1, 2);
    Tracker modifiedInverse;
    modified.RollbackTo(&modifiedInverse);
    // The opposite of a Modify swaps its two values, so 1 to 2 becomes 2 to 1.
    EXPECT_EQ(Entries(modifiedInverse), (std::vector<Entry>{{6, Op::Modify, 2, 1}}));
}

TEST(TrackableDictionaryTest, MissingTargetsFailBeforeAnythingChanges) {
    const struct {
        const char* name;
        // The cast in each call selects the overload, which a bare nullptr could not do.
        std::function<void(Tracker&)> call;
        const char* param;
    } cases[] = {
        {"apply to dictionary", [](Tracker& t) { t.ApplyTo(static_cast<Dictionary*>(nullptr)); }, "trackable"},
        {"rollback dictionary", [](Tracker& t) { t.RollbackTo(static_cast<Dictionary*>(nullptr)); }, "trackable"},
        {"apply to tracker", [](Tracker& t) { t.ApplyTo(static_cast<Tracker*>(nullptr)); }, "tracker"},
        {"rollback tracker", [](Tracker& t) { t.RollbackTo(static_cast<Tracker*>(nullptr)); }, "tracker"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tracker tracker;
        tracker.TrackAdd(1, 1);
        try {
            c.call(tracker);
            ADD_FAILURE() << "no error";
        } catch (const ArgumentNullError& error) {
            // The parameter name differs between the dictionary and tracker overloads, so it also
            // shows which one was reached.
            EXPECT_EQ(error.ParamName(), c.param);
        }
    }
}

TEST(TrackableDictionaryTest, TextForm) {
    Tracker tracker;
    tracker.TrackAdd(3, 10);
    tracker.TrackModify(5, 1, 2);
    tracker.TrackRemove(4, 7);
    tracker.ChangeMap.Add(9, {});
    // Changes print in the order they were recorded, not by key. The entry without an operation
    // adds no text but still gets its separator, hence the two blanks at the end.
    EXPECT_EQ(tracker.ToString(), "{ +3:10, =5:1->2, -4:7,  }");

    TrackableDictionaryTracker<uint8_t, uint64_t> bytes;
    bytes.TrackAdd(3, 0);
    // A byte key has to print as the number 3, not as the character with that code.
    EXPECT_EQ(bytes.ToString(), "{ +3:0 }");

    TrackableDictionaryTracker<int, std::shared_ptr<const std::string>> records;
    records.TrackAdd(1, nullptr);
    records.TrackAdd(2, std::make_shared<const std::string>("x"));
    // Records behind pointers print their content, and a null record prints as nothing after the
    // colon.
    EXPECT_EQ(records.ToString(), "{ +1:, +2:x }");
}

TEST(TrackableDictionaryTest, HasChangeSetIsRaisedOnEachStepFromEmpty) {
    Tracker tracker;
    int raised = 0;
    // Fires when the change map goes from empty to holding a change, not on every change.
    tracker.HasChangeSet = [&](ITracker& sender) {
        EXPECT_EQ(&sender, &tracker);
        ++raised;
    };
    tracker.TrackAdd(1, 1);
    tracker.TrackAdd(2, 2);
    // The second Add finds the map already filled, so the count stays at 1.
    EXPECT_EQ(raised, 1);
    tracker.TrackRemove(1, 1);  // deleted, not stored: no event
    // This empties the map. Becoming empty raises nothing, but it arms the event for the next
    // change.
    tracker.TrackRemove(2, 2);
    EXPECT_EQ(raised, 1);
    tracker.TrackAdd(3, 3);
    EXPECT_EQ(raised, 2);
    // Clear empties the map too, so the change after it raises the event a third time.
    tracker.Clear();
    tracker.TrackModify(4, 1, 2);
    EXPECT_EQ(raised, 3);
}

TEST(TrackableDictionaryTest, EnumerationOrderReusesTheLastFreedPlaceAndCopiesKeepIt) {
    Tracked t({{1, 1}, {2, 2}, {3, 3}, {4, 4}});
    // Both places become free, and the one freed last is filled first. Key 5 therefore takes the
    // place of 4, and that of 2 stays open.
    t.dictionary.Remove(2);
    t.dictionary.Remove(4);
    t.dictionary.Add(5, 5);  // takes 4's place
    EXPECT_EQ(Pairs(t.dictionary), (std::vector<std::pair<int, int>>{{1, 1}, {3, 3}, {5, 5}}));
    std::vector<int> changed;
    for (const int key : t.tracker->ChangeMap.Keys()) changed.push_back(key);
    // Removals are entries in the change map too, so nothing is freed there and 5 simply goes
    // last.
    EXPECT_EQ(changed, (std::vector<int>{2, 4, 5}));

    // A change deleted by the merge frees its place in the change map as well.
    Tracker tracker;
    tracker.TrackAdd(1, 1);
    tracker.TrackAdd(2, 2);
    tracker.TrackRemove(1, 1);
    tracker.TrackAdd(3, 3);
    // The removal cancels the Add of key 1 and frees the first place, which key 3 takes. It is
    // therefore listed, and would be applied, before key 2.
    EXPECT_EQ(Entries(tracker), (std::vector<Entry>{{3, Op::Add, 0, 3}, {2, Op::Add, 0, 2}}));

    // A copy is compact: its next key goes last, while the source fills 2's free place.
    const auto copy = t.dictionary.Clone();
    // A copy has the data but no tracker, so edits to it are not recorded in the source's change
    // set.
    EXPECT_EQ(copy->Tracker(), nullptr);
    EXPECT_FALSE(copy->Changed());
    copy->Add(6, 6);
    t.dictionary.Add(6, 6);
    EXPECT_EQ(Pairs(*copy), (std::vector<std::pair<int, int>>{{1, 1}, {3, 3}, {5, 5}, {6, 6}}));
    EXPECT_EQ(Pairs(t.dictionary), (std::vector<std::pair<int, int>>{{1, 1}, {6, 6}, {3, 3}, {5, 5}}));
}

TEST(TrackableDictionaryTest, ReadingOperations) {
    Dictionary dictionary(OrderedDictionary<int, int>{{1, 10}, {2, 20}});
    EXPECT_EQ(dictionary.At(2), 20);
    EXPECT_THROW(dictionary.At(3), KeyNotFoundError);
    // A missing key is an error for At but an ordinary empty answer for TryGetValue.
    EXPECT_EQ(dictionary.TryGetValue(3), std::nullopt);
    EXPECT_TRUE(dictionary.Contains({1, 10}));
    EXPECT_FALSE(dictionary.Contains({1, 11}));
    EXPECT_FALSE(dictionary.IsReadOnly());

    std::vector<std::pair<int, int>> array(3);
    // Two entries from index 1 just fill the three places, and the first stays as it was.
    dictionary.CopyTo(array, 1);
    EXPECT_EQ(array, (std::vector<std::pair<int, int>>{{0, 0}, {1, 10}, {2, 20}}));
    // From index 2 only one place is left for two entries. Index 4 lies outside the array
    // altogether, which is a different error.
    EXPECT_THROW(dictionary.CopyTo(array, 2), ArgumentError);
    EXPECT_THROW(dictionary.CopyTo(array, 4), ArgumentOutOfRangeError);
}

TEST(TrackableDictionaryTest, TrackerThroughTheInterfaceMustBeOfItsKind) {
    Dictionary dictionary;
    ITrackable& trackable = dictionary;
    const auto tracker = std::make_shared<Tracker>();
    trackable.SetAnyTracker(tracker);
    EXPECT_EQ(trackable.AnyTracker(), tracker);

    // Only the value type differs, long instead of int, and that is enough to be refused. The
    // tracker attached before stays in place.
    EXPECT_THROW(trackable.SetAnyTracker(std::make_shared<TrackableDictionaryTracker<int, long>>()), InvalidCastError);
    EXPECT_EQ(dictionary.Tracker(), tracker);
    // Null is accepted through the interface and detaches the tracker.
    trackable.SetAnyTracker(nullptr);
    EXPECT_EQ(dictionary.Tracker(), nullptr);
}

TEST(TrackableDictionaryTest, ChildTrackables) {
    using Inner = TrackableList<int>;
    TrackableDictionary<int, std::shared_ptr<Inner>> outer;
    const auto changed = std::make_shared<Inner>();
    // Only this list gets a tracker and an edit; the other has no tracker and so can never count
    // as changed.
    changed->SetTracker(std::make_shared<TrackableListTracker<int>>());
    changed->Add(1);
    const auto unchanged = std::make_shared<Inner>();
    outer.Add(1, unchanged);
    outer.Add(2, changed);
    outer.Add(3, nullptr);

    EXPECT_EQ(outer.GetChildTrackable(TrackableName{int64_t{2}}), changed);
    // A child can be named by number or by text. Text is parsed into the key type, so "1" finds
    // key 1.
    EXPECT_EQ(outer.GetChildTrackable(TrackableName{std::string("1")}), unchanged);
    // A key that holds null and a key that is absent give the same answer, so the result alone
    // cannot tell them apart.
    EXPECT_EQ(outer.GetChildTrackable(TrackableName{int64_t{3}}), nullptr);
    EXPECT_EQ(outer.GetChildTrackable(TrackableName{int64_t{4}}), nullptr);
    EXPECT_THROW(outer.GetChildTrackable(TrackableName{}), ArgumentNullError);
    EXPECT_THROW(outer.GetChildTrackable(TrackableName{std::string("x")}), FormatError);
    // 2 to the power of 40 does not fit an int key. It has to fail, since cutting it down to 32
    // bits would give key 0.
    EXPECT_THROW(outer.GetChildTrackable(TrackableName{int64_t{1} << 40}), OverflowError);

    const auto all = outer.GetChildTrackables(false);
    // The entry with the null value is listed as well, so users of the full list have to expect
    // null children.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].Name, TrackableName{int64_t{1}});
    const auto changedOnly = outer.GetChildTrackables(true);
    // With the flag set, the list without a tracker and the null entry drop out.
    ASSERT_EQ(changedOnly.size(), 1u);
    EXPECT_EQ(changedOnly[0].Name, TrackableName{int64_t{2}});
    EXPECT_EQ(changedOnly[0].Trackable, changed);

    // Values that are no tracked objects: no children, and a present key is a cast error.
    TrackableDictionary<uint8_t, uint64_t> plain;
    plain.Add(3, 0);
    EXPECT_TRUE(plain.GetChildTrackables(false).empty());
    // An absent key gives null even here, because there is no value whose type could be wrong.
    EXPECT_EQ(plain.GetChildTrackable(TrackableName{int64_t{4}}), nullptr);
    EXPECT_THROW(plain.GetChildTrackable(TrackableName{int64_t{3}}), InvalidCastError);
    // The first number past the range of a byte key, which ends at 255.
    EXPECT_THROW(plain.GetChildTrackable(TrackableName{int64_t{256}}), OverflowError);
}

}  // namespace
}  // namespace qel
