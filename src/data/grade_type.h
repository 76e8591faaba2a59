/*
 * Defines the grades together with the name table and the overloads through which generic enum
 * code finds them.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/enum_names.h"

namespace qel::GameCommon::Data {

enum class GradeType : int32_t {
    None = 0,
    Common = 1,
    Uncommon = 2,
    Rare = 3,
    Epic = 4,
    Legendary = 5,
    Mythic = 6,
};

// The parameter is unnamed because its type alone selects the overload. A new grade needs an entry
// here too, as the compiler does not check the list against the enum.
constexpr auto EnumMembers(GradeType) {
    return std::to_array<EnumMember<GradeType>>({
        {GradeType::None, "None"},
        {GradeType::Common, "Common"},
        {GradeType::Uncommon, "Uncommon"},
        {GradeType::Rare, "Rare"},
        {GradeType::Epic, "Epic"},
        {GradeType::Legendary, "Legendary"},
        {GradeType::Mythic, "Mythic"},
    });
}
constexpr std::string_view EnumTypeName(GradeType) {
    return "GradeType";
}
inline std::string FormatValue(GradeType value) {
    return EnumToString(value);
}

}  // namespace qel::GameCommon::Data
