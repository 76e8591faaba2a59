#include "battle/skill_effect_calculator.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>

namespace qel {
namespace {

using GameCommon::Data::IStats;
using GameCommon::Data::Skill;
using FactorType = Skill::FactorType;

// Is both the factor source and its own stats, so Stats() can return the object itself. Critical
// and dodge values are 0, as no expected value here depends on them.
class Fighter final : public ISkillEffectFactor, public IStats {
  public:
    Fighter(int32_t attack, int32_t defense, int32_t hp, int32_t maxHp)
        : _attack(attack), _defense(defense), _hp(hp), _maxHp(maxHp) {}

    std::map<int32_t, int32_t> stacks;

    const IStats& Stats() const override { return *this; }
    int32_t GetStatusEffectStackCount(int32_t tableId) const override {
        const auto it = stacks.find(tableId);
        // A status not held counts as 0 stacks, so a factor built on it gives 0 and not a failure.
        return it == stacks.end() ? 0 : it->second;
    }
    int32_t GetAttack() const override { return _attack; }
    int32_t GetDefense() const override { return _defense; }
    float GetCriticalChance() const override { return 0; }
    float GetCriticalDamage() const override { return 0; }
    int32_t GetHp() const override { return _hp; }
    int32_t GetMaxHp() const override { return _maxHp; }
    float GetDodgeChance() const override { return 0; }

  private:
    int32_t _attack, _defense, _hp, _maxHp;
};

Skill::SkillEffect Effect(FactorType type, float base, float grade) {
    Skill::SkillEffect effect;
    effect.FactorType = type;
    effect.BaseFactor = base;
    effect.GradeFactor = grade;
    // The same id has to be the key in a fighter's stacks, or the stack count factors would find
    // nothing.
    effect.FactorTableId = 1020001;
    return effect;
}

// The scale is 1.5 + 0.25 x 2 = 2 throughout. Attack gives 20 x 2 = 40, the target's lost HP (40 -
// 12) x 2 = 56. None and the undeclared 42 give the bare scale of 2. Caster and target differ in
// each stat used, so a mix-up of sides would show.
TEST(SkillEffectCalculatorTest, ChoosesTheFactorOfCasterOrTarget) {
    Fighter caster(20, 7, 30, 50);
    caster.stacks[1020001] = 4;
    Fighter target(9, 3, 12, 40);
    target.stacks[1020001] = 6;
    const SkillEffectCalculator calculator(caster);
    struct Case {
        FactorType type;
        float value;
    };
    for (const Case& c : {Case{FactorType::None, 2}, Case{static_cast<FactorType>(42), 2}, Case{FactorType::Attack, 40},
                          Case{FactorType::Defense, 14}, Case{FactorType::MaxHp, 100}, Case{FactorType::LostHp, 40},
                          Case{FactorType::Hp, 60}, Case{FactorType::StatusEffectStackCount, 8},
                          Case{FactorType::TargetMaxHp, 80}, Case{FactorType::TargetLostHp, 56},
                          Case{FactorType::TargetHp, 24}, Case{FactorType::TargetStatusEffectStackCount, 12}}) {
        const auto [value, computable] = calculator.ComputeEffectValue(Effect(c.type, 1.5f, 0.25f), 2, &target);
        EXPECT_TRUE(computable) << static_cast<int>(c.type);
        EXPECT_FLOAT_EQ(value, c.value) << static_cast<int>(c.type);
    }
}

TEST(SkillEffectCalculatorTest, TargetFactorsWithoutATargetAreNotComputable) {
    Fighter caster(20, 7, 30, 50);
    const SkillEffectCalculator calculator(caster);
    for (const FactorType type : {FactorType::TargetMaxHp, FactorType::TargetLostHp, FactorType::TargetHp,
                                  FactorType::TargetStatusEffectStackCount}) {
        EXPECT_EQ(calculator.ComputeEffectValue(Effect(type, 1, 1), 1, nullptr), std::make_pair(0.0f, false));
        EXPECT_EQ(calculator.ComputeStackCount(Effect(type, 1, 1), 1, nullptr), std::make_pair(0, false));
    }
    // A missing target matters just to factors that read it: Attack is still computable, 20 x 1 at
    // level 0.
    EXPECT_EQ(calculator.ComputeEffectValue(Effect(FactorType::Attack, 1, 1), 0, nullptr), std::make_pair(20.0f, true));
}

TEST(SkillEffectCalculatorTest, TheGradeTermCountsOnlyAboveLevelZeroAndStacksAreFloored) {
    Fighter caster(10, 0, 10, 10);
    const SkillEffectCalculator calculator(caster);
    // At level 0 the grade term is left out entirely (infinity x 0 would be NaN).
    const auto effect = Effect(FactorType::Attack, 0.35f, std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(calculator.ComputeEffectValue(effect, 0, nullptr).first, 3.5f);
    // Both scale to 3.5 in size but differ in sign: 3.5 becomes 3 and -3.5 becomes -4, so the
    // count is floored and not cut towards zero.
    EXPECT_EQ(calculator.ComputeStackCount(Effect(FactorType::Attack, 0.35f, 0), 0, nullptr), std::make_pair(3, true));
    EXPECT_EQ(calculator.ComputeStackCount(Effect(FactorType::Attack, -0.35f, 0), 0, nullptr),
              std::make_pair(-4, true));
    // With level -1 the grade term enters with its sign: 1.2 - 0.1 = 1.1.
    EXPECT_FLOAT_EQ(SkillEffectCalculator::ComputeFactor(Effect(FactorType::None, 1.2f, 0.1f), -1), 1.1f);
}

}  // namespace
}  // namespace qel
