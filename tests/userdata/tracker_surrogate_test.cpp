/*
 * Converts property trackers to their surrogates and back, and checks that the changes land on the
 * right properties. Convert works in both directions: from a tracker it fills one optional member
 * per changed property, and from a surrogate it rebuilds a tracker. The tests record changes with
 * TrackSet, inspect the surrogate, then pass the rebuilt tracker to ExpectBackInDeclarationOrder.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "userdata/trackable_user_data.h"
#include "userdata/trackable_user_data_tracker_surrogate.h"
#include "userdata/trackable_user_statistics.h"
#include "userdata/trackable_user_statistics_tracker_surrogate.h"

namespace qel {
namespace {

using namespace Vrel::PellanSupport::GameCommon::Model;
using Text = std::optional<std::string>;

// The way back names every property once, in declaration order, with the same descriptors and
// new values, and no old values.
template <class Interface, class Tracker>
void ExpectBackInDeclarationOrder(const TrackedPropertyTable<Interface>& list, const Tracker& sent,
                                  const Tracker& back) {
    ASSERT_EQ(back.ChangeMap.Count(), list.Count());
    int index = 0;
    for (const auto& [property, change] : back.ChangeMap) {
        SCOPED_TRACE(property->Name());
        // Compares addresses, not names: the rebuilt map has to be keyed by the very descriptors
        // of the property list. The index advances with the iteration, so this line also checks
        // the order.
        EXPECT_EQ(property, &list[index++]);
        EXPECT_TRUE(change.OldValue.IsNull());
        EXPECT_EQ(change.NewValue, sent.ChangeMap.At(property).NewValue);
    }
}

TEST(TrackerSurrogate, EveryUserFieldCarriesItsOwnPropertyBothWays) {
    const auto& p = TrackableUserData::PropertyTable();
    const DateTime registered(2024, 3, 1, 9, 0, 0, DateTimeKind::Utc);
    TrackablePocoTracker<IUserData> sent;
    // Changed in reverse declaration order, with a value of its own each.
    sent.TrackSet(p.FateLevel, 0, 7);
    sent.TrackSet(p.GemEvent, 0, 40);
    sent.TrackSet(p.GemCash, 0, 30);
    sent.TrackSet(p.Name, Text(), Text("Hero"));
    sent.TrackSet(p.RegisterTime, DateTime(), registered);
    sent.TrackSet(p.Permission, UserPermission::Normal, UserPermission::Developer);
    sent.TrackSet(p.Tag, Text(), Text("tag"));

    const auto s = TrackableUserDataTrackerSurrogate::Convert(&sent);
    // Stops the test before the dereferences below if a member is unset. The integers 30, 40 and 7
    // differ so that two members of the same type swapped by the conversion would show up.
    ASSERT_TRUE(s->Tag && s->Permission && s->RegisterTime && s->Name && s->GemCash && s->GemEvent && s->FateLevel);
    EXPECT_EQ(s->Tag->Value, "tag");
    EXPECT_EQ(s->Permission->Value, UserPermission::Developer);
    EXPECT_EQ(s->RegisterTime->Value.Ticks(), registered.Ticks());
    EXPECT_EQ(s->Name->Value, "Hero");
    EXPECT_EQ(s->GemCash->Value, 30);
    EXPECT_EQ(s->GemEvent->Value, 40);
    EXPECT_EQ(s->FateLevel->Value, 7);
    ExpectBackInDeclarationOrder(TrackableUserData::PropertyList(), sent,
                                 *TrackableUserDataTrackerSurrogate::Convert(s.get()));
}

// The changes are recorded in the opposite order of the checks on the surrogate, so an order
// carried over from the recording would fail the comparison at the end.
TEST(TrackerSurrogate, EveryStatisticsFieldCarriesItsOwnPropertyBothWays) {
    const auto& p = TrackableUserStatistics::PropertyTable();
    const DateTime earned(2024, 3, 2, 0, 0, 0, DateTimeKind::Utc);
    TrackablePocoTracker<IUserStatistics> sent;
    sent.TrackSet(p.ExpEarnDate, DateTime(), earned);
    sent.TrackSet(p.DailyExpEarnCount, 0, 4);
    sent.TrackSet(p.FateExp, 0, 300);
    sent.TrackSet(p.HardestCleared, 0, 2);
    sent.TrackSet(p.PlayCount, 0, 9);

    const auto s = TrackableUserStatisticsTrackerSurrogate::Convert(&sent);
    ASSERT_TRUE(s->PlayCount && s->HardestCleared && s->FateExp && s->DailyExpEarnCount && s->ExpEarnDate);
    EXPECT_EQ(s->PlayCount->Value, 9);
    EXPECT_EQ(s->HardestCleared->Value, 2);
    EXPECT_EQ(s->FateExp->Value, 300);
    EXPECT_EQ(s->DailyExpEarnCount->Value, 4);
    EXPECT_EQ(s->ExpEarnDate->Value.Ticks(), earned.Ticks());
    ExpectBackInDeclarationOrder(TrackableUserStatistics::PropertyList(), sent,
                                 *TrackableUserStatisticsTrackerSurrogate::Convert(s.get()));
}

TEST(TrackerSurrogate, AChangeOfAnUnknownNameIsSkipped) {
    // This table must outlive the tracker, whose change map is keyed by descriptor address;
    // declaring it first has it destroyed last. Its one property goes by another name but uses the
    // GemCash accessors.
    const TrackedPropertyTable<IUserData> other(
        [](auto& t) { t.template Add<int32_t>("Nickname", &IUserData::GemCash, &IUserData::SetGemCash); });
    TrackablePocoTracker<IUserData> sent;
    sent.TrackSet(other.At("Nickname"), 0, 5);
    sent.TrackSet(TrackableUserData::PropertyTable().GemEvent, 0, 6);

    const auto s = TrackableUserDataTrackerSurrogate::Convert(&sent);
    // Still unset although the skipped change reads and writes GemCash, so the conversion matches
    // by property name and not by accessor.
    EXPECT_FALSE(s->GemCash);
    ASSERT_TRUE(s->GemEvent);
    EXPECT_EQ(s->GemEvent->Value, 6);
    EXPECT_EQ(TrackableUserDataTrackerSurrogate::Convert(s.get())->ChangeMap.Count(), 1);
}

}  // namespace
}  // namespace qel
