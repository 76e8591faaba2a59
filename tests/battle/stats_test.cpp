#include <gtest/gtest.h>

#include "battle/monster_extensions.h"
#include "battle/trained_stats.h"
#include "battle/variable_stat.h"
#include "data/pellan_support/difficulty.h"

namespace qel {
namespace {

TEST(VariableStatTest, ValuesNeverReadBelowZero) {
    VariableIntStat defense(3);
    defense.Add(-5);
    EXPECT_EQ(defense.Value(), 0);
    defense.Reset();
    EXPECT_EQ(static_cast<int32_t>(defense), 3);

    VariableFloatStat dodge(0.1f);
    dodge.Add(-0.25f);
    EXPECT_EQ(dodge.Value(), 0.0f);

    VariableMaxHp maxHp(10);
    maxHp.Add(-20);
    EXPECT_EQ(maxHp.Value(), 0);
}

TEST(VariableStatTest, MaxHpSettlesUpOnlyAboveTheHighestVariant) {
    VariableMaxHp maxHp(50);
    std::vector<int32_t> results;
    for (const int32_t variant : {10, 5, 15, 15, 0, 20}) {
        maxHp.Reset();
        maxHp.Add(variant);
        results.push_back(maxHp.SettleUp());
    }
    EXPECT_EQ(results, (std::vector<int32_t>{10, 0, 5, 0, 0, 5}));
    EXPECT_EQ(maxHp.Highest(), 20);
}

TEST(MonsterExtensionsTest, DifficultyRatesRoundHalfToEven) {
    GameCommon::Data::Monster monster;
    monster.Attack = 5;
    monster.Defense = 4;
    monster.Hp = 45;
    monster.CriticalChance = 0.2f;
    monster.CriticalDamage = 1.5f;
    monster.DodgeChance = 0.1f;
    Vrel::PellanSupport::GameCommon::Data::Difficulty hard;
    hard.AttackRate = 4.5f;  // 22.5 -> 22
    hard.HpRate = 1.5f;      // 67.5 -> 68
    hard.CriticalChanceRate = 2;
    hard.DodgeChanceRate = 0.5f;
    const TrainedStats stats = MonsterExtensions::GetStatsWithDifficulty(monster, &hard);
    EXPECT_EQ(stats.Attack, 22);
    EXPECT_EQ(stats.Defense, 4);
    EXPECT_EQ(stats.Hp, 68);
    EXPECT_EQ(stats.MaxHp, 68);
    EXPECT_FLOAT_EQ(stats.CriticalChance, 0.4f);
    EXPECT_FLOAT_EQ(stats.CriticalDamage, 1.5f);
    EXPECT_FLOAT_EQ(stats.DodgeChance, 0.05f);
    EXPECT_EQ(stats.Origin(), &monster);
    EXPECT_EQ(stats.ToString(),
              "Attack:5=>22\nDefense:4=>4\nCriticalChance:0.2=>0.4\nCriticalDamage:1.5=>1.5\nHp:45=>68\n"
              "MaxHp:45=>68\nDodgeChande:0.1=>0.05");

    const TrainedStats plain = MonsterExtensions::GetStatsWithDifficulty(monster, nullptr);
    EXPECT_EQ(plain.Attack, 5);
    EXPECT_EQ(plain.Hp, 45);
    EXPECT_FLOAT_EQ(plain.DodgeChance, 0.1f);
}

}  // namespace
}  // namespace qel
