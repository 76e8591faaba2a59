/*
 * Checks the arithmetic that turns attacks, heals and status ticks into a new hp, and the running
 * record kept of them. Each call takes the current hp from the caller and returns the new one,
 * while the meter adds to its totals and appends a snapshot to its history. Clear empties that
 * record, so a meter can be used again.
 */
#include "battle/damage_meter.h"

#include <gtest/gtest.h>

#include <limits>

namespace qel {
namespace {

TEST(DamageMeterTest, SkillDamageFollowsTheWorkedExamples) {
    struct Case {
        float attack;
        int32_t modifier;
        int32_t defense;
        DamageMeter::SkillDamage expected;  // from hp 20
    };
    // Expected values are hp, damage, added and defended. With attack 15, modifier -50 and defense
    // 8, a is 7.5, floored to 7: added is 7 - 15 = -8, defended is 7 and damage is 0.
    for (const Case& c : {
             Case{15, 20, 5, {7, 13, 3, 5}},    // a = 18
             Case{15, -50, 8, {20, 0, -8, 7}},  // a = 7.5: defense takes the floored attack
             Case{10, 0, 0, {10, 10, 0, 0}},
             Case{10.9f, 0, 3, {13, 7, 0, 3}},  // floor of 7.9; the added part truncates -0.9 to 0
             Case{4, 0, 10, {20, 0, 0, 4}},
             Case{30, 0, -5, {-15, 35, 0, -5}},  // a negative defense adds; hp is not clamped at 0
         }) {
        // A fresh meter for each case keeps the history at one snapshot.
        DamageMeter meter;
        EXPECT_EQ(meter.AddDamageBySkill(20, 50, c.attack, c.modifier, c.defense), c.expected)
            << c.attack << " " << c.modifier << " " << c.defense;
        EXPECT_EQ(meter.LatestDamage(), c.expected.Damage);
        ASSERT_EQ(meter.HpHistory().size(), 1u);
        EXPECT_EQ(meter.HpHistory()[0].Hp, c.expected.Hp);
        EXPECT_EQ(meter.HpHistory()[0].MaxHp, 50);
    }
}

TEST(DamageMeterTest, HealsStopAtTheMaxHpAndBloodSuckingRoundsUp) {
    DamageMeter meter;
    EXPECT_EQ(meter.AddHeal(40, 50, 25.9f, 0), (DamageMeter::Heal{50, 10, 0}));
    // The reduction of 2 comes off before rounding down: 7.5 - 2 = 5.5 heals 5.
    EXPECT_EQ(meter.AddHeal(10, 50, 7.5f, 2), (DamageMeter::Heal{15, 5, 2}));
    EXPECT_EQ(meter.AddHealByBloodSucking(10, 50, 13, 50), std::make_pair(17, 7));  // ceil(6.5)
    EXPECT_EQ(meter.AddHealByBloodSucking(48, 50, 13, 50), std::make_pair(50, 2));
    EXPECT_EQ(meter.AddDamageByStatusEffect(5, 50, 9), std::make_pair(-4, 9));
    // Sums the hp really gained, 10 + 5 + 7 + 2, not the amounts asked for.
    EXPECT_EQ(meter.TotalHeal(), 24);
    EXPECT_EQ(meter.StatusDamage(), 9);
    std::vector<int32_t> hps;
    for (const auto& snapshot : meter.HpHistory()) hps.push_back(snapshot.Hp);
    EXPECT_EQ(hps, (std::vector<int32_t>{50, 15, 17, 50, -4}));
    meter.Clear();
    EXPECT_TRUE(meter.HpHistory().empty());
    EXPECT_EQ(meter.TotalDamage(), 0);
}

TEST(DamageMeterTest, ExtremeValuesSaturateInsteadOfOverflowing) {
    DamageMeter meter;
    // Starting one above the lowest int32, a huge hit must stop at the lowest value instead of
    // wrapping round to a positive hp.
    const auto hit = meter.AddDamageBySkill(std::numeric_limits<int32_t>::min() + 1, 50, 1e30f, 0, 0);
    EXPECT_EQ(hit.Damage, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(hit.Hp, std::numeric_limits<int32_t>::min());
    const auto nan = meter.AddDamageBySkill(10, 50, std::numeric_limits<float>::quiet_NaN(), 0, 0);
    EXPECT_EQ(nan.Damage, 0);
    for (int i = 0; i < 3; ++i) meter.AddDamageByStatusEffect(0, 50, std::numeric_limits<int32_t>::max());
    // The skill hit and three status hits add up to four times the int32 maximum, so the total
    // needs 64 bits and has to count both kinds.
    EXPECT_GT(meter.TotalDamage(), int64_t{std::numeric_limits<int32_t>::max()} * 3);
}

}  // namespace
}  // namespace qel
