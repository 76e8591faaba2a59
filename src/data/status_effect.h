#pragma once

// Status effects: stackable states a fighter holds in battle (table StatusEffectTable). A row's
// Description says what it does: its Type is, as a rule, one timing bit (when it acts) OR one element
// bit (what it is); StackDownTypes say at which events stacks are removed.
//
//   const auto& burn = StatusEffect::Table()->Item(1020003);
//   if ((burn->StackDownAt & StatusEffect::StackDownType::PerTurn) != StatusEffect::StackDownType::None) ...
//
// StackDownAt is not in the data: StatusEffect::FillStackDownAt sets it for every row after loading.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/enum_names.h"
#include "core/record_declaration.h"
#include "data/data_table.h"
#include "data/i_display.h"
#include "data/target_side_type_flag.h"

namespace qel::GameCommon::Data {

// The types nested in StatusEffect, apart so that its interface can name them.
struct StatusEffectTypes {
    // The low 16 bits name the event; the bits of All (0xFFFF0000) remove every stack at once.
    enum class StackDownType : uint32_t {
        None = 0,
        PerTurn = 1,
        UnderAttack = 0x10,
        Attack = 0x100,
        Never = 0x8000,
        AllPerTurn = 0x20002,
        AllUnderAttack = 0x200020,
        AllAttack = 0x2000200,
        Immediate = 0x80000000,
        All = 0xFFFF0000,
    };

    enum class EffectElement : uint32_t {
        None = 0,
        Defense = 1,
        Incapacitated = 2,
        Precedence = 4,
        Damage = 8,
        StatsModifier = 16,
        StatusEffect = 32,
        DamageModifier = 64,
        Accelerator = 128,
        SkillCountModifier = 256,
        Unstoppable = 512,
        BloodSucking = 1024,
        CounterAttack = 2048,
    };

    enum class EffectTiming : uint64_t {
        None = 0,
        AnytimeType = uint64_t{1} << 32,
        DefenseType = uint64_t{1} << 33,
        TrySkillType = uint64_t{1} << 34,
        StackdownType = uint64_t{1} << 35,
        StatsModifierType = uint64_t{1} << 36,
        PreAttackType = uint64_t{1} << 37,
        BloodSuckingType = uint64_t{1} << 38,
        PostAttackType = uint64_t{1} << 39,
        DamageModifierType = uint64_t{1} << 40,
        CounterAttackType = uint64_t{1} << 41,
        StackOutType = uint64_t{1} << 42,
    };

    // A timing bit OR an element bit.
    enum class EffectType : uint64_t {
        None = 0,
        ElementMask = 0xFFFFFFFF,
        Defense = 0x200000001,
        Incapacitated = 0x400000002,
        Precedence = 0x100000004,
        Damage = 0x800000008,
        StatsModifier = 0x1000000010,
        StatusEffect = 0x2000000020,
        DamageModifier = 0x10000000040,
        Accelerator = 0x100000080,
        SkillCountModifier = 0x100,
        Unstoppable = 0x400000200,
        BloodSucking = 0x4000000400,
        CounterAttack = 0x20000000800,
        StackOutDamage = 0x40000000008,
        StackOutStatusEffect = 0x40000000020,
    };

    // None and PerStack multiply Value by the stack count; Fixed uses it once.
    enum class EffectValueCalculateType : int32_t { None = 0, PerStack = 1, Fixed = 2 };

    // The stat a stats modifier changes: Attack, Defense and MaxHp add Value, the chances Value x 0.01.
    enum class EffectValueType : int32_t {
        None = 0,
        Attack = 1,
        Defense = 2,
        MaxHp = 3,
        CriticalChance = 4,
        CriticalDamage = 5,
        DodgeChance = 6,
    };

    struct EffectDescription {
        // A status-giving effect as a source of the status it gives.
        class IStatusEffecType {
          public:
            virtual ~IStatusEffecType() = default;
            virtual int32_t GetTableId() const = 0;
            virtual int32_t GetStackDownDelay() const = 0;

          protected:
            IStatusEffecType() = default;
            IStatusEffecType(const IStatusEffecType&) = default;
            IStatusEffecType& operator=(const IStatusEffecType&) = default;
        };

        EffectType Type = EffectType::None;
        // The amount per stack, or for a status-giving effect the id of the status given.
        int32_t Value = 0;
        // For a status-giving effect, the stack-down delay of the status given.
        int32_t ValueExtra = 0;
        EffectValueCalculateType ValueCalculateType = EffectValueCalculateType::None;
        EffectValueType ValueType = EffectValueType::None;

        static auto Members() {
            return DeclareRecord<EffectDescription>(
                "GameCommon.Data.StatusEffect.EffectDescription", Member("Type", &EffectDescription::Type),
                Member("Value", &EffectDescription::Value), Member("ValueExtra", &EffectDescription::ValueExtra),
                Member("ValueCalculateType", &EffectDescription::ValueCalculateType),
                Member("ValueType", &EffectDescription::ValueType));
        }
    };

    friend constexpr auto EnumMembers(StackDownType) {
        return std::to_array<EnumMember<StackDownType>>({
            {StackDownType::None, "None"},
            {StackDownType::PerTurn, "PerTurn"},
            {StackDownType::UnderAttack, "UnderAttack"},
            {StackDownType::Attack, "Attack"},
            {StackDownType::Never, "Never"},
            {StackDownType::AllPerTurn, "AllPerTurn"},
            {StackDownType::AllUnderAttack, "AllUnderAttack"},
            {StackDownType::AllAttack, "AllAttack"},
            {StackDownType::Immediate, "Immediate"},
            {StackDownType::All, "All"},
        });
    }
    friend constexpr bool IsFlagsEnum(StackDownType) { return true; }
    friend constexpr std::string_view EnumTypeName(StackDownType) { return "StackDownType"; }

    friend constexpr auto EnumMembers(EffectElement) {
        return std::to_array<EnumMember<EffectElement>>({
            {EffectElement::None, "None"},
            {EffectElement::Defense, "Defense"},
            {EffectElement::Incapacitated, "Incapacitated"},
            {EffectElement::Precedence, "Precedence"},
            {EffectElement::Damage, "Damage"},
            {EffectElement::StatsModifier, "StatsModifier"},
            {EffectElement::StatusEffect, "StatusEffect"},
            {EffectElement::DamageModifier, "DamageModifier"},
            {EffectElement::Accelerator, "Accelerator"},
            {EffectElement::SkillCountModifier, "SkillCountModifier"},
            {EffectElement::Unstoppable, "Unstoppable"},
            {EffectElement::BloodSucking, "BloodSucking"},
            {EffectElement::CounterAttack, "CounterAttack"},
        });
    }
    friend constexpr bool IsFlagsEnum(EffectElement) { return true; }
    friend constexpr std::string_view EnumTypeName(EffectElement) { return "EffectElement"; }

    friend constexpr auto EnumMembers(EffectTiming) {
        return std::to_array<EnumMember<EffectTiming>>({
            {EffectTiming::None, "None"},
            {EffectTiming::AnytimeType, "AnytimeType"},
            {EffectTiming::DefenseType, "DefenseType"},
            {EffectTiming::TrySkillType, "TrySkillType"},
            {EffectTiming::StackdownType, "StackdownType"},
            {EffectTiming::StatsModifierType, "StatsModifierType"},
            {EffectTiming::PreAttackType, "PreAttackType"},
            {EffectTiming::BloodSuckingType, "BloodSuckingType"},
            {EffectTiming::PostAttackType, "PostAttackType"},
            {EffectTiming::DamageModifierType, "DamageModifierType"},
            {EffectTiming::CounterAttackType, "CounterAttackType"},
            {EffectTiming::StackOutType, "StackOutType"},
        });
    }
    friend constexpr bool IsFlagsEnum(EffectTiming) { return true; }
    friend constexpr std::string_view EnumTypeName(EffectTiming) { return "EffectTiming"; }

    friend constexpr auto EnumMembers(EffectType) {
        return std::to_array<EnumMember<EffectType>>({
            {EffectType::None, "None"},
            {EffectType::ElementMask, "ElementMask"},
            {EffectType::Defense, "Defense"},
            {EffectType::Incapacitated, "Incapacitated"},
            {EffectType::Precedence, "Precedence"},
            {EffectType::Damage, "Damage"},
            {EffectType::StatsModifier, "StatsModifier"},
            {EffectType::StatusEffect, "StatusEffect"},
            {EffectType::DamageModifier, "DamageModifier"},
            {EffectType::Accelerator, "Accelerator"},
            {EffectType::SkillCountModifier, "SkillCountModifier"},
            {EffectType::Unstoppable, "Unstoppable"},
            {EffectType::BloodSucking, "BloodSucking"},
            {EffectType::CounterAttack, "CounterAttack"},
            {EffectType::StackOutDamage, "StackOutDamage"},
            {EffectType::StackOutStatusEffect, "StackOutStatusEffect"},
        });
    }
    friend constexpr std::string_view EnumTypeName(EffectType) { return "EffectType"; }

    friend constexpr auto EnumMembers(EffectValueCalculateType) {
        return std::to_array<EnumMember<EffectValueCalculateType>>({
            {EffectValueCalculateType::None, "None"},
            {EffectValueCalculateType::PerStack, "PerStack"},
            {EffectValueCalculateType::Fixed, "Fixed"},
        });
    }
    friend constexpr std::string_view EnumTypeName(EffectValueCalculateType) { return "EffectValueCalculateType"; }

    friend constexpr auto EnumMembers(EffectValueType) {
        return std::to_array<EnumMember<EffectValueType>>({
            {EffectValueType::None, "None"},
            {EffectValueType::Attack, "Attack"},
            {EffectValueType::Defense, "Defense"},
            {EffectValueType::MaxHp, "MaxHp"},
            {EffectValueType::CriticalChance, "CriticalChance"},
            {EffectValueType::CriticalDamage, "CriticalDamage"},
            {EffectValueType::DodgeChance, "DodgeChance"},
        });
    }
    friend constexpr std::string_view EnumTypeName(EffectValueType) { return "EffectValueType"; }

    friend constexpr StackDownType operator|(StackDownType a, StackDownType b) {
        return static_cast<StackDownType>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
    }
    friend constexpr StackDownType operator&(StackDownType a, StackDownType b) {
        return static_cast<StackDownType>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
    }
    friend constexpr EffectElement operator|(EffectElement a, EffectElement b) {
        return static_cast<EffectElement>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
    }
    friend constexpr EffectElement operator&(EffectElement a, EffectElement b) {
        return static_cast<EffectElement>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
    }
};

// A status-effect row as the battle reads it.
class IStatusEffect {
  public:
    using StackDownType = StatusEffectTypes::StackDownType;
    using EffectElement = StatusEffectTypes::EffectElement;
    using EffectDescription = StatusEffectTypes::EffectDescription;

    virtual ~IStatusEffect() = default;

    virtual int32_t GetId() const = 0;
    virtual std::string GetName() const = 0;
    // The StackDownAt mask.
    virtual StackDownType GetStackDownType() const = 0;
    // The low 32 bits of the description's type; None without a description.
    virtual EffectElement GetElement() const = 0;
    // May be absent.
    virtual const std::optional<EffectDescription>& GetEffectDescription() const = 0;
    virtual bool GetHarmful() const = 0;
    virtual int32_t GetStackDownThreshold() const = 0;
    // The row's Target, or defaultTarget when that is None.
    virtual TargetSideTypeFlag GetTarget(TargetSideTypeFlag defaultTarget) const = 0;

  protected:
    IStatusEffect() = default;
    IStatusEffect(const IStatusEffect&) = default;
    IStatusEffect& operator=(const IStatusEffect&) = default;
};

struct StatusEffect : StatusEffectTypes, DataTable<StatusEffect>, IStatusEffect, IDisplay {
    using StackDownType = StatusEffectTypes::StackDownType;
    using EffectElement = StatusEffectTypes::EffectElement;
    using EffectDescription = StatusEffectTypes::EffectDescription;

    // 1020000 + data.
    int32_t Id = 0;
    std::string Name;
    // The description shown (the display's).
    std::string InfoDesc;
    bool Harmful = false;
    // At least one entry.
    std::vector<StackDownType> StackDownTypes;
    // Not in the data: the OR of StackDownTypes (FillStackDownAt).
    StackDownType StackDownAt = StackDownType::None;
    // Stacks are removed only while the stack count is at least this.
    int32_t StackDownThreshold = 0;
    // The side its own effect reaches; None means the caller's default.
    TargetSideTypeFlag Target = TargetSideTypeFlag::None;
    std::optional<EffectDescription> Description;

    // The OR of StackDownTypes; None for a row without any.
    StackDownType ComputeStackDownAt() const;

    // Sets StackDownAt of every loaded row (none when the table never loaded).
    static void FillStackDownAt();

    int32_t GetId() const override { return Id; }
    std::string GetName() const override { return Name; }
    StackDownType GetStackDownType() const override { return StackDownAt; }
    EffectElement GetElement() const override;
    const std::optional<EffectDescription>& GetEffectDescription() const override { return Description; }
    bool GetHarmful() const override { return Harmful; }
    int32_t GetStackDownThreshold() const override { return StackDownThreshold; }
    TargetSideTypeFlag GetTarget(TargetSideTypeFlag defaultTarget) const override {
        return Target != TargetSideTypeFlag::None ? Target : defaultTarget;
    }

    std::string GetImage() const override { return std::to_string(Id); }
    std::string GetDescription() const override { return InfoDesc; }

    static auto Members() {
        return DeclareRecord<StatusEffect>(
            "GameCommon.Data.StatusEffect", Member("Id", &StatusEffect::Id), Member("Name", &StatusEffect::Name),
            Member("InfoDesc", &StatusEffect::InfoDesc), Member("Harmful", &StatusEffect::Harmful),
            Member("StackDownTypes", &StatusEffect::StackDownTypes),
            Member("StackDownThreshold", &StatusEffect::StackDownThreshold), Member("Target", &StatusEffect::Target),
            Member("Description", &StatusEffect::Description));
    }
};

}  // namespace qel::GameCommon::Data
