#pragma once

// ISkillEffectFactor and the value of a skill effect for a caster: (BaseFactor + GradeFactor x level) x factor, in
// single precision, the factor chosen by the effect's FactorType from the caster or, for the Target... types, from the
// target. Without a target those are not computable.
//
//   SkillEffectCalculator calculator(attacker);
//   auto [value, computable] = calculator.ComputeEffectValue(effect, level, &defender);

#include <cstdint>
#include <utility>

#include "data/i_stats.h"
#include "data/skill.h"

namespace qel {

// The source of skill-effect factors: a fighter in battle, or the run's state for description texts.
class ISkillEffectFactor {
  public:
    virtual ~ISkillEffectFactor() = default;

    virtual const GameCommon::Data::IStats& Stats() const = 0;
    // The current stack count of the status effect with that id on this side; 0 when absent.
    virtual int32_t GetStatusEffectStackCount(int32_t tableId) const = 0;

  protected:
    ISkillEffectFactor() = default;
    ISkillEffectFactor(const ISkillEffectFactor&) = default;
    ISkillEffectFactor& operator=(const ISkillEffectFactor&) = default;
};

class SkillEffectCalculator {
  public:
    // The caster must outlive the calculator.
    explicit SkillEffectCalculator(const ISkillEffectFactor& factor) : _factor(&factor) {}

    // (value, computable); (0, false) for a target factor without a target. The grade term counts only
    // when level is not 0. Changes nothing.
    std::pair<float, bool> ComputeEffectValue(const GameCommon::Data::Skill::SkillEffect& effect, int32_t level,
                                              const ISkillEffectFactor* target) const;
    // (found, factor): None and any type outside the enumeration give (true, 1).
    std::pair<bool, int32_t> GetFactorValue(const GameCommon::Data::Skill::SkillEffect& effect,
                                            const ISkillEffectFactor* target) const;
    // (the value floored to an int, computable).
    std::pair<int32_t, bool> ComputeStackCount(const GameCommon::Data::Skill::SkillEffect& effect, int32_t level,
                                               const ISkillEffectFactor* target) const;
    // BaseFactor + GradeFactor x level, the grade term only when level is not 0.
    static float ComputeFactor(const GameCommon::Data::Skill::SkillEffect& effect, int32_t level);

  private:
    const ISkillEffectFactor* _factor;
};

}  // namespace qel
