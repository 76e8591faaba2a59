#pragma once

#include <cstdint>
#include <string>

namespace qel::Vrel::PellanSupport::GameCommon::Data {

// A difficulty as the play log, the monster stats and the battle read it.
class IDifficultySpec {
  public:
    virtual ~IDifficultySpec() = default;

    // Every difficulty but Practice is recorded in the play log.
    virtual bool IsRecordable() const = 0;
    // Log points added to a run's base points when above 0.
    virtual int32_t GetExtraPoint() const = 0;
    virtual float GetAttackRate() const = 0;
    virtual float GetHpRate() const = 0;
    virtual float GetCriticalChanceRate() const = 0;
    virtual float GetDodgeChanceRate() const = 0;
    // "{Name}:{AttackRate}:{HpRate}:{CriticalChanceRate}:{DodgeChanceRate}".
    virtual std::string ToLogString() const = 0;

  protected:
    IDifficultySpec() = default;
    IDifficultySpec(const IDifficultySpec&) = default;
    IDifficultySpec& operator=(const IDifficultySpec&) = default;
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Data
