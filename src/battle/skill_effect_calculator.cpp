/*
 * Turns a skill effect row into a number. GetFactorValue picks the stat or stack count to scale
 * by, ComputeFactor works out the multiplier for the level, and ComputeEffectValue multiplies the
 * two. ComputeStackCount floors that product. The found flag travels up unchanged as the
 * computable flag, so a caller can tell a real 0 from a missing target.
 */
#include "battle/skill_effect_calculator.h"

#include "base/round.h"

namespace qel {

using FactorType = GameCommon::Data::Skill::FactorType;

std::pair<bool, int32_t> SkillEffectCalculator::GetFactorValue(const GameCommon::Data::Skill::SkillEffect& effect,
                                                               const ISkillEffectFactor* target) const {
    const auto& caster = _factor->Stats();
    switch (effect.FactorType) {
        case FactorType::Attack:
            return {true, caster.GetAttack()};
        case FactorType::Defense:
            return {true, caster.GetDefense()};
        case FactorType::MaxHp:
            return {true, caster.GetMaxHp()};
        case FactorType::LostHp:
            // Subtracted in 64 bits because the current hp may be negative: max 120 and hp -5 give
            // 125, and extreme values cannot overflow a signed int before the wrap.
            return {true, WrapInt32(int64_t{caster.GetMaxHp()} - caster.GetHp())};
        case FactorType::Hp:
            return {true, caster.GetHp()};
        case FactorType::StatusEffectStackCount:
            return {true, _factor->GetStatusEffectStackCount(effect.FactorTableId)};
        case FactorType::TargetMaxHp:
            if (target == nullptr) return {false, 0};
            return {true, target->Stats().GetMaxHp()};
        case FactorType::TargetLostHp:
            if (target == nullptr) return {false, 0};
            return {true, WrapInt32(int64_t{target->Stats().GetMaxHp()} - target->Stats().GetHp())};
        case FactorType::TargetHp:
            if (target == nullptr) return {false, 0};
            return {true, target->Stats().GetHp()};
        case FactorType::TargetStatusEffectStackCount:
            if (target == nullptr) return {false, 0};
            return {true, target->GetStatusEffectStackCount(effect.FactorTableId)};
        case FactorType::None:
        default:
            // A factor of 1 leaves the value at ComputeFactor's result, so a flat amount needs no
            // FactorType in its row.
            return {true, 1};
    }
}

float SkillEffectCalculator::ComputeFactor(const GameCommon::Data::Skill::SkillEffect& effect, int32_t level) {
    // With base 1 and grade 0.5, level 0 gives 1 and level 2 gives 1 + 0.5 x 2 = 2.
    if (level == 0) return effect.BaseFactor;
    return effect.BaseFactor + effect.GradeFactor * static_cast<float>(level);
}

std::pair<float, bool> SkillEffectCalculator::ComputeEffectValue(const GameCommon::Data::Skill::SkillEffect& effect,
                                                                 int32_t level,
                                                                 const ISkillEffectFactor* target) const {
    const auto [found, factor] = GetFactorValue(effect, target);
    // Stops before the multiplication, so the 0 that comes with a missing target is never scaled.
    if (!found) return {0.0f, false};
    return {ComputeFactor(effect, level) * static_cast<float>(factor), true};
}

std::pair<int32_t, bool> SkillEffectCalculator::ComputeStackCount(const GameCommon::Data::Skill::SkillEffect& effect,
                                                                  int32_t level,
                                                                  const ISkillEffectFactor* target) const {
    const auto [value, computable] = ComputeEffectValue(effect, level, target);
    // Flooring goes down, not toward zero: 3.9 becomes 3 and -0.5 becomes -1.
    return {FloorToInt32(value), computable};
}

}  // namespace qel
