/*
 * Loads small design tables from inline JSON and checks the lookups built on them: scenario
 * benefits and paging, language fallback, reward references and emblem order. The table tests
 * create a DesignTables helper first, load through it, and then let the code under test read the
 * rows through static accessors such as Scenario::Table(). Rows that other rows refer to are
 * loaded first, as with difficulties before scenarios and rewards before monsters. The emblem
 * comparison needs no table and works on plain values.
 */
#include "data/scenario.h"

#include <gtest/gtest.h>

#include <string>

#include "data/design_tables.h"
#include "data/localization_info.h"
#include "data/monster.h"
#include "data/reward.h"
#include "data/scenario_extenions.h"
#include "data/user_emblem_sort_order.h"

namespace qel::GameCommon::Data {
namespace {

using Difficulty = Vrel::PellanSupport::GameCommon::Data::Difficulty;

// The display names differ from the enum names that key Benefits, for example "Very hard" against
// "VeryHard". The rows stop at the fourth difficulty, which leaves a benefit keyed "5" without a
// match.
constexpr const char* kDifficulties = R"([
    {"Id": 2030001, "Name": "Practice"}, {"Id": 2030002, "Name": "Hard"}, {"Id": 2030003, "Name": "Very hard"},
    {"Id": 2030004, "Name": "Extream"}
])";

TEST(ScenarioTest, BenefitsOfTheOwnCharacterUpToTheHardestCleared) {
    testing::DesignTables tables;
    tables.Load<Difficulty>(kDifficulties);
    // The Benefits keys are out of order and mix names with a number, so the ascending counts 10,
    // 20, 30 expected below can't come from the order in the JSON.
    tables.Load<Scenario>(R"([
        {"Id": 1080001, "CharacterId": 1060001,
         "Benefits": {"Extream": "V:1010003:30", "Hard": "V:1010003:10", "5": "V:1010003:99", "VeryHard": "V:1010003:20"}},
        {"Id": 1080002, "CharacterId": 0, "Benefits": {"Hard": "V:1010003:10"}},
        {"Id": 1080003, "CharacterId": 1060001}
    ])");
    const auto& own = *Scenario::Table()->Item(1080001);
    // Another character gets no value at all, even with difficulty 4 cleared.
    EXPECT_FALSE(own.GetBenefitGoods(1060002, 4));
    const auto hard = own.GetBenefitGoods(1060001, static_cast<int32_t>(Difficulty::Kind::Hard));
    ASSERT_TRUE(hard);
    ASSERT_EQ(hard->size(), 1u);
    EXPECT_EQ((*hard)[0].first->Name, "Hard");
    EXPECT_EQ((*hard)[0].second->Count, 10);
    // A cleared difficulty above the highest key is accepted and simply admits every entry.
    const auto all = own.GetBenefitGoods(1060001, 9);
    ASSERT_EQ(all->size(), 3u);  // kind 5 has no difficulty row
    EXPECT_EQ((*all)[1].second->Count, 20);
    EXPECT_EQ((*all)[2].second->Count, 30);
    // The owner who has cleared nothing gets an empty list, which is distinct from the missing
    // value given to other characters.
    EXPECT_TRUE(own.GetBenefitGoods(1060001, 0)->empty());

    // The lower bound is exclusive and the upper one inclusive: going from 2 to 4 gains 3 and 4,
    // while 2 to 2 gains nothing.
    EXPECT_EQ(own.GetGainedBenefitDifficulties(2, 4), "Very hard, Extream");
    EXPECT_EQ(own.GetGainedBenefitDifficulties(2, 2), "");
    // CharacterId 0 stands for no owner rather than for everyone, so the Hard benefit on this row
    // reaches none of them.
    for (const int32_t character : {1060001, 1060002, 1060003}) {
        EXPECT_FALSE(Scenario::Table()->Item(1080002)->GetBenefitGoods(character, 4)) << character;
    }
    EXPECT_FALSE(Scenario::Table()->Item(1080003)->GetBenefitGoods(1060001, 4));
}

TEST(ScenarioExtenionsTest, PagesBySortOrderKeepingTableOrderOnTies) {
    testing::DesignTables tables;
    tables.Load<Scenario>(R"([{"Id": 1080001, "SortOrder": 1}, {"Id": 1080002, "SortOrder": 2},
                              {"Id": 1080003, "SortOrder": 2}, {"Id": 1080004, "SortOrder": 3}])");
    const auto& table = *Scenario::Table();
    // From order 1 the next page is the first of the two rows tied on 2; going back from order 3
    // reaches the last of them.
    EXPECT_EQ(ScenarioExtenions::Next(*table[1080001])->Id, 1080002);
    EXPECT_EQ(ScenarioExtenions::Prev(*table[1080004])->Id, 1080003);
    // Next needs a strictly greater SortOrder, so the tied row 1080003 is passed over.
    EXPECT_EQ(ScenarioExtenions::Next(*table[1080002])->Id, 1080004);
    EXPECT_EQ(ScenarioExtenions::Next(*table[1080004]), nullptr);
    EXPECT_EQ(ScenarioExtenions::Prev(*table[1080001]), nullptr);
    EXPECT_TRUE(ScenarioExtenions::IsFirst(*table[1080001]));
    EXPECT_FALSE(ScenarioExtenions::IsFirst(*table[1080002]));
    EXPECT_FALSE(ScenarioExtenions::IsLast(*table[1080003]));
    EXPECT_TRUE(ScenarioExtenions::IsLast(*table[1080004]));
}

TEST(LocalizationInfoTest, LooksLanguagesUpFallingBackToEnglish) {
    testing::DesignTables tables;
    // Language is given by name in two rows and by number in the other. The two Korean rows show
    // that a lookup by language takes the first one in the table, while the second stays reachable
    // by its key code.
    tables.Load<LocalizationInfo>(R"([{"Id": 1, "Language": "Korean", "KeyCode": "ko"},
        {"Id": 2, "Language": 10, "KeyCode": "en"}, {"Id": 3, "Language": "Korean", "KeyCode": "ko2"}])");
    EXPECT_EQ(LocalizationInfo::GetLocalizationInfo(LanguageCode::Korean)->Id, 1);
    EXPECT_EQ(LocalizationInfo::GetKeyCode(LanguageCode::Korean), "ko");
    EXPECT_EQ(LocalizationInfo::GetKeyCode(LanguageCode::Japanese), "en");
    EXPECT_EQ(LocalizationInfo::GetLocalizationInfoByKeyCode("ko2")->Id, 3);
    // Key codes match by exact case, and a miss here doesn't fall back to English.
    EXPECT_EQ(LocalizationInfo::GetLocalizationInfoByKeyCode("EN"), nullptr);
    // Loading again replaces the earlier rows, so there is no English row left to fall back to and
    // the key code is empty.
    tables.Load<LocalizationInfo>(R"([{"Id": 1, "Language": "Korean", "KeyCode": "ko"}])");
    EXPECT_EQ(LocalizationInfo::GetKeyCode(LanguageCode::Japanese), "");
}

TEST(RewardTest, FateRewardsAndAliasesFromMonsters) {
    testing::DesignTables tables;
    tables.Load<Reward>(R"([{"Id": 2020812, "Name": "Fate"}, {"Id": 2020799, "Name": "Loot"}])");
    // The reference carries an id and a name, and both must match: "loot" differs from "Loot" only
    // in case, yet leaves the second monster's Reward null.
    tables.Load<Monster>(R"([{"Id": 2010001, "Name": "Slime", "Reward": "Reward:2020799:Loot", "Skill": [[1030001, 2]]},
                             {"Id": 2010002, "Name": "Bat", "Reward": "Reward:2020799:loot"}])");
    EXPECT_TRUE(Reward::Table()->Item(2020812)->IsFate());
    EXPECT_FALSE(Reward::Table()->Item(2020799)->IsFate());
    // Probes an id above 2020812, as 2020799 probes one below it. The record is built by hand, so
    // IsFate has to work without a table row.
    Reward far;
    far.Id = 2020900;
    EXPECT_FALSE(far.IsFate());

    const auto slime = Monster::Table()->Item(2010001);
    ASSERT_TRUE(slime->Reward);
    EXPECT_EQ(slime->Reward->Value, Reward::Table()->Item(2020799));
    EXPECT_EQ(slime->GetImage(), "2010001_Slime");
    // The image name keeps the original "Slime" after the row is renamed, so a translated Name
    // doesn't change which image is used.
    slime->Name = "Schleim";
    EXPECT_EQ(slime->GetImage(), "2010001_Slime");
    EXPECT_FALSE(Monster::Table()->Item(2010002)->Reward);
}

TEST(UserEmblemSortOrderTest, TierThenLevelDescendingThenLevelUpOrder) {
    using Model::UserEmblem;
    using Model::UserEmblemSortOrder;
    // The pairs isolate one field each: a higher first value sorts earlier whatever follows, then
    // a higher second value, and only then a lower third value.
    EXPECT_LT(UserEmblemSortOrder::Compare(UserEmblem{2, 1, 9}, UserEmblem{1, 5, 0}), 0);
    EXPECT_LT(UserEmblemSortOrder::Compare(UserEmblem{1, 3, 2}, UserEmblem{1, 3, 3}), 0);
    EXPECT_GT(UserEmblemSortOrder::Compare(UserEmblem{1, 2, 0}, UserEmblem{1, 3, 9}), 0);
    EXPECT_EQ(UserEmblemSortOrder::Compare(UserEmblem{1, 3, 3}, UserEmblem{1, 3, 3}), 0);
}

}  // namespace
}  // namespace qel::GameCommon::Data
