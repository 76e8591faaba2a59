/*
 * Gives the class enum its numbers and its text names: EnumMembers pairs the two, and FormatValue
 * turns a value into text through EnumToString.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/enum_names.h"

namespace qel::GameCommon::Data {

// The class of a character, and the class restriction of a skill or item offered as a reward.
enum class ClassType : int32_t {
    // The default of Character::Class, so a row that sets no class holds this value.
    None = 0,
    Warrior = 1,
    Hunter = 2,
    Wizard = 3,
    Saint = 4,
    Assassin = 5,
    Barbarian = 6,
    Engineer = 7,
    Witch = 8,
    Druid = 9,
    Samurai = 10,
    Vampire = 11,
    Automata = 12,
    All = 13,
};

// The argument only selects the overload by its type; its value is not used. A new enumerator
// needs its own row here, while std::to_array works out the length.
constexpr auto EnumMembers(ClassType) {
    return std::to_array<EnumMember<ClassType>>({
        {ClassType::None, "None"},
        {ClassType::Warrior, "Warrior"},
        {ClassType::Hunter, "Hunter"},
        {ClassType::Wizard, "Wizard"},
        {ClassType::Saint, "Saint"},
        {ClassType::Assassin, "Assassin"},
        {ClassType::Barbarian, "Barbarian"},
        {ClassType::Engineer, "Engineer"},
        {ClassType::Witch, "Witch"},
        {ClassType::Druid, "Druid"},
        {ClassType::Samurai, "Samurai"},
        {ClassType::Vampire, "Vampire"},
        {ClassType::Automata, "Automata"},
        {ClassType::All, "All"},
    });
}
constexpr std::string_view EnumTypeName(ClassType) {
    return "ClassType";
}
inline std::string FormatValue(ClassType value) {
    return EnumToString(value);
}

}  // namespace qel::GameCommon::Data
