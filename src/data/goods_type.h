#pragma once

// The nine kinds of client goods, a smart enumeration: Id is the kind's entity-id category, Name its
// letter in goods texts, Alias its full name (the reward cards pick the kind's icon by it). Kinds are
// compared by identity. The kinds with a table look rows up to give a goods its class, grade and
// display; a missing row falls back to None (skills, items, characters) or the base answers.
//
//   const GoodsType& kind = Enumeration::FromDisplayName<GoodsType>("K");   // &GoodsType::Skill
//   kind.GetGrade(1030012);                                                 // the skill row's grade

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/enumeration.h"
#include "data/class_type.h"
#include "data/grade_type.h"
#include "data/i_display.h"

namespace qel::GameCommon::Data {

class GoodsType : public Enumeration {
  public:
    class ValueType;
    class StatusEffectType;
    class SkillType;
    class EmblemType;
    class ItemType;
    class CharacterType;

    // The display of a goods whose row is missing: empty name, image and description.
    class FakeDisplay final : public IDisplay {
      public:
        std::string GetName() const override { return {}; }
        std::string GetImage() const override { return {}; }
        std::string GetDescription() const override { return {}; }

        static const std::shared_ptr<const IDisplay>& Empty();
    };

    constexpr GoodsType(int category, std::string_view letter, std::string_view alias)
        : Enumeration(category, letter), _alias(alias) {}

    std::string_view Alias() const { return _alias; }

    // All, for kinds without a class.
    virtual ClassType GetClass(int id) const;
    virtual GradeType GetGrade(int id) const;
    virtual std::shared_ptr<const IDisplay> GetDisplay(int id) const;
    // The count as "{0}".
    virtual std::string ToNumericFormat(int count) const;

    static const ValueType Value;
    static const StatusEffectType StatusEffect;
    static const SkillType Skill;
    static const GoodsType SkillRecovery;
    static const EmblemType Emblem;
    static const ItemType Item;
    static const CharacterType Character;
    static const GoodsType StageEventFlag;
    static const GoodsType Scenario;

    static std::span<const GoodsType* const> All();

  private:
    std::string_view _alias;
};

class GoodsType::ValueType final : public GoodsType {
  public:
    using GoodsType::GoodsType;
    std::shared_ptr<const IDisplay> GetDisplay(int id) const override;
};

class GoodsType::StatusEffectType final : public GoodsType {
  public:
    using GoodsType::GoodsType;
    std::shared_ptr<const IDisplay> GetDisplay(int id) const override;
};

class GoodsType::SkillType final : public GoodsType {
  public:
    using GoodsType::GoodsType;
    ClassType GetClass(int id) const override;
    GradeType GetGrade(int id) const override;
    std::shared_ptr<const IDisplay> GetDisplay(int id) const override;
};

class GoodsType::EmblemType final : public GoodsType {
  public:
    using GoodsType::GoodsType;
    std::shared_ptr<const IDisplay> GetDisplay(int id) const override;
    // "{0}Lv".
    std::string ToNumericFormat(int count) const override;
};

class GoodsType::ItemType final : public GoodsType {
  public:
    using GoodsType::GoodsType;
    ClassType GetClass(int id) const override;
    GradeType GetGrade(int id) const override;
    std::shared_ptr<const IDisplay> GetDisplay(int id) const override;
};

class GoodsType::CharacterType final : public GoodsType {
  public:
    using GoodsType::GoodsType;
    ClassType GetClass(int id) const override;
    std::shared_ptr<const IDisplay> GetDisplay(int id) const override;
};

constinit inline const GoodsType::ValueType GoodsType::Value{101, "V", "Value"};
constinit inline const GoodsType::StatusEffectType GoodsType::StatusEffect{102, "S", "StatusEffect"};
constinit inline const GoodsType::SkillType GoodsType::Skill{103, "K", "Skill"};
constinit inline const GoodsType GoodsType::SkillRecovery{-103, "R", "SkillRecovery"};
constinit inline const GoodsType::EmblemType GoodsType::Emblem{104, "E", "Emblem"};
constinit inline const GoodsType::ItemType GoodsType::Item{105, "I", "Item"};
constinit inline const GoodsType::CharacterType GoodsType::Character{106, "C", "Character"};
constinit inline const GoodsType GoodsType::StageEventFlag{107, "F", "StageEventFlag"};
constinit inline const GoodsType GoodsType::Scenario{108, "O", "Scenario"};

inline std::span<const GoodsType* const> GoodsType::All() {
    static constexpr const GoodsType* values[] = {&Value, &StatusEffect, &Skill,          &SkillRecovery, &Emblem,
                                                  &Item,  &Character,    &StageEventFlag, &Scenario};
    return values;
}

}  // namespace qel::GameCommon::Data
