/*
 * Builds a monster's battle stats by multiplying its row values with the rates of an optional
 * difficulty, where a null spec leaves them unscaled.
 */
#include "battle/monster_extensions.h"

#include "base/round.h"

namespace qel {

TrainedStats MonsterExtensions::GetStatsWithDifficulty(
    const GameCommon::Data::Monster& monster, const Vrel::PellanSupport::GameCommon::Data::IDifficultySpec* spec) {
    const float attackRate = spec != nullptr ? spec->GetAttackRate() : 1.0f;
    const float hpRate = spec != nullptr ? spec->GetHpRate() : 1.0f;
    const float criticalRate = spec != nullptr ? spec->GetCriticalChanceRate() : 1.0f;
    const float dodgeRate = spec != nullptr ? spec->GetDodgeChanceRate() : 1.0f;
    const float attack = static_cast<float>(monster.GetAttack()) * attackRate;
    const float hp = static_cast<float>(monster.GetHp()) * hpRate;
    const float maxHp = static_cast<float>(monster.GetMaxHp()) * hpRate;
    const float critical = monster.GetCriticalChance() * criticalRate;
    const float dodge = monster.GetDodgeChance() * dodgeRate;
    // The inner call rounds and the outer one turns the whole number into an int32_t. An attack of
    // 5 at rate 1.5 gives 7.5 and becomes 8; at rate 0.5 it gives 2.5 and becomes 2.
    return TrainedStats(RoundHalfEvenToInt32(RoundHalfEven(attack)), monster.GetDefense(), critical,
                        monster.GetCriticalDamage(), RoundHalfEvenToInt32(RoundHalfEven(hp)),
                        RoundHalfEvenToInt32(RoundHalfEven(maxHp)), dodge, &monster);
}

}  // namespace qel
