/*
 * Checks how a skill's number of uses and its description text follow from the grade and from the
 * stats of caster and target. Skills are built by hand or parsed from JSON, without any design
 * table. FakeFactor and FakeStats feed chosen numbers into GetEffectText, which combines them with
 * each effect's factor and writes the results into the placeholders of the text.
 */
#include "data/skill_extensions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "battle/skill_effect_calculator.h"
#include "core/json_helper.h"
#include "data/skill.h"

namespace qel::GameCommon::Data {
namespace {

// Attack, hp and maximum hp can be set and start at 0; the remaining stats are fixed at 0, so a
// formula that reads the wrong stat shows up as a zero.
class FakeStats final : public IStats {
  public:
    int32_t attack = 0;
    int32_t hp = 0;
    int32_t maxHp = 0;
    int32_t GetAttack() const override { return attack; }
    int32_t GetDefense() const override { return 0; }
    float GetCriticalChance() const override { return 0; }
    float GetCriticalDamage() const override { return 0; }
    int32_t GetHp() const override { return hp; }
    int32_t GetMaxHp() const override { return maxHp; }
    float GetDodgeChance() const override { return 0; }
};

// Stats() hands out a reference to the member, so the fake must outlive its use. A status effect
// id absent from stacks counts as 0 stacks.
class FakeFactor final : public ISkillEffectFactor {
  public:
    FakeStats stats;
    std::map<int32_t, int32_t> stacks;
    const IStats& Stats() const override { return stats; }
    int32_t GetStatusEffectStackCount(int32_t tableId) const override {
        const auto it = stacks.find(tableId);
        return it == stacks.end() ? 0 : it->second;
    }
};

Skill SkillFrom(const std::string& json) {
    return JsonHelper::DeserializeObject<Skill>(json);
}

TEST(SkillExtensionsTest, CountWithGradeAddsUsesAboveTheOwnGradeUpToMythic) {
    Skill skill;
    skill.Count = 3;
    skill.CountGradeFactor = 1;
    skill.Grade = GradeType::Rare;
    struct Case {
        int32_t grade;
        int32_t uses;
    };
    // Uses are 3 plus one per grade above Rare, which is 3. Grade 5 gives 3 + 2 = 5; grade 9 is
    // capped at Mythic, 6, and gives 6; grade 2 lies below the skill's own grade and takes nothing
    // away.
    for (const Case& c : {Case{5, 5}, Case{9, 6}, Case{6, 6}, Case{3, 3}, Case{2, 3}}) {
        EXPECT_EQ(SkillExtensions::CountWithGrade(skill, c.grade), std::make_pair(c.uses, 999)) << c.grade;
    }
    skill.CountGradeFactor = 0;
    EXPECT_EQ(SkillExtensions::CountWithGrade(skill, GradeType::Mythic), std::make_pair(3, 999));

    Skill unlimited;
    // A Count of 0 means unlimited, but the grade bonus is still added: one grade above Common
    // gives 0 + 2 = 2, and the own grade leaves 0.
    unlimited.Count = 0;
    unlimited.CountGradeFactor = 2;
    unlimited.Grade = GradeType::Common;
    EXPECT_TRUE(unlimited.Unlimited());
    EXPECT_EQ(SkillExtensions::CountWithGrade(unlimited, GradeType::Uncommon).first, 2);
    EXPECT_EQ(SkillExtensions::CountWithGrade(unlimited, GradeType::Common).first, 0);
}

TEST(SkillExtensionsTest, EffectTextFillsFactorsAndValues) {
    // A placeholder without an index reads the first effect, and ":1" reads the second. Index 5
    // has no effect and still yields 1, while the unknown name Foo leaves its placeholder
    // untouched. The second effect scales with the target's hp, so it shows "?" when no target is
    // given.
    const Skill skill = SkillFrom(R"({
        "Id": 1030001, "Grade": "Rare",
        "Text": "Deal {Factor:%} of attack ({Effect:N}), {Factor:N:1} stacks, {Factor:N:5}; {Foo:N} {Effect:N:1}",
        "Effects": [
            {"Type": "Attack", "FactorType": "Attack", "BaseFactor": 1.2, "GradeFactor": 0.1, "Target": "Enemy"},
            {"Type": "StateEffect", "FactorType": "TargetHp", "BaseFactor": 3, "Target": "Enemy"}
        ]})");
    FakeFactor caster;
    caster.stats.attack = 1000;
    // One grade above the skill's own: factor 1.3, effect 1300 (shown with a group separator).
    EXPECT_EQ(SkillExtensions::GetEffectText(skill, GradeType::Epic, caster, nullptr),
              "Deal 130% of attack (1,300), 3 stacks, 1; {Foo:N} ?");
    // With a target the second effect can be computed as 3 * 7 = 21. At the skill's own grade
    // GradeFactor adds nothing, so the first factor stays 1.2.
    FakeFactor target;
    target.stats.hp = 7;
    EXPECT_EQ(SkillExtensions::GetEffectText(skill, GradeType::Rare, caster, &target),
              "Deal 120% of attack (1,200), 3 stacks, 1; {Foo:N} 21");
}

TEST(SkillExtensionsTest, EffectValuesAreFlooredAndTextsWithoutPlaceholdersStay) {
    const Skill skill = SkillFrom(R"({"Grade": 1, "Text": "Heal {Effect:N}.",
        "Effects": [{"Type": "Heal", "FactorType": "MaxHp", "BaseFactor": 0.15}]})");
    FakeFactor caster;
    // 99 * 0.15 = 14.85, which is cut to 14 and not rounded to 15.
    caster.stats.maxHp = 99;
    EXPECT_EQ(SkillExtensions::GetEffectText(skill, GradeType::Common, caster, nullptr), "Heal 14.");

    Skill plain = skill;
    plain.Text = "Nothing to fill {here}.";
    EXPECT_EQ(SkillExtensions::GetEffectText(plain, GradeType::Common, caster, nullptr), "Nothing to fill {here}.");
    // With no effects to read from, even a valid placeholder stays as written.
    Skill empty;
    empty.Text = "{Factor:%}";
    EXPECT_EQ(SkillExtensions::GetEffectText(empty, GradeType::Common, caster, nullptr), "{Factor:%}");
}

TEST(SkillTest, TargetingEnemyNeedsAnEnemyBit) {
    Skill skill;
    EXPECT_FALSE(skill.IsTargetingEnemy());
    skill.Effects.push_back({});
    skill.Effects.back().Target = TargetSideTypeFlag::Ally;
    EXPECT_FALSE(skill.IsTargetingEnemy());
    skill.Effects.push_back({});
    // All includes the enemy bit, and one such effect is enough although the first targets allies
    // only.
    skill.Effects.back().Target = TargetSideTypeFlag::All;
    EXPECT_TRUE(skill.IsTargetingEnemy());
}

}  // namespace
}  // namespace qel::GameCommon::Data
