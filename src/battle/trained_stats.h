#pragma once

// The plain stats a fighter enters a battle with, remembering the stats they were derived from (a
// monster's row before its difficulty's rates).

#include <cstdint>
#include <string>

#include "data/i_stats.h"

namespace qel {

class TrainedStats final : public GameCommon::Data::IStats {
  public:
    // The origin, when given, must outlive these stats; ToString reads it.
    TrainedStats(int32_t attack, int32_t defense, float criticalChance, float criticalDamage, int32_t hp, int32_t maxHp,
                 float dodgeChance, const GameCommon::Data::IStats* origin)
        : Attack(attack),
          Defense(defense),
          CriticalChance(criticalChance),
          CriticalDamage(criticalDamage),
          Hp(hp),
          MaxHp(maxHp),
          DodgeChance(dodgeChance),
          _origin(origin) {}

    int32_t Attack;
    int32_t Defense;
    float CriticalChance;
    float CriticalDamage;
    int32_t Hp;
    int32_t MaxHp;
    float DodgeChance;

    int32_t GetAttack() const override { return Attack; }
    int32_t GetDefense() const override { return Defense; }
    float GetCriticalChance() const override { return CriticalChance; }
    float GetCriticalDamage() const override { return CriticalDamage; }
    int32_t GetHp() const override { return Hp; }
    int32_t GetMaxHp() const override { return MaxHp; }
    float GetDodgeChance() const override { return DodgeChance; }

    const GameCommon::Data::IStats* Origin() const { return _origin; }

    // One line per stat, "{name}:{origin}=>{trained}"; the origin reads as the trained value without one.
    std::string ToString() const;

  private:
    const GameCommon::Data::IStats* _origin;
};

}  // namespace qel
