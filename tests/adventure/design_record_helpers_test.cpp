/*
 * Checks the small conversion helpers that turn design records into numbers, stats and display
 * text, and the reward pick that draws from them. The first tests build their input by hand, while
 * the WorldTest cases read emblems, skills and rules from the shared design tables, so a RunWorld
 * has to be alive while they run. The pick test also swaps the process-wide random generator for a
 * scripted one and puts the earlier one back at its end.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "adventure/act_music.h"
#include "adventure/adventure_context.h"
#include "adventure/emblem_extensions.h"
#include "adventure/enum_extensions.h"
#include "adventure/item_extensions.h"
#include "battle/monster_extensions.h"
#include "adventure/number_extensions.h"
#include "adventure/reward_extensions.h"
#include "adventure/run_world.h"
#include "adventure/string_extensions.h"
#include "core/json_helper.h"
#include "data/prob_item_picker.h"
#include "data/pellan_support/difficulty.h"
#include "data/scenario.h"
#include "support/scripted_random_generator.h"

namespace qel::Vrel::Game {
namespace {

using namespace GameCommon::Data;

// Half to even sends 12.5 to 12 and -12.5 to -12. The 0.255f case pins the float product: the
// stored value is slightly below 0.255, but times 100 in single precision it rounds to exactly
// 25.5 and so to 26, where a double product would stay under 25.5 and give 25.
TEST(FloatExtensionsTest, ToPercentRoundsTheSinglePrecisionProductHalfToEven) {
    const std::vector<std::pair<float, int32_t>> cases{{0.125f, 12}, {0.255f, 26}, {0.07f, 7}, {0.0f, 0},
                                                       {1.5f, 150},  {-0.125f, -12}};
    for (const auto& [rate, percent] : cases) EXPECT_EQ(FloatExtensions::ToPercent(rate), percent) << rate;
    EXPECT_FLOAT_EQ(IntExtensions::ToRate(25), 0.25f);
    EXPECT_EQ(IntExtensions::ToLevelString(3), "Lv. 3");
    EXPECT_EQ(IntExtensions::ToBase64String(1), "AQAAAA==");
    EXPECT_EQ(IntExtensions::ToBase64String(-1), "/////w==");
}

TEST(MonsterExtensionsTest, ScalesAttackAndHpHalfToEvenAndTheChancesByTheRates) {
    Monster monster;
    monster.Attack = 5;
    monster.Defense = 4;
    monster.Hp = 5;
    monster.CriticalChance = 0.2f;
    monster.CriticalDamage = 1.5f;
    monster.DodgeChance = 0.1f;
    PellanSupport::GameCommon::Data::Difficulty spec;
    spec.AttackRate = 1.5f;  // 7.5 -> 8
    spec.HpRate = 1.5f;
    spec.CriticalChanceRate = 2.0f;
    spec.DodgeChanceRate = 0.5f;
    // The rates multiply the monster's own values: attack 5 * 1.5 = 7.5 becomes 8, critical chance
    // 0.2 * 2 = 0.4 and dodge 0.1 * 0.5 = 0.05. Hp also sets the maximum, so the monster starts at
    // full health.
    const TrainedStats stats = MonsterExtensions::GetStatsWithDifficulty(monster, &spec);
    EXPECT_EQ(stats.GetAttack(), 8);
    EXPECT_EQ(stats.GetHp(), 8);
    EXPECT_EQ(stats.GetMaxHp(), 8);
    EXPECT_EQ(stats.GetDefense(), 4);
    EXPECT_FLOAT_EQ(stats.GetCriticalChance(), 0.4f);
    EXPECT_FLOAT_EQ(stats.GetCriticalDamage(), 1.5f);
    EXPECT_FLOAT_EQ(stats.GetDodgeChance(), 0.05f);
    // Origin is compared by address: the stats point back at the very record they were made from.
    EXPECT_EQ(stats.Origin(), &monster);

    // This case tells the rounding modes apart, since 7.5 goes to 8 under half-up as well, but 2.5
    // would then go to 3.
    spec.HpRate = 0.5f;  // 2.5 -> 2
    EXPECT_EQ(MonsterExtensions::GetStatsWithDifficulty(monster, &spec).GetHp(), 2);
    // Without a difficulty the monster's own values pass through unscaled.
    const TrainedStats own = MonsterExtensions::GetStatsWithDifficulty(monster, nullptr);
    EXPECT_EQ(own.GetAttack(), 5);
    EXPECT_EQ(own.GetHp(), 5);
    EXPECT_FLOAT_EQ(own.GetDodgeChance(), 0.1f);
}

TEST(StringExtensionsTest, RichTextNestsBoldInsideItalicInsideSizeInsideColour) {
    // A size of 0 and an absent colour leave out their tags, and the colour is written as eight
    // hex digits.
    EXPECT_EQ(StringExtensions::ToRichText("x", true, false, 0, 0xFF0000FFu), "<color=#FF0000FF><b>x</b></color>");
    EXPECT_EQ(StringExtensions::ToRichText("x", true, true, 12, std::nullopt), "<size=12><i><b>x</b></i></size>");
    EXPECT_EQ(StringExtensions::ToRichText("x", false, false, 0, std::nullopt), "x");
    // The particle depends on whether the last syllable ends in a consonant: 검 does and takes 을,
    // 나무 ends in a vowel and takes 가.
    EXPECT_EQ(StringExtensions::AppendJosaEulReul("검"), "검조사=을");
    EXPECT_EQ(StringExtensions::AppendJosaIGA("나무"), "나무조사=가");
}

TEST(EnumExtensionsTest, ErrorCodeTextsCarryThePositiveNumber) {
    using ResultCode = EnumExtensions::ResultCode;
    EXPECT_EQ(EnumExtensions::ToErrorCodeString(static_cast<ResultCode>(-108)), "ErrorCode#108");
    EXPECT_EQ(EnumExtensions::ToErrorCodeString(static_cast<ResultCode>(-20103), "x"), "ErrorCode#20103.x");
}

TEST(ActMusicTest, AShortListPlaysNothingForTheActsItLacks) {
    Scenario scenario;
    scenario.MaxAct = 3;
    scenario.BgmList = {"bgm_act1", "bgm_act2"};
    EXPECT_EQ(ActBgm(scenario, 1), "bgm_act1");
    // Acts count from 1, so act 2 reads the second entry. Act 3 is within MaxAct but past the
    // list, and act 0 lies before it; both give no music instead of a wrong index.
    EXPECT_EQ(ActBgm(scenario, 2), "bgm_act2");
    EXPECT_EQ(ActBgm(scenario, 3), std::nullopt);
    EXPECT_EQ(ActBgm(scenario, 0), std::nullopt);
}

class WorldTest : public ::testing::Test {
  protected:
    // Inside namespace qel the plain name testing finds qel::testing, which is why the GoogleTest
    // base class above needs its leading colons.
    testing::RunWorld world;
};

TEST_F(WorldTest, EmblemLevelTextFillsTheKnownPlaceholders) {
    const auto emblem = Emblem::Table()->TryGet(1040001);
    EXPECT_EQ(EmblemExtensions::GetLevelText(*emblem, 1), "문장능력=1턴마다 25% 확률로 2 {Other}");
    // Level 9 is past the emblem's MaxLevel of 2 and uses the last effect: every 2 turns, 50%, 3
    // stacks. An unknown placeholder such as {Other} stays in the text.
    EXPECT_EQ(EmblemExtensions::GetLevelText(*emblem, 9), "문장능력=2턴마다 50% 확률로 3 {Other}");
    Emblem::Effect combined;
    // Two activation flags at once match no single turn interval, so the text shows a question
    // mark.
    combined.At = Emblem::ActivationType::Start | Emblem::ActivationType::EveryTurn;
    EXPECT_EQ(EmblemExtensions::ReplaceActivationType(combined), "문장능력=?턴");
    EXPECT_EQ(EmblemExtensions::FindReplacement("{Nope}", combined), "{Nope}");
}

TEST_F(WorldTest, CanReplaceEmblemNeedsTheEmblemAtItsLevel) {
    ItemExtensions::Emblems emblems;
    EXPECT_FALSE(ItemExtensions::CanReplaceEmblem(0, 1, emblems));
    emblems.Add(1040001, {2, 2, 1});
    emblems.Add(1040002, {1, 3, 2});
    // Id 0 names no emblem and takes the last one in sort order. Level 3 fits 1040002, whereas
    // 1040001 is only at level 2.
    EXPECT_TRUE(ItemExtensions::CanReplaceEmblem(0, 3, emblems));  // 1040002 sorts last (lower tier)
    EXPECT_FALSE(ItemExtensions::CanReplaceEmblem(0, 4, emblems));
    EXPECT_TRUE(ItemExtensions::CanReplaceEmblem(1040001, 2, emblems));
    EXPECT_FALSE(ItemExtensions::CanReplaceEmblem(1040003, 1, emblems));
}

struct AcceptAll final : Reward::IFilter {
    bool IsEligible(const Goods&) const override { return true; }
};

// Draws in order: the scripted generator answers each pick's NextInt with the given values.
std::vector<std::string> Texts(const std::vector<Goods>& goods) {
    std::vector<std::string> out;
    for (const auto& one : goods) out.push_back(one.ToString());
    return out;
}

TEST_F(WorldTest, PickFiltersExcludesAndFallsBack) {
    world.tables.Load<Reward>(R"([
        {"Id": 2020001, "Name": "a", "PickCount": 3, "Rewards": [["K:1030001", 1], ["K:1030004", 1], ["V:1010101:2", 1]]},
        {"Id": 2020002, "Name": "b", "PickCount": 2, "Rewards": [["E:1030001", 1], ["K:1030003", 1], ["K:1030007", 1]]},
        {"Id": 2020003, "Name": "c", "PickCount": 3, "Rewards": [["K:1030004", 1]]}])");
    AdventureContext run;
    run.Class = ClassType::Warrior;
    auto scripted = std::make_shared<ScriptedRandomGenerator>();
    // The generator is shared by every picker of this type, so the earlier one is kept to be
    // restored below.
    const auto previous = ProbItemPicker<std::optional<Goods>>::SetSharedRandom(scripted);

    // Two eligible entries (the wizard skill is filtered) and a PickCount of 3: both fallbacks join.
    scripted->Ints({0, 0, 0});
    EXPECT_EQ(Texts(RewardExtensions::Pick(*Reward::Table()->TryGet(2020001), nullptr, run)),
              (std::vector<std::string>{"K:1030001:1", "V:1010101:2", "V:1010003:10"}));

    // An excluded id is skipped whatever its kind: E:1030001 goes with the shown K:1030001.
    const std::vector<Goods> shown{*GoodsConverter::TryParse("K:1030001")};
    scripted->Ints({0, 0});
    EXPECT_EQ(Texts(RewardExtensions::Pick(*Reward::Table()->TryGet(2020002), &shown, run)),
              (std::vector<std::string>{"K:1030003:1", "K:1030007:1"}));

    // Nothing eligible and no fallbacks: nothing is drawn.
    GameRule::SetData(std::make_shared<GameRule>());
    EXPECT_TRUE(RewardExtensions::Pick(*Reward::Table()->TryGet(2020003), nullptr, run).empty());
    ProbItemPicker<std::optional<Goods>>::SetSharedRandom(previous);
}

}  // namespace
}  // namespace qel::Vrel::Game
