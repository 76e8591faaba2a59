/*
 * Numbers the kinds of shared goods and gives their names as text. The names come from the
 * EnumMembers table through EnumToString, separately from the one-letter codes used in the text
 * form of goods, so a new kind needs an entry in both tables.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/enum_names.h"

namespace qel::Vrel::PellanSupport::GameCommon::Data {

// The kinds of the goods shared with the server; unlike the client's kinds there is no stage-event flag.
enum class GoodsType : int32_t {
    // The negative of Skill's 103, so a kind must be kept in a signed type.
    SkillRecovery = -103,
    None = 0,
    Value = 101,
    StatusEffect = 102,
    Skill = 103,
    Emblem = 104,
    Item = 105,
    Character = 106,
    // 107 is not assigned; the kinds are not a gapless range to loop over.
    Scenario = 108,
};

constexpr auto EnumMembers(GoodsType) {
    return std::to_array<EnumMember<GoodsType>>({
        {GoodsType::SkillRecovery, "SkillRecovery"},
        {GoodsType::None, "None"},
        {GoodsType::Value, "Value"},
        {GoodsType::StatusEffect, "StatusEffect"},
        {GoodsType::Skill, "Skill"},
        {GoodsType::Emblem, "Emblem"},
        {GoodsType::Item, "Item"},
        {GoodsType::Character, "Character"},
        {GoodsType::Scenario, "Scenario"},
    });
}
constexpr std::string_view EnumTypeName(GoodsType) {
    return "GoodsType";
}
inline std::string FormatValue(GoodsType value) {
    return EnumToString(value);
}

}  // namespace qel::Vrel::PellanSupport::GameCommon::Data
