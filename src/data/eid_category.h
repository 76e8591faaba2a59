/*
 * Defines the category constants as compile-time objects and lists them through All(). The
 * constants are declared inside the class and defined after it, since their types are complete
 * only there. An imaginary category reuses a real category's number with the sign flipped, so the
 * two share a number yet stay distinct.
 */
#pragma once

// The entity-id categories of the client's tables (the arithmetic is core/eid_helper.h).
//
//   EidHelper::MakeId(EidCategory::Skill, 12);             // 1030012
//   EidHelper::GetCategory<EidCategory>(10000005);        // EidCategory::StageEvent

#include <span>
#include <string_view>

#include "core/eid_helper.h"

namespace qel::GameCommon::Data {

class EidCategory : public Ostrel::GameCommon::Data::EidHelper::Category {
  public:
    // A category of ids that no table holds, numbered as the negated real category.
    class ImaginaryCategory;

    constexpr EidCategory(int id, std::string_view name) : Category(id, name) {}

    // A new category needs three edits: a declaration here, a definition below and an entry in
    // All(), which nothing fills in by itself.
    static const EidCategory ShopProduct;
    static const EidCategory DiscountPromotion;
    static const EidCategory Localization;
    static const EidCategory Value;
    static const EidCategory StatusEffect;
    static const EidCategory Skill;
    // ImaginaryCategory is still incomplete here, which a static member's declaration allows but
    // its definition does not.
    static const ImaginaryCategory SkillRecovery;
    static const EidCategory Emblem;
    static const EidCategory Item;
    static const EidCategory Character;
    static const EidCategory StageEventFlag;
    static const EidCategory Scenario;
    static const EidCategory Monster;
    static const EidCategory Reward;
    static const EidCategory Difficulty;
    static const EidCategory Achievement;
    static const EidCategory FateLevel;
    static const EidCategory StageEvent;

    static std::span<const EidCategory* const> All();
};

class EidCategory::ImaginaryCategory final : public EidCategory {
  public:
    // Takes the real, positive number and negates it itself, so callers must not pass a negated
    // one.
    constexpr ImaginaryCategory(int realCategoryId, std::string_view name) : EidCategory(-realCategoryId, name) {}
};

// constinit makes the compiler reject a definition that would need run-time initialization, so
// static initializers in other source files can use these constants whatever their order.
constinit inline const EidCategory EidCategory::ShopProduct{50, "ShopProduct"};
constinit inline const EidCategory EidCategory::DiscountPromotion{51, "DiscountPromotion"};
constinit inline const EidCategory EidCategory::Localization{83, "Localization"};
constinit inline const EidCategory EidCategory::Value{101, "Value"};
constinit inline const EidCategory EidCategory::StatusEffect{102, "StatusEffect"};
constinit inline const EidCategory EidCategory::Skill{103, "Skill"};
// Given 103 like Skill, but stored as -103.
constinit inline const EidCategory::ImaginaryCategory EidCategory::SkillRecovery{103, "SkillRecovery"};
constinit inline const EidCategory EidCategory::Emblem{104, "Emblem"};
constinit inline const EidCategory EidCategory::Item{105, "Item"};
constinit inline const EidCategory EidCategory::Character{106, "Character"};
constinit inline const EidCategory EidCategory::StageEventFlag{107, "StageEventFlag"};
constinit inline const EidCategory EidCategory::Scenario{108, "Scenario"};
constinit inline const EidCategory EidCategory::Monster{201, "Monster"};
constinit inline const EidCategory EidCategory::Reward{202, "Reward"};
constinit inline const EidCategory EidCategory::Difficulty{203, "Difficulty"};
constinit inline const EidCategory EidCategory::Achievement{204, "Achievement"};
constinit inline const EidCategory EidCategory::FateLevel{901, "FateLevel"};
constinit inline const EidCategory EidCategory::StageEvent{1001, "StageEvent"};

inline std::span<const EidCategory* const> EidCategory::All() {
    // Holds pointers because the entries differ in type, and the ImaginaryCategory one converts to
    // its base without a copy. The array is static, so the returned span stays valid after the
    // call. The order is that of the definitions above.
    static constexpr const EidCategory* values[] = {
        &ShopProduct,    &DiscountPromotion, &Localization, &Value,  &StatusEffect,
        &Skill,          &SkillRecovery,     &Emblem,       &Item,   &Character,
        &StageEventFlag, &Scenario,          &Monster,      &Reward, &Difficulty,
        &Achievement,    &FateLevel,         &StageEvent};
    return values;
}

}  // namespace qel::GameCommon::Data
