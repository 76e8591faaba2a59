/*
 * Holds a finished set of stats behind the IStats interface, so readers need not know how the
 * numbers were made. The values are kept exactly as passed, without clamping or comparing hp with
 * max hp, and no setter exists, so different numbers need a new object.
 */
#pragma once

// Stats fixed at construction, with the stats they were made from (a monster under a difficulty).

#include "data/i_stats.h"

namespace qel::Vrel::Game {

class TrainedStats final : public GameCommon::Data::IStats {
  public:
    TrainedStats(int32_t attack, int32_t defense, float criticalChance, float criticalDamage, int32_t hp,
                 int32_t maxHp, float dodgeChance, const GameCommon::Data::IStats* origin)
        : _attack(attack),
          _defense(defense),
          _criticalChance(criticalChance),
          _criticalDamage(criticalDamage),
          _hp(hp),
          _maxHp(maxHp),
          _dodgeChance(dodgeChance),
          _origin(origin) {}

    int32_t GetAttack() const override { return _attack; }
    int32_t GetDefense() const override { return _defense; }
    float GetCriticalChance() const override { return _criticalChance; }
    float GetCriticalDamage() const override { return _criticalDamage; }
    int32_t GetHp() const override { return _hp; }
    int32_t GetMaxHp() const override { return _maxHp; }
    float GetDodgeChance() const override { return _dodgeChance; }
    const GameCommon::Data::IStats* Origin() const { return _origin; }

  private:
    int32_t _attack;
    int32_t _defense;
    float _criticalChance;
    float _criticalDamage;
    int32_t _hp;
    int32_t _maxHp;
    float _dodgeChance;
    // Not owned, so it must stay alive for as long as Origin() is used. The getters never read it,
    // and later changes to it do not show in this object.
    const GameCommon::Data::IStats* _origin;
};

}  // namespace qel::Vrel::Game
