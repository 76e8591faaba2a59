/*
 * Runs AdventureContext through goods written as short texts and checks the state they leave. Each
 * test starts with a fresh context from the shared fixture, gains goods in a chosen order, then
 * reads values, skills, emblems, flags or eligibility back from it. Order matters throughout,
 * because a gain is judged against what earlier gains left behind. Two tables drive the value
 * limits and the reward filter, while the longer tests carry one run through several steps, so
 * their later expectations depend on the earlier ones. Analytics events collect in a list that two
 * of the tests compare.
 */
#include "adventure/adventure_context.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "adventure/run_world.h"
#include "data/goods.h"

namespace qel::Vrel::Game {
namespace {

using GameCommon::Data::Goods;
using GameCommon::Data::GoodsConverter;
using Id = GameCommon::Data::Value::TableId;

// The text must parse, since the result is dereferenced unchecked. An id without a row still
// parses, which lets tests offer goods such as K:1039999.
Goods G(const std::string& text) {
    return *GoodsConverter::TryParse(text);
}

void Gain(AdventureContext& run, const std::vector<std::string>& goods) {
    for (const auto& text : goods) run.GainGoods(G(text));
}

// Gives -1 when no entry is stored, so a missing value cannot pass for one held at 0.
int32_t Amount(const AdventureContext& run, int32_t id) {
    const auto* value = run.Values.Find(id);
    return value != nullptr ? value->Amount : -1;
}

class AdventureContextTest : public ::testing::Test {
  protected:
    // Declared before run, so it is constructed before the context and destroyed after it.
    testing::RunWorld world;
    AdventureContext run;
    std::vector<std::pair<RunAnalyticsEvent, float>> sent;

    void SetUp() override {
        // The class decides which skills and items pass the eligibility cases, so those
        // expectations hold for a Warrior only.
        run.Class = GameCommon::Data::ClassType::Warrior;
        run.SetAnalytics([this](RunAnalyticsEvent event, float value) { sent.emplace_back(event, value); });
    }
};

struct ValueCase {
    const char* name;
    // Gained through the same path as the tested goods, so limits and side effects already apply
    // to the starting state.
    std::vector<std::string> start;
    std::vector<std::string> gain;
    int32_t valueId;
    int32_t expected;
    int32_t expectedHp;  // -1: not checked
};

class ValueLimitTest : public AdventureContextTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ValueLimitTest, KeepsTheValueWithinItsLimit) {
    const ValueCase& c = GetParam();
    Gain(run, c.start);
    Gain(run, c.gain);
    EXPECT_EQ(Amount(run, c.valueId), c.expected);
    if (c.expectedHp >= 0) {
        EXPECT_EQ(run.GetHp(), c.expectedHp);
    }
}

// The HP change follows the offered amount, not the rise that fits: with MaxHp 120 and HP brought
// down to 100, gaining 10 MaxHp leaves MaxHp at 120 but lifts HP to 110. For gold, 2000000000
// twice would be 4000000000, past the int32 range, so the sum must saturate instead of wrapping.
// The last case expects -5 because a stored negative must stay distinct from the -1 that Amount
// gives for a missing entry.
const ValueCase kValueCases[] = {
    {"MaxHpRaisesHpByTheSame", {"V:1010106:100"}, {"V:1010106:10"}, Id::MaxHp, 110, 110},
    {"MaxHpLoweredClampsHp", {"V:1010106:100"}, {"V:1010106:-10"}, Id::MaxHp, 90, 90},
    {"MaxHpAtItsLimitStillAddsHp", {"V:1010106:120", "V:1010105:-20"}, {"V:1010106:10"}, Id::MaxHp, 120, 110},
    {"HpNeverBelowZero", {"V:1010106:100"}, {"V:1010105:-500"}, Id::Hp, 0, 0},
    {"HpNeverAboveMaxHp", {"V:1010106:100"}, {"V:1010105:500"}, Id::Hp, 100, 100},
    {"HpWithoutMaxHpHasNoUpperBound", {}, {"V:1010105:30"}, Id::Hp, 30, 30},
    {"AttackIntoItsLimit", {}, {"V:1010101:80"}, Id::Attack, 50, -1},
    {"AttackNeverBelowZero", {"V:1010101:5"}, {"V:1010101:-9"}, Id::Attack, 0, -1},
    {"CriticalDamageHasNoUpperLimit", {}, {"V:1010104:1000"}, Id::CriticalDamage, 1000, -1},
    {"GoldHasNoUpperLimitButStopsAtTheIntRange", {"V:1010003:2000000000"}, {"V:1010003:2000000000"}, Id::Gold,
     std::numeric_limits<int32_t>::max(), -1},
    {"GoldNeverBelowZero", {"V:1010003:5"}, {"V:1010003:-50"}, Id::Gold, 0, -1},
    {"AValueWithoutRulesIsStoredUnclamped", {}, {"V:1010001:-5"}, 1010001, -5, -1},
};

// The case name becomes part of the test name, so it must be unique in the table and hold no
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Values, ValueLimitTest, ::testing::ValuesIn(kValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdventureContextTest, StatsReadTheValuesAndChancesAsRates) {
    Gain(run, {"V:1010106:100", "V:1010101:7", "V:1010102:3", "V:1010103:25", "V:1010104:150", "V:1010107:12"});
    EXPECT_EQ(run.GetAttack(), 7);
    EXPECT_EQ(run.GetDefense(), 3);
    EXPECT_EQ(run.GetHp(), 100);
    EXPECT_EQ(run.GetMaxHp(), 100);
    // Percent amounts are divided by 100: 25 reads as 0.25, and critical damage may pass 1, with
    // 150 reading as 1.5.
    EXPECT_FLOAT_EQ(run.GetCriticalChance(), 0.25f);
    EXPECT_FLOAT_EQ(run.GetCriticalDamage(), 1.5f);
    EXPECT_FLOAT_EQ(run.GetDodgeChance(), 0.12f);
    EXPECT_EQ(&run.Stats(), &run);
    EXPECT_EQ(run.GetStatusEffectStackCount(1020001), 0);
}

TEST_F(AdventureContextTest, SkillsGrowUpgradeInPlaceAndRecover) {
    // A new skill takes the row's grade and count; the goods' count is not used.
    Gain(run, {"K:1030003:5", "K:1030001:5"});
    ASSERT_NE(run.Skills.Find(1030001), nullptr);
    // 1030001 was gained second, after 1030003, hence place 2.
    EXPECT_EQ(run.Skills.At(1030001).SortOrder, 2);
    EXPECT_EQ(run.Skills.At(1030001).Grade, 1);
    EXPECT_EQ(run.Skills.At(1030001).Amount, 3);

    // Held again: the grade rises by the count and the uses refill to what the grade allows.
    run.Skills.At(1030001).Amount = 0;
    // Grade 1 plus 2 gives 3. The spent uses go from 0 to 5, above the 3 allowed at grade 1.
    Gain(run, {"K:1030001:2"});
    EXPECT_EQ(run.Skills.At(1030001).Grade, 3);
    EXPECT_EQ(run.Skills.At(1030001).Amount, 5);

    // The upgrade replaces its prerequisite and keeps its place.
    Gain(run, {"K:1030002:1"});
    EXPECT_EQ(run.Skills.Find(1030001), nullptr);
    ASSERT_NE(run.Skills.Find(1030002), nullptr);
    EXPECT_EQ(run.Skills.At(1030002).SortOrder, 2);
    EXPECT_EQ(run.Skills.At(1030002).Grade, 4);
    EXPECT_EQ(run.Skills.At(1030002).Amount, 3);

    // Grades stop at 6.
    Gain(run, {"K:1030002:10"});
    EXPECT_EQ(run.Skills.At(1030002).Grade, 6);
    EXPECT_EQ(run.Skills.At(1030002).Amount, 5);

    // Recovery of every held skill, each up to its own maximum.
    run.Skills.At(1030002).Amount = 1;
    run.Skills.At(1030003).Amount = 5;
    // Id 0 addresses every held skill: 1030002 goes from 1 to 2, while 1030003 is already full and
    // stays at 5.
    Gain(run, {"R:0:1"});
    EXPECT_EQ(run.Skills.At(1030002).Amount, 2);
    EXPECT_EQ(run.Skills.At(1030003).Amount, 5);
    // A named id recovers that skill alone, and 99 stops at its maximum of 5. The unknown id
    // neither adds a skill nor disturbs the held ones.
    Gain(run, {"R:1030002:99", "K:1039999", "R:1039999:1"});
    EXPECT_EQ(run.Skills.At(1030002).Amount, 5);
    EXPECT_EQ(run.Skills.Count(), 2);

    // An event goes out when a skill enters the run, upgrades included; raising a held skill,
    // recovering uses and unknown ids send none. The ids fit a float exactly, so comparing them
    // for equality is sound.
    const std::vector<std::pair<RunAnalyticsEvent, float>> expected{{RunAnalyticsEvent::GainSkill, 1030003.0f},
                                                                    {RunAnalyticsEvent::GainSkill, 1030001.0f},
                                                                    {RunAnalyticsEvent::GainSkill, 1030002.0f}};
    EXPECT_EQ(sent, expected);
}

TEST_F(AdventureContextTest, EmblemsKeepTheirKindLimitLevelsAndOrder) {
    Gain(run, {"E:1040003:1"});
    EXPECT_EQ(run.Emblems.At(1040003).LevelUpOrder, 2);
    // A new emblem starts at the count even past its MaxLevel; leveling up stops at MaxLevel.
    Gain(run, {"E:1040001:3", "E:1040002:0", "E:1040002:1"});
    EXPECT_EQ(run.Emblems.At(1040001).Level, 3);
    EXPECT_EQ(run.Emblems.At(1040001).Tier, 2);
    EXPECT_EQ(run.Emblems.At(1040002).Level, 1);
    EXPECT_EQ(run.Emblems.At(1040002).LevelUpOrder, 3);  // the second emblem at level 1
    // Leveling clamps the result, so an emblem that started above its MaxLevel drops: 3 plus 1
    // becomes 2.
    Gain(run, {"E:1040001:1"});
    EXPECT_EQ(run.Emblems.At(1040001).Level, 2);

    // A fourth kind is dropped without a word; fate emblems are held apart and not counted.
    sent.clear();
    // Three kinds are already held, so 1040004 finds no room, yet the fate emblem 1040009 still
    // enters. Of these three gains it alone sends an event.
    Gain(run, {"E:1040004:1", "E:1040009:2", "E:1049999:1"});
    EXPECT_FALSE(run.Emblems.ContainsKey(1040004));
    EXPECT_EQ(run.FateEmblems.At(1040009).Level, 2);
    const std::vector<std::pair<RunAnalyticsEvent, float>> expected{{RunAnalyticsEvent::GainEmblem, 1040009.0f}};
    EXPECT_EQ(sent, expected);

    // Takes one of the three ordinary emblems and leaves the fate emblem in place.
    EXPECT_TRUE(run.RemoveLatestEmblem());
    EXPECT_EQ(run.Emblems.Count(), 2);
    EXPECT_EQ(run.FateEmblems.Count(), 1);
}

TEST_F(AdventureContextTest, AnItemReplacesTheLastEmblemBeforeItsEffects) {
    const Goods item = G("I:1050001");
    EXPECT_FALSE(run.IsEligible(item));  // nothing to replace
    Gain(run, {"E:1040001:2", "E:1040002:1"});
    // The emblem that sorts last is 1040002 (tier 1 below tier 2), held at level 1 only.
    EXPECT_FALSE(run.IsEligible(item));
    // 1040001 already had level 2 and did not help: the item looks at the emblem that sorts last,
    // so only raising 1040002 makes it eligible.
    Gain(run, {"E:1040002:1"});
    EXPECT_TRUE(run.IsEligible(item));
    run.GainGoods(item);
    EXPECT_FALSE(run.Emblems.ContainsKey(1040002));
    EXPECT_TRUE(run.Emblems.ContainsKey(1040001));
    EXPECT_EQ(run.GetAttack(), 5);

    // The item's effect sets the flag to 1; flag goods then add their count to it, giving 3, and a
    // flag without a row is not stored.
    Gain(run, {"I:1050003"});
    EXPECT_EQ(run.Flags.At(1070001).Amount, 1);
    Gain(run, {"F:1070001:2", "F:1079999"});
    EXPECT_EQ(run.Flags.At(1070001).Amount, 3);
    EXPECT_EQ(run.Flags.Count(), 1);
}

struct EligibleCase {
    const char* name;
    std::vector<std::string> held;
    const char* offered;
    bool eligible;
};

class RewardFilterTest : public AdventureContextTest, public ::testing::WithParamInterface<EligibleCase> {};

TEST_P(RewardFilterTest, OffersOnlyWhatTheRunCanTake) {
    Gain(run, GetParam().held);
    EXPECT_EQ(run.IsEligible(G(GetParam().offered)), GetParam().eligible);
}

// Gaining an upgrade removes its prerequisite, so after 1030001, 1030002 and 1030005 only the last
// is held, and refusing 1030001 means following the upgrade chain two steps. Three skills fill the
// run, but a held one below grade six can still be offered because it needs no new place. 1030006
// reaches grade six with a single gain.
const EligibleCase kEligibleCases[] = {
    {"ANewSkill", {}, "K:1030001", true},
    {"ASkillOfTheClass", {}, "K:1030003", true},
    {"ASkillOfAnotherClass", {}, "K:1030004", false},
    {"AnItemOfAnotherClass", {}, "I:1050002", false},
    {"AValue", {}, "V:1010003:5", true},
    {"AnEmblemPassesTheClassTest", {}, "E:1040001", true},
    {"AnUpgradeWithoutItsPrerequisite", {}, "K:1030002", false},
    {"AnUpgradeOfAHeldSkill", {"K:1030001"}, "K:1030002", true},
    {"ASkillWhoseUpgradeIsHeld", {"K:1030001", "K:1030002"}, "K:1030001", false},
    {"ASkillTwoUpgradesBelowAHeldOne", {"K:1030001", "K:1030002", "K:1030005"}, "K:1030001", false},
    {"AHeldSkillAtGradeSix", {"K:1030006"}, "K:1030006", false},
    {"AHeldSkillBelowGradeSix", {"K:1030001"}, "K:1030001", true},
    {"NoRoomForAFourthSkill", {"K:1030001", "K:1030003", "K:1030006"}, "K:1030007", false},
    {"NoRoomButTheSkillIsHeld", {"K:1030001", "K:1030003", "K:1030006"}, "K:1030003", true},
    {"ASkillThatDoesNotExist", {}, "K:1039999", false},
};

INSTANTIATE_TEST_SUITE_P(Goods, RewardFilterTest, ::testing::ValuesIn(kEligibleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdventureContextTest, RestoringRepairsFateLevelAndEmblemTiers) {
    run.FateLevel = 0;
    // The first field is the tier. The stored 0 is replaced by the 2 that a normal gain of 1040001
    // gives, while 1049999, an id that gains ignore, keeps its stored 7.
    run.Emblems.Add(1040001, {0, 2, 1});
    run.Emblems.Add(1049999, {7, 1, 2});
    run.RestoreAfterDeserialization();
    EXPECT_EQ(run.FateLevel, 1);
    EXPECT_EQ(run.Emblems.At(1040001).Tier, 2);
    EXPECT_EQ(run.Emblems.At(1049999).Tier, 7);
}

TEST_F(AdventureContextTest, AFateRewardIsListedAndGained) {
    // The true marks a fate reward, which is listed as well as gained. The second reward is gained
    // only, so the list holds one entry while gold is 7 plus 3.
    run.GainReward({true, G("V:1010003:7")});
    run.GainReward({false, G("V:1010003:3")});
    ASSERT_EQ(run.FateGoods.size(), 1u);
    EXPECT_EQ(run.FateGoods[0].ToString(), "V:1010003:7");
    EXPECT_EQ(run.Gold(), 10);
    run.MaxRetreatCount = 2;
    run.RetreatCount = 1;
    EXPECT_EQ(run.RemainingRetreatCount(), 1);
}

}  // namespace
}  // namespace qel::Vrel::Game
