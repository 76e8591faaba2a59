/*
 * Derives a monster's fighting stats by multiplying its table values with the difficulty's rates,
 * leaving the table row itself unchanged.
 */
#include "adventure/monster_extensions.h"

#include "base/round.h"

namespace qel::Vrel::Game {

namespace {

// The product stays in float, so values above 2^24 can lose their last digits. Ties go to the even
// neighbour: 5 at rate 1.5 is 7.5 and gives 8, while 5 at 0.5 is 2.5 and gives 2.
int32_t Scaled(int32_t value, float rate) {
    const float product = static_cast<float>(value) * rate;
    return RoundHalfEvenToInt32(RoundHalfEven(product));
}

}  // namespace

TrainedStats MonsterExtensions::GetStatsWithDifficulty(const GameCommon::Data::Monster& monster,
                                                       const PellanSupport::GameCommon::Data::IDifficultySpec* spec) {
    const float attackRate = spec != nullptr ? spec->GetAttackRate() : 1.0f;
    const float hpRate = spec != nullptr ? spec->GetHpRate() : 1.0f;
    const float criticalRate = spec != nullptr ? spec->GetCriticalChanceRate() : 1.0f;
    const float dodgeRate = spec != nullptr ? spec->GetDodgeChanceRate() : 1.0f;
    // Current and maximum hp are scaled apart but by the same rate, so equal inputs stay equal
    // after rounding.
    return TrainedStats(Scaled(monster.GetAttack(), attackRate), monster.GetDefense(),
                        monster.GetCriticalChance() * criticalRate, monster.GetCriticalDamage(),
                        Scaled(monster.GetHp(), hpRate), Scaled(monster.GetMaxHp(), hpRate),
                        monster.GetDodgeChance() * dodgeRate, &monster);
}

}  // namespace qel::Vrel::Game
