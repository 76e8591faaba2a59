#pragma once

// A fighter's stats. Chances are fractions (0.05 is 5 %); CriticalDamage is the multiplier of a critical
// hit.

#include <cstdint>

namespace qel::GameCommon::Data {

class IStats {
  public:
    virtual ~IStats() = default;

    virtual int32_t GetAttack() const = 0;
    virtual int32_t GetDefense() const = 0;
    virtual float GetCriticalChance() const = 0;
    virtual float GetCriticalDamage() const = 0;
    virtual int32_t GetHp() const = 0;
    virtual int32_t GetMaxHp() const = 0;
    virtual float GetDodgeChance() const = 0;

  protected:
    IStats() = default;
    IStats(const IStats&) = default;
    IStats& operator=(const IStats&) = default;
};

}  // namespace qel::GameCommon::Data
