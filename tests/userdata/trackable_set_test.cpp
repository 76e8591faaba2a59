/*
 * Checks the net change per element that a set's tracker keeps, and the order in which the set
 * enumerates. An add and a remove of the same element cancel, so the change map describes the
 * difference from the starting contents, not a history. The merge rules are also driven on a bare
 * tracker, to reach sequences that the set itself filters out.
 */
#include "userdata/trackable_set.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "userdata/trackable_set_tracker.h"

namespace qel {
namespace {

using Op = TrackableSetOperation;
using Set = TrackableSet<int>;
using Tracker = TrackableSetTracker<int>;

std::vector<std::pair<int, Op>> Entries(const Tracker& tracker) {
    return {tracker.ChangeMap.begin(), tracker.ChangeMap.end()};
}
std::vector<int> Elements(const Set& set) {
    return {set.begin(), set.end()};
}

// Seeds the set before attaching the tracker, so the given elements count as the starting state.
struct Tracked {
    explicit Tracked(std::initializer_list<int> elements) {
        for (const int element : elements) set.Add(element);
        set.SetTracker(tracker);
    }
    Set set;
    std::shared_ptr<Tracker> tracker = std::make_shared<Tracker>();
};

TEST(TrackableSetTest, AddAndRemoveCancelOut) {
    Tracked t({1});
    t.set.Add(2);
    t.set.Remove(2);
    t.set.Remove(1);
    t.set.Add(1);
    EXPECT_FALSE(t.tracker->HasChange());

    EXPECT_FALSE(t.set.Add(1));  // already present: nothing recorded
    EXPECT_FALSE(t.set.Remove(9));
    EXPECT_FALSE(t.tracker->HasChange());

    t.set.Add(3);
    // Clear removes both 1 and 3. The removal of 3 cancels its pending Add, while 1 was there from
    // the start and leaves a Remove.
    t.set.Clear();
    EXPECT_EQ(Entries(*t.tracker), (std::vector<std::pair<int, Op>>{{1, Op::Remove}}));
    EXPECT_EQ(t.set.Count(), 0);
}

TEST(TrackableSetTest, TrackerMergeRules) {
    Tracker tracker;
    tracker.TrackRemove(1);
    try {
        // Repeating an operation on the same element throws and leaves the earlier entry as it
        // was, as the comparison below confirms.
        tracker.TrackRemove(1);
        ADD_FAILURE() << "no error";
    } catch (const InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "Remove after remove is impossbile.");
    }
    tracker.TrackAdd(2);
    try {
        tracker.TrackAdd(2);
        ADD_FAILURE() << "no error";
    } catch (const InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "Add after add is impossbile.");
    }
    EXPECT_EQ(Entries(tracker), (std::vector<std::pair<int, Op>>{{1, Op::Remove}, {2, Op::Add}}));

    // Puts an operation value into the map that is neither Add nor Remove. Both track calls then
    // leave the entry untouched and do not throw.
    tracker.ChangeMap.Add(3, static_cast<Op>(5));
    tracker.TrackAdd(3);
    tracker.TrackRemove(3);
    EXPECT_EQ(tracker.ChangeMap.At(3), static_cast<Op>(5));

    int raised = 0;
    Tracker fresh;
    fresh.HasChangeSet = [&](ITracker&) { ++raised; };
    fresh.TrackAdd(1);
    fresh.TrackAdd(2);
    fresh.TrackRemove(1);
    fresh.TrackRemove(2);
    fresh.TrackRemove(3);
    // The first add raises the callback, and the two removes cancel both entries. The map is then
    // empty without any Clear, so the removal of 3 raises it a second time.
    EXPECT_EQ(raised, 2);
}

TEST(TrackableSetTest, EnumerationReusesFreedPlacesUntilEmptied) {
    Set set;
    for (const int element : {1, 2, 3}) set.Add(element);
    set.Remove(2);
    // 4 takes the place that 2 left, so it enumerates between 1 and 3; callers cannot rely on
    // insertion order after a removal.
    set.Add(4);
    EXPECT_EQ(Elements(set), (std::vector<int>{1, 4, 3}));

    // Emptied by removals, the set starts again from the first place.
    Set emptied;
    for (const int element : {1, 2, 3}) emptied.Add(element);
    for (const int element : {1, 2, 3}) emptied.Remove(element);
    emptied.Add(5);
    emptied.Add(6);
    EXPECT_EQ(Elements(emptied), (std::vector<int>{5, 6}));

    const auto clone = set.Clone();
    EXPECT_EQ(Elements(*clone), (std::vector<int>{1, 4, 3}));
    EXPECT_EQ(clone->Tracker(), nullptr);
    EXPECT_EQ(set.GetChildTrackable(TrackableName{int64_t{1}}), nullptr);
    EXPECT_TRUE(set.GetChildTrackables(false).empty());
}

}  // namespace
}  // namespace qel
