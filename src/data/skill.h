#pragma once

// Skills (table SkillTable): what one use does, as effects applied in order, how many uses a grade
// gives, and the description with number placeholders (SkillExtensions fills them).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/enum_names.h"
#include "core/record_declaration.h"
#include "data/class_type.h"
#include "data/data_table.h"
#include "data/grade_type.h"
#include "data/i_display.h"
#include "data/target_side_type_flag.h"

namespace qel::GameCommon::Data {

// The types nested in Skill, apart so that its interface can name them.
struct SkillTypes {
    enum class EffectType : int32_t { Attack = 0, Heal = 1, StateEffect = 2, StateMultiplier = 3, SkillCharger = 4 };

    // The quantity that scales an effect; the Target... ones need a target.
    enum class FactorType : int32_t {
        None = 0,
        Attack = 1,
        Defense = 2,
        MaxHp = 3,
        LostHp = 4,
        Hp = 5,
        StatusEffectStackCount = 6,
        TargetMaxHp = 7,
        TargetLostHp = 8,
        TargetHp = 9,
        TargetStatusEffectStackCount = 10,
    };

    // The value of an effect is (BaseFactor + GradeFactor x level) x factor, level being the held grade
    // minus the skill's Grade (SkillEffectCalculator).
    struct SkillEffect {
        EffectType Type = EffectType::Attack;
        SkillTypes::FactorType FactorType = SkillTypes::FactorType::None;
        float BaseFactor = 0;
        float GradeFactor = 0;
        // The status whose stacks are the factor of the two stack-count factor types.
        int32_t FactorTableId = 0;
        // The status given or multiplied by StateEffect and StateMultiplier.
        int32_t TableId = 0;
        TargetSideTypeFlag Target = TargetSideTypeFlag::None;
        // Delay given to the statuses this effect gives.
        int32_t StackDownDelay = 0;

        static auto Members() {
            return DeclareRecord<SkillEffect>(
                "GameCommon.Data.Skill.SkillEffect", Member("Type", &SkillEffect::Type),
                Member("FactorType", &SkillEffect::FactorType), Member("BaseFactor", &SkillEffect::BaseFactor),
                Member("GradeFactor", &SkillEffect::GradeFactor), Member("FactorTableId", &SkillEffect::FactorTableId),
                Member("TableId", &SkillEffect::TableId), Member("Target", &SkillEffect::Target),
                Member("StackDownDelay", &SkillEffect::StackDownDelay));
        }
    };

    friend constexpr auto EnumMembers(EffectType) {
        return std::to_array<EnumMember<EffectType>>({
            {EffectType::Attack, "Attack"},
            {EffectType::Heal, "Heal"},
            {EffectType::StateEffect, "StateEffect"},
            {EffectType::StateMultiplier, "StateMultiplier"},
            {EffectType::SkillCharger, "SkillCharger"},
        });
    }
    friend constexpr std::string_view EnumTypeName(EffectType) { return "EffectType"; }

    friend constexpr auto EnumMembers(FactorType) {
        return std::to_array<EnumMember<FactorType>>({
            {FactorType::None, "None"},
            {FactorType::Attack, "Attack"},
            {FactorType::Defense, "Defense"},
            {FactorType::MaxHp, "MaxHp"},
            {FactorType::LostHp, "LostHp"},
            {FactorType::Hp, "Hp"},
            {FactorType::StatusEffectStackCount, "StatusEffectStackCount"},
            {FactorType::TargetMaxHp, "TargetMaxHp"},
            {FactorType::TargetLostHp, "TargetLostHp"},
            {FactorType::TargetHp, "TargetHp"},
            {FactorType::TargetStatusEffectStackCount, "TargetStatusEffectStackCount"},
        });
    }
    friend constexpr std::string_view EnumTypeName(FactorType) { return "FactorType"; }
};

// A skill row as the skill operations and the battle read it.
class ISkill {
  public:
    using SkillEffect = SkillTypes::SkillEffect;

    virtual ~ISkill() = default;

    virtual int32_t GetId() const = 0;
    // The grade the skill has when first gained.
    virtual GradeType GetGrade() const = 0;
    virtual const std::vector<SkillEffect>& GetEffects() const = 0;
    // The skill this one upgrades, or 0.
    virtual int32_t GetPrerequisite() const = 0;
    virtual bool GetConsumeTurn() const = 0;
    // Uses at the skill's own grade; 0 is unlimited.
    virtual int32_t GetCount() const = 0;
    virtual int32_t GetCountGradeFactor() const = 0;
    virtual int32_t GetCoolTime() const = 0;
    bool Unlimited() const { return GetCount() == 0; }
    virtual std::string GetReadyText() const = 0;
    // The description with its placeholders unfilled.
    virtual std::string GetSkillText() const = 0;
    // Some effect reaches the enemy side.
    virtual bool IsTargetingEnemy() const = 0;

  protected:
    ISkill() = default;
    ISkill(const ISkill&) = default;
    ISkill& operator=(const ISkill&) = default;
};

struct Skill : SkillTypes, DataTable<Skill>, ISkill, IDisplay {
    using SkillEffect = SkillTypes::SkillEffect;

    // 1030000 + data.
    int32_t Id = 0;
    std::string Name;
    // The description, with placeholders such as "{Factor:%}" or "{Effect:N:1}".
    std::string Text;
    std::string FlavorText;
    GradeType Grade = GradeType::None;
    // The class restriction as a reward (All for every class).
    ClassType Class = ClassType::None;
    std::vector<SkillEffect> Effects;
    int32_t Prerequisite = 0;
    bool ConsumeTurn = false;
    int32_t Count = 0;
    // Extra uses per grade above the skill's own grade.
    int32_t CountGradeFactor = 0;
    int32_t CoolTime = 0;
    // The line a monster announces when it prepares the skill.
    std::string ReadyText;

    int32_t GetId() const override { return Id; }
    GradeType GetGrade() const override { return Grade; }
    const std::vector<SkillEffect>& GetEffects() const override { return Effects; }
    int32_t GetPrerequisite() const override { return Prerequisite; }
    bool GetConsumeTurn() const override { return ConsumeTurn; }
    int32_t GetCount() const override { return Count; }
    int32_t GetCountGradeFactor() const override { return CountGradeFactor; }
    int32_t GetCoolTime() const override { return CoolTime; }
    std::string GetReadyText() const override { return ReadyText; }
    std::string GetSkillText() const override { return Text; }
    bool IsTargetingEnemy() const override;

    std::string GetName() const override { return Name; }
    std::string GetImage() const override { return std::to_string(Id); }
    std::string GetDescription() const override { return Text; }

    static auto Members() {
        return DeclareRecord<Skill>("GameCommon.Data.Skill", Member("Id", &Skill::Id), Member("Name", &Skill::Name),
                                    Member("Text", &Skill::Text), Member("FlavorText", &Skill::FlavorText),
                                    Member("Grade", &Skill::Grade), Member("Class", &Skill::Class),
                                    Member("Effects", &Skill::Effects), Member("Prerequisite", &Skill::Prerequisite),
                                    Member("ConsumeTurn", &Skill::ConsumeTurn), Member("Count", &Skill::Count),
                                    Member("CountGradeFactor", &Skill::CountGradeFactor),
                                    Member("CoolTime", &Skill::CoolTime), Member("ReadyText", &Skill::ReadyText));
    }
};

}  // namespace qel::GameCommon::Data
