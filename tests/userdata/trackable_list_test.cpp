/*
 * Mutates a string list and compares the change log its tracker gathered with a literal expected
 * log. Each change is flattened into an Entry so that whole logs can be compared and printed by
 * gtest. The seed items go in before the tracker is attached, which keeps them out of the log. The
 * last test turns to cloning, child lookup by index and the refusal of a tracker for another
 * element type.
 */
#include "userdata/trackable_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/errors.h"
#include "userdata/trackable_list_tracker.h"

namespace qel {
namespace {

using Op = TrackableListOperation;
using List = TrackableList<std::string>;
using Tracker = TrackableListTracker<std::string>;

struct Entry {
    Op op;
    int index;
    std::string oldValue;
    std::string newValue;
    friend bool operator==(const Entry&, const Entry&) = default;
};

// gtest finds this by argument-dependent lookup and uses it to print a mismatching log. The
// operation appears as its underlying number.
std::ostream& operator<<(std::ostream& out, const Entry& e) {
    return out << "{" << static_cast<int>(e.op) << " " << e.index << " " << e.oldValue << " " << e.newValue << "}";
}

std::vector<Entry> Entries(const Tracker& tracker) {
    std::vector<Entry> entries;
    for (const auto& change : tracker.ChangeList)
        entries.push_back({change.Operation, change.Index, change.OldValue, change.NewValue});
    return entries;
}

std::vector<std::string> Items(const List& list) {
    return {list.begin(), list.end()};
}

// Both members are initialized before the constructor body runs, so the tracker already exists
// when it is attached.
struct Tracked {
    explicit Tracked(std::initializer_list<std::string> items) {
        for (const auto& item : items) list.Add(item);
        list.SetTracker(tracker);
    }
    List list;
    std::shared_ptr<Tracker> tracker = std::make_shared<Tracker>();
};

TEST(TrackableListTest, InsertsRecordTheEndOperationsFirst) {
    Tracked t({});
    t.list.Add("a");
    t.list.Add("b");
    // An insert at 0 of a filled list is logged as PushFront with no position of its own; the next
    // one, at 1 of three items, is in the middle and keeps its index.
    t.list.Insert(0, "c");
    t.list.Insert(1, "d");
    EXPECT_EQ(Items(t.list), (std::vector<std::string>{"c", "d", "a", "b"}));
    EXPECT_EQ(Entries(*t.tracker), (std::vector<Entry>{{Op::PushBack, 0, "", "a"},
                                                       {Op::PushBack, 0, "", "b"},
                                                       {Op::PushFront, 0, "", "c"},
                                                       {Op::Insert, 1, "", "d"}}));
}

TEST(TrackableListTest, RemovalsTestTheLastPositionBeforeTheFirst) {
    Tracked t({"c", "d", "a", "b"});
    t.list.RemoveAt(3);
    t.list.RemoveAt(0);
    // The list is now d, a, so 1 is the last position and pops "a" from the back. That leaves "d"
    // as both first and last, and its removal at 0 is logged as PopBack.
    t.list.RemoveAt(1);
    t.list.RemoveAt(0);
    EXPECT_EQ(t.list.Count(), 0);
    EXPECT_EQ(Entries(*t.tracker), (std::vector<Entry>{{Op::PopBack, 0, "b", ""},
                                                       {Op::PopFront, 0, "c", ""},
                                                       {Op::PopBack, 0, "a", ""},
                                                       {Op::PopBack, 0, "d", ""}}));

    Tracked middle({"a", "b", "c"});
    EXPECT_TRUE(middle.list.Remove("b"));
    EXPECT_FALSE(middle.list.Remove("x"));
    EXPECT_EQ(Entries(*middle.tracker), (std::vector<Entry>{{Op::Remove, 1, "b", ""}}));
}

TEST(TrackableListTest, StoreAndClear) {
    Tracked t({"a", "b", "c"});
    // Storing an equal value is still logged, as b to b: unlike the record setters, the list does
    // not compare.
    t.list.Set(1, "b");
    // Clear unwinds from the back with one PopBack per item, so each old value stays in the log.
    t.list.Clear();
    EXPECT_EQ(Entries(*t.tracker), (std::vector<Entry>{{Op::Modify, 1, "b", "b"},
                                                       {Op::PopBack, 0, "c", ""},
                                                       {Op::PopBack, 0, "b", ""},
                                                       {Op::PopBack, 0, "a", ""}}));
}

TEST(TrackableListTest, PositionsOutOfRangeFailBeforeAnythingIsRecorded) {
    Tracked t({"a"});
    EXPECT_THROW(t.list.Insert(2, "x"), ArgumentOutOfRangeError);
    EXPECT_THROW(t.list.Insert(-1, "x"), ArgumentOutOfRangeError);
    EXPECT_THROW(t.list.RemoveAt(1), ArgumentOutOfRangeError);
    EXPECT_THROW(t.list.Set(1, "x"), ArgumentOutOfRangeError);
    EXPECT_THROW(t.list.At(1), ArgumentOutOfRangeError);
    EXPECT_FALSE(t.tracker->HasChange());
    EXPECT_EQ(Items(t.list), (std::vector<std::string>{"a"}));
}

TEST(TrackableListTest, HasChangeSetOnTheFirstChangeAfterEachClear) {
    Tracked t({});
    int raised = 0;
    t.tracker->HasChangeSet = [&](ITracker&) { ++raised; };
    t.list.Add("a");
    t.list.Add("b");
    // The callback fires when the log goes from empty to non-empty, so the second Add is silent
    // until a Clear arms it again.
    EXPECT_EQ(raised, 1);
    t.tracker->Clear();
    t.list.RemoveAt(0);
    EXPECT_EQ(raised, 2);
}

TEST(TrackableListTest, CloneChildrenAndTrackerKinds) {
    Tracked t({"a", "b"});
    t.list.Add("c");
    const auto clone = t.list.Clone();
    EXPECT_EQ(Items(*clone), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(clone->Tracker(), nullptr);
    EXPECT_FALSE(clone->Changed());
    EXPECT_TRUE(t.list.Changed());
    EXPECT_EQ(t.list.IndexOf("b"), 1);
    EXPECT_TRUE(t.list.GetChildTrackables(false).empty());
    EXPECT_EQ(t.list.GetChildTrackable(TrackableName{int64_t{5}}), nullptr);
    // Index 5 is past the end and gives null, but index 0 reaches a string, which cannot be a
    // trackable, and throws.
    EXPECT_THROW(t.list.GetChildTrackable(TrackableName{int64_t{0}}), InvalidCastError);

    ITrackable& trackable = t.list;
    // The setter on the base interface takes any tracker, so the element type is checked at run
    // time, and a refusal leaves the attached tracker in place.
    EXPECT_THROW(trackable.SetAnyTracker(std::make_shared<TrackableListTracker<int>>()), InvalidCastError);
    EXPECT_EQ(t.list.Tracker(), t.tracker);

    TrackableList<std::shared_ptr<List>> nested;
    nested.Add(t.list.Clone());
    nested.Add(nullptr);
    EXPECT_NE(nested.GetChildTrackable(TrackableName{std::string("0")}), nullptr);
    EXPECT_EQ(nested.GetChildTrackable(TrackableName{int64_t{1}}), nullptr);
    // The null item counts as a child here. The changed-only query drops it, and also the clone,
    // which has no tracker.
    EXPECT_EQ(nested.GetChildTrackables(false).size(), 2u);
    EXPECT_TRUE(nested.GetChildTrackables(true).empty());
}

}  // namespace
}  // namespace qel
