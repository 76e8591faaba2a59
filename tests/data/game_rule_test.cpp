/*
 * Loads one rule text through two loaders, GameRule for the client's rules and
 * PellanSupportGameRuleLoader for the shared ones, and checks which members each rule then holds.
 * Both rules sit in static slots that outlast a test, so the fixture clears them after each one. A
 * failed load must leave the earlier rule in its slot. The play-log lookups run on a rule built by
 * hand and need no load.
 */
#include "data/game_rule.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "base/errors.h"
#include "data/pellan_support/game_rule.h"
#include "data/pellan_support_game_rule_loader.h"

namespace qel::GameCommon::Data {
namespace {

using SharedRule = Vrel::PellanSupport::GameCommon::Data::GameRule;
using Methods = Vrel::PellanSupport::GameCommon::Data::PlayLogRuleExtensions::Methods;
using Vrel::PellanSupport::GameCommon::Data::LogPointTier;

class GameRuleTest : public ::testing::Test {
  protected:
    void TearDown() override {
        GameRule::SetData(nullptr);
        SharedRule::SetData(nullptr);
    }

    static void LoadBoth(const std::string& text) {
        // Load reads a std::string inside the std::any as JSON; an empty any, or one that holds an
        // int, makes it throw Error.
        GameRule().Load(std::any(text));
        PellanSupportGameRuleLoader().Load(std::any(text));
    }
};

TEST_F(GameRuleTest, OneDatumFillsBothFamiliesWithTheirOwnMembers) {
    // The text opens with a // line, so both loads also need a parser that skips comments.
    LoadBoth(R"(// the game's rules
{
  "Adventure": {"Revival": {"MaxCount": 2, "HpRate": 0.5, "FreePass": [511001]}},
  "Combat": {"TurnDuration": 0.8, "FastTurnDuration": 0.2},
  "Reward": {"MaxSkillKind": 8, "MaxEmblemKind": 6, "MaxRefreshCount": 3, "RefreshPrice": [10, 20],
             "FreePass": [511002], "Fallbacks": [["V:1010003:10", 1]]},
  "Stats": {"AttackLimit": 999, "CritLimit": 80},
  "GoodsLimit": {"GemMax": 99999, "GoldMax": 5000, "ExpMax": 700},
  "BgmList": {"Title": "title_theme"},
  "PlayLog": {"DailyExpLimit": 3, "GradePointMap": {"300": {"Tier": "Silver", "Grade": 2}, "100": {"Tier": 1, "Grade": 1}}}
})");
    const auto rule = GameRule::Data();
    EXPECT_EQ(rule->Adventure.Revival.MaxCount, 2);
    EXPECT_FLOAT_EQ(rule->Adventure.Revival.HpRate, 0.5f);
    EXPECT_EQ(rule->Adventure.Revival.FreePass, std::vector<int32_t>{511001});
    EXPECT_FLOAT_EQ(rule->Combat.FastTurnDuration, 0.2f);
    EXPECT_EQ(rule->Reward.Fallbacks.at(0)->Item->ToString(), "V:1010003:10");
    EXPECT_EQ(rule->Stats.CritLimit, 80);
    EXPECT_EQ(rule->BgmList.Title, "title_theme");
    // The grade map keeps the data's order.
    std::vector<int32_t> thresholds;
    for (const auto& [points, grade] : rule->PlayLog.GradePointMap) thresholds.push_back(points);
    // The text has 300 before 100, so a map sorted by key would give {100, 300} and fail here.
    EXPECT_EQ(thresholds, (std::vector<int32_t>{300, 100}));
    // The tier of 300 is written by name and that of 100 as the number 1, and one load must accept
    // both forms.
    EXPECT_EQ(rule->PlayLog.GradePointMap.At(300).Tier, LogPointTier::Silver);

    const auto shared = SharedRule::Data();
    EXPECT_EQ(shared->Reward.RefreshPrice, (std::vector<int32_t>{10, 20}));
    EXPECT_EQ(shared->Reward.FreePass, std::vector<int32_t>{511002});
    EXPECT_EQ(shared->GoodsLimit.GemMax, 99999);
    EXPECT_EQ(shared->GoodsLimit.ExpMax, 700);
    EXPECT_EQ(shared->PlayLog.DailyExpLimit, 3);
}

TEST_F(GameRuleTest, ADatumOfSharedMembersOnlyLeavesTheClientRulesEmpty) {
    LoadBoth(R"({"Reward": {"RefreshPrice": [5], "FreePass": []}, "GoodsLimit": {"GemMax": 10}, "PlayLog": {}})");
    // The rule counts as loaded although the text has no Adventure, Combat, Stats or BgmList;
    // their members then read as 0 or empty text.
    ASSERT_TRUE(GameRule::IsLoaded());
    EXPECT_EQ(GameRule::Data()->Adventure.Revival.MaxCount, 0);
    EXPECT_FLOAT_EQ(GameRule::Data()->Combat.TurnDuration, 0.0f);
    EXPECT_EQ(GameRule::Data()->Stats.AttackLimit, 0);
    EXPECT_EQ(GameRule::Data()->BgmList.Title, "");
    EXPECT_EQ(SharedRule::Data()->GoodsLimit.GemMax, 10);
}

TEST_F(GameRuleTest, AMissingOrUnreadableDatumFailsAndKeepsTheRule) {
    // A good rule goes in first, so the last two checks can tell that no failed load cleared or
    // replaced it.
    LoadBoth(R"({"Stats": {"AttackLimit": 5}})");
    try {
        GameRule().Load(std::any());
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "LoadData('GameRule') failed.");
    }
    EXPECT_THROW(PellanSupportGameRuleLoader().Load(std::any()), Error);
    EXPECT_THROW(GameRule().Load(std::any(42)), Error);
    // Here the type is right and the JSON is broken, so the parser's JsonSerializationError is
    // expected.
    EXPECT_THROW(GameRule().Load(std::any(std::string("{\"Stats\": [}"))), JsonSerializationError);
    EXPECT_EQ(GameRule::Data()->Stats.AttackLimit, 5);
    EXPECT_TRUE(SharedRule::IsLoaded());
}

TEST(PlayLogRuleTest, ReplacementsAreFollowedTwoStepsByHasExp) {
    Vrel::PellanSupport::GameCommon::Data::PlayLogRule rule;
    // The chain is 5 to 6 to 7, and only 7 is an ending. IsEndingEvent takes one step, so 5 stops
    // at 6 and fails while 6 reaches 7; HasExp takes two, so 5 passes too.
    rule.EventIdReplacements.Add(5, 6);
    rule.EventIdReplacements.Add(6, 7);
    rule.EndingEventIds.Add(7);
    rule.EarningPointByEventId.Add(9, 120);
    rule.EventIdReplacements.Add(8, 9);
    EXPECT_FALSE(Methods::IsEndingEvent(rule, 5));
    EXPECT_TRUE(Methods::HasExp(rule, 5));
    EXPECT_TRUE(Methods::IsEndingEvent(rule, 6));
    EXPECT_TRUE(Methods::HasExp(rule, 6));
    EXPECT_FALSE(Methods::IsFinalAct(rule, 6));
    // Event 4 has neither points nor a replacement and gives -1; event 8 is replaced by 9, which
    // earns 120.
    EXPECT_EQ(Methods::GetBaseLogPointByEventId(rule, 4), -1);
    EXPECT_EQ(Methods::GetBaseLogPointByEventId(rule, 8), 120);
}

}  // namespace
}  // namespace qel::GameCommon::Data
