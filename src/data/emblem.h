#pragma once

// Emblems (table EmblemTable): crest abilities with one effect per level. An effect fires on the turns
// its At flags name, with chance Prob, giving its status-effect goods to the side the emblem's Target
// names.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/enum_names.h"
#include "core/record_declaration.h"
#include "data/data_table.h"
#include "data/goods.h"
#include "data/i_display.h"
#include "data/target_side_type_flag.h"

namespace qel::GameCommon::Data {

// The types nested in Emblem, apart so that its interface can name them.
struct EmblemTypes {
    enum class ActivationType : int32_t {
        None = 0,
        Start = 1,
        EveryTurn = 2,
        Every2Turns = 4,
        Every3Turns = 8,
        Every4Turns = 16,
        Every5Turns = 32,
        Every6Turns = 64,
        Every7Turns = 128,
    };

    struct Effect {
        // When it may fire.
        ActivationType At = ActivationType::None;
        // Chance from 0 to 1.
        float Prob = 0;
        // The run keeps it with the held emblem for ordering and display.
        int32_t Tier = 0;
        // The status effect given (an S goods) and its stack count.
        std::optional<Goods> StatusEffect;

        static auto Members() {
            return DeclareRecord<Effect>("GameCommon.Data.Emblem.Effect", Member("At", &Effect::At),
                                         Member("Prob", &Effect::Prob), Member("Tier", &Effect::Tier),
                                         Member("StatusEffect", &Effect::StatusEffect));
        }
    };

    friend constexpr auto EnumMembers(ActivationType) {
        return std::to_array<EnumMember<ActivationType>>({
            {ActivationType::None, "None"},
            {ActivationType::Start, "Start"},
            {ActivationType::EveryTurn, "EveryTurn"},
            {ActivationType::Every2Turns, "Every2Turns"},
            {ActivationType::Every3Turns, "Every3Turns"},
            {ActivationType::Every4Turns, "Every4Turns"},
            {ActivationType::Every5Turns, "Every5Turns"},
            {ActivationType::Every6Turns, "Every6Turns"},
            {ActivationType::Every7Turns, "Every7Turns"},
        });
    }
    friend constexpr bool IsFlagsEnum(ActivationType) { return true; }
    friend constexpr std::string_view EnumTypeName(ActivationType) { return "ActivationType"; }

    friend constexpr ActivationType operator|(ActivationType a, ActivationType b) {
        return static_cast<ActivationType>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
    }
    friend constexpr ActivationType operator&(ActivationType a, ActivationType b) {
        return static_cast<ActivationType>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
    }
};

// An emblem row as the run and the battle read it.
class IEmblem {
  public:
    using Effect = EmblemTypes::Effect;

    virtual ~IEmblem() = default;

    // A fate emblem is kept apart from ordinary ones and not counted against the emblem kind limit.
    virtual bool GetIsFate() const = 0;
    virtual int32_t GetMaxLevel() const = 0;
    // Who receives the effect's status: Ally the holder, Enemy the opponent.
    virtual TargetSideTypeFlag GetTarget() const = 0;
    // The effect of a level (from 1): Effects[min(MaxLevel, level) - 1], the last effect past the end;
    // null below level 1 or for an emblem without effects.
    virtual const Effect* operator[](int32_t level) const = 0;
    // The per-level template with "{At}", "{Prob}" and "{StackCount}" placeholders.
    virtual std::string GetLevelText() const = 0;

  protected:
    IEmblem() = default;
    IEmblem(const IEmblem&) = default;
    IEmblem& operator=(const IEmblem&) = default;
};

struct Emblem : EmblemTypes, DataTable<Emblem>, IEmblem, IDisplay {
    using ActivationType = EmblemTypes::ActivationType;
    using Effect = EmblemTypes::Effect;

    // 1040000 + data.
    int32_t Id = 0;
    std::string Name;
    bool IsFate = false;
    int32_t MaxLevel = 0;
    TargetSideTypeFlag Target = TargetSideTypeFlag::None;
    // One per level, level 1 first; at least one.
    std::vector<Effect> Effects;
    std::string LevelText;
    std::string Text;

    bool GetIsFate() const override { return IsFate; }
    int32_t GetMaxLevel() const override { return MaxLevel; }
    TargetSideTypeFlag GetTarget() const override { return Target; }
    const Effect* operator[](int32_t level) const override;
    std::string GetLevelText() const override { return LevelText; }

    std::string GetName() const override { return Name; }
    std::string GetImage() const override { return std::to_string(Id); }
    std::string GetDescription() const override { return Text; }

    static auto Members() {
        return DeclareRecord<Emblem>("GameCommon.Data.Emblem", Member("Id", &Emblem::Id), Member("Name", &Emblem::Name),
                                     Member("IsFate", &Emblem::IsFate), Member("MaxLevel", &Emblem::MaxLevel),
                                     Member("Target", &Emblem::Target), Member("Effects", &Emblem::Effects),
                                     Member("LevelText", &Emblem::LevelText), Member("Text", &Emblem::Text));
    }
};

}  // namespace qel::GameCommon::Data
