/*
 * Tests a user context made of several trackable parts, with one context tracker that holds a
 * tracker for each part. Attaching the context tracker wires every part, so a change made through
 * a part surfaces in the context's changed state, text and child queries. Change sets are then
 * merged, rolled back onto another context and passed through a surrogate form. The last two tests
 * cover the default tracker lookup and the small records kept in the dictionaries.
 */
#include "userdata/trackable_user_context.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>

#include "base/date_time.h"
#include "base/errors.h"
#include "userdata/trackable_user_context_tracker.h"
#include "userdata/trackable_user_data_tracker_surrogate.h"
#include "userdata/tracker_resolver.h"
#include "userdata/user_rewarded_ad.h"
#include "userdata/user_scenario.h"

namespace qel {
namespace {

using namespace Vrel::PellanSupport::GameCommon::Model;

class TrackableUserContextTest : public ::testing::Test {
  protected:
    // gtest builds a new fixture for each test, so every test starts with a fresh context already
    // wired to an empty tracker.
    void SetUp() override { uc.SetTracker(tracker); }

    // Change maps are keyed by the addresses of these properties, so lookups must use the entries
    // of this table.
    const TrackableUserData::Properties& user = TrackableUserData::PropertyTable();
    TrackableUserContext uc;
    std::shared_ptr<TrackableUserContextTracker> tracker = std::make_shared<TrackableUserContextTracker>();
};

TEST_F(TrackableUserContextTest, EqualValueIsNotAChangeAndAChangeKeepsItsFirstOldValue) {
    uc.User()->SetGemCash(0);
    EXPECT_FALSE(uc.Changed());

    uc.User()->SetGemCash(30);
    // Back at 0, the entry remains as 0 to 0, and the context still counts as changed.
    uc.User()->SetGemCash(0);
    ASSERT_EQ(tracker->UserTracker->ChangeMap.Count(), 1);
    const auto& change = tracker->UserTracker->ChangeMap.At(&user.GemCash);
    EXPECT_EQ(change.OldValue.As<int32_t>(), 0);
    EXPECT_EQ(change.NewValue.As<int32_t>(), 0);
    EXPECT_TRUE(uc.Changed());
}

TEST_F(TrackableUserContextTest, SameTicksOfAnotherKindIsAChange) {
    uc.User()->SetRegisterTime(DateTime(2024, 3, 1));
    tracker->Clear();
    uc.User()->SetRegisterTime(DateTime(2024, 3, 1, DateTimeKind::Utc));
    EXPECT_TRUE(tracker->UserTracker->ChangeMap.ContainsKey(&user.RegisterTime));
    // Tag starts out null, so storing null is no change, while the empty string stored next
    // differs from null and is recorded.
    uc.User()->SetTag(std::nullopt);
    EXPECT_FALSE(tracker->UserTracker->ChangeMap.ContainsKey(&user.Tag));
    uc.User()->SetTag("");
    EXPECT_TRUE(tracker->UserTracker->ChangeMap.ContainsKey(&user.Tag));
}

TEST_F(TrackableUserContextTest, CloneIsUntrackedAndIndependent) {
    uc.User()->SetGemCash(5);
    uc.Scenarios()->Add(1080001, std::make_shared<UserScenario>(1, 2));
    const auto clone = uc.Clone();
    EXPECT_FALSE(clone->Changed());
    EXPECT_EQ(clone->Tracker(), nullptr);
    EXPECT_EQ(clone->User()->Tracker(), nullptr);
    EXPECT_EQ(clone->Scenarios()->Tracker(), nullptr);
    clone->User()->SetGemCash(9);
    // The clone has its own dictionary, so removing the scenario there leaves the original's entry
    // in place.
    clone->Scenarios()->Remove(1080001);
    EXPECT_EQ(uc.User()->GemCash(), 5);
    EXPECT_TRUE(uc.Scenarios()->ContainsKey(1080001));
}

TEST_F(TrackableUserContextTest, ChangedChildrenAreOnlyThePartsThatChanged) {
    uc.Statistics()->SetPlayCount(1);
    const auto children = uc.GetChildTrackables(/*changedOnly=*/true);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(std::get<std::string>(children[0].Name), "Statistics");
    // Children are the live parts themselves, compared by pointer, not copies.
    EXPECT_EQ(children[0].Trackable, uc.Statistics());
    EXPECT_EQ(uc.GetChildTrackables(false).size(), 9u);
    EXPECT_EQ(uc.GetChildTrackable(std::string("PlayLogs")), uc.PlayLogs());
    EXPECT_EQ(uc.GetChildTrackable(std::string("Unknown")), nullptr);
}

TEST_F(TrackableUserContextTest, TrackerTextListsChangedPartsInDeclarationOrder) {
    // Changed before User, yet printed after it, since the text follows the order of the parts.
    // The null play log prints as nothing after "+3:".
    uc.PlayLogs()->Add(3, nullptr);
    uc.User()->SetGemCash(30);
    EXPECT_EQ(tracker->ToString(), "{ User:{ GemCash:0->30 }, PlayLogs:{ +3: } }");
    EXPECT_EQ(TrackableUserContextTracker().ToString(), "{  }");
}

TEST_F(TrackableUserContextTest, ReplacingAPartMovesTheWiring) {
    const auto old = uc.User();
    auto replacement = std::make_shared<TrackableUserData>();
    // The part's tracker moves to the replacement and the old object is detached, so later changes
    // to the old one no longer reach the context.
    uc.SetUser(replacement);
    EXPECT_EQ(old->Tracker(), nullptr);
    EXPECT_EQ(replacement->Tracker(), tracker->UserTracker);
    // Detaching the context also detaches its parts, including the one just swapped in.
    uc.SetTracker(nullptr);
    EXPECT_EQ(replacement->Tracker(), nullptr);
    EXPECT_EQ(uc.PlayLogs()->Tracker(), nullptr);
}

TEST_F(TrackableUserContextTest, TrackerOfAnotherKindIsRefused) {
    EXPECT_THROW(uc.SetAnyTracker(std::make_shared<TrackablePocoTracker<IUserData>>()), InvalidCastError);
    EXPECT_EQ(uc.Tracker(), tracker);
    EXPECT_THROW(uc.User()->SetAnyTracker(tracker), InvalidCastError);
    // The cast to ITracker selects the general overload, which finds at run time that the target
    // is not a context tracker and throws.
    EXPECT_THROW(tracker->ApplyTo(*std::static_pointer_cast<ITracker>(tracker->UserTracker)), InvalidCastError);
    EXPECT_THROW(tracker->AddHasChangeSet([](ITracker&) {}), NotImplementedError);
}

TEST_F(TrackableUserContextTest, ChangeSetMergesAndRollsBack) {
    uc.User()->SetGemCash(5);
    uc.Characters()->Add(1060001, std::make_shared<UserCharacter>());
    TrackableUserContextTracker later;
    later.UserTracker->TrackSet(user.GemCash, 5, 8);
    later.CharactersTracker->TrackRemove(1060001, nullptr);
    // GemCash 0 to 5 followed by 5 to 8 merges into 0 to 8. The added character and its later
    // removal cancel, so Characters vanishes from the text.
    later.ApplyTo(*tracker);
    EXPECT_EQ(tracker->ToString(), "{ User:{ GemCash:0->8 } }");

    TrackableUserContext target;
    target.User()->SetGemCash(8);
    // Puts back the old value of the merged change, so the target goes from 8 to 0, not to the
    // intermediate 5.
    tracker->RollbackTo(target);
    EXPECT_EQ(target.User()->GemCash(), 0);
}

TEST_F(TrackableUserContextTest, UserSurrogateCarriesNewValuesOnly) {
    uc.User()->SetGemCash(30);
    uc.User()->SetFateLevel(2);
    // Converts to the surrogate and back in one expression; the temporary surrogate lives until
    // the full expression ends, so its raw pointer stays valid for the outer call. Old values do
    // not survive the trip and come back null.
    const auto back = TrackableUserDataTrackerSurrogate::Convert(
        TrackableUserDataTrackerSurrogate::Convert(tracker->UserTracker.get()).get());
    ASSERT_EQ(back->ChangeMap.Count(), 2);
    EXPECT_TRUE(back->ChangeMap.At(&user.GemCash).OldValue.IsNull());
    EXPECT_EQ(back->ChangeMap.At(&user.GemCash).NewValue.As<int32_t>(), 30);
    EXPECT_TRUE(back->ChangeMap.At(&user.FateLevel).OldValue.IsNull());
    // The cast picks between the two Convert directions; a null input gives a null result.
    EXPECT_EQ(TrackableUserDataTrackerSurrogate::Convert(static_cast<const TrackablePocoTracker<IUserData>*>(nullptr)),
              nullptr);
}

TEST(TrackableUserContextModel, DefaultTrackerOfTheContextIsItsContextTracker) {
    TrackableUserContext uc;  // registers the model
    EXPECT_EQ(TrackerResolver::GetDefaultTracker(typeid(TrackableUserContext)),
              std::type_index(typeid(TrackableUserContextTracker)));
    EXPECT_NE(std::dynamic_pointer_cast<TrackableUserContextTracker>(
                  TrackerResolver::CreateDefaultTracker(typeid(TrackableUserContext))),
              nullptr);
}

TEST(TrackableUserContextModel, RecordsOfTheDictionaries) {
    EXPECT_EQ(UserRewardedAd::Empty()->Count, 0);
    EXPECT_EQ(UserRewardedAd::Empty()->RewardedDay, DateTime::MinValue);

    UserScenario scenario(2);
    scenario.GainCards(0);
    scenario.GainCards(3);
    EXPECT_EQ(scenario.Count, 5);
    // Zero is accepted, so 2 + 0 + 3 gives 5. A negative gain throws before the count is touched.
    EXPECT_THROW(scenario.GainCards(-1), ArgumentOutOfRangeError);
    EXPECT_EQ(scenario.Count, 5);

    const UserPlayLogData log(4010001, 1, 1080001, 2, true);
    // CloneIgnored resets the give-up flag on its copy, while Clone keeps it.
    EXPECT_FALSE(log.CloneIgnored()->IsGiveup);
    EXPECT_TRUE(log.Clone()->IsGiveup);
    EXPECT_TRUE(UserSubscription(DateTime::MaxValue).IsExpirationDefered());
}

}  // namespace
}  // namespace qel
