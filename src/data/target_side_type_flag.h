/*
 * Defines a two-bit set of sides, with the name table and the operators that combine and test such
 * sets.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/enum_names.h"

namespace qel::GameCommon::Data {

// The side or sides an effect reaches.
enum class TargetSideTypeFlag : int32_t {
    None = 0,
    Enemy = 1,
    Ally = 2,
    // Both bits together: Enemy | Ally is 1 | 2 = 3. A further side would need its own bit, 4, and
    // a new value here.
    All = 3,
};

// The unnamed parameter only selects the overload by its type; its value is never read.
constexpr auto EnumMembers(TargetSideTypeFlag) {
    return std::to_array<EnumMember<TargetSideTypeFlag>>({
        {TargetSideTypeFlag::None, "None"},
        {TargetSideTypeFlag::Enemy, "Enemy"},
        {TargetSideTypeFlag::Ally, "Ally"},
        {TargetSideTypeFlag::All, "All"},
    });
}
constexpr bool IsFlagsEnum(TargetSideTypeFlag) {
    return true;
}
constexpr std::string_view EnumTypeName(TargetSideTypeFlag) {
    return "TargetSideTypeFlag";
}
inline std::string FormatValue(TargetSideTypeFlag value) {
    return EnumToString(value);
}

constexpr TargetSideTypeFlag operator|(TargetSideTypeFlag a, TargetSideTypeFlag b) {
    return static_cast<TargetSideTypeFlag>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
// Keeps the sides found in both sets: All & Ally is 3 & 2 = Ally, while Enemy & Ally is None.
constexpr TargetSideTypeFlag operator&(TargetSideTypeFlag a, TargetSideTypeFlag b) {
    return static_cast<TargetSideTypeFlag>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}

class TargetSideTypeFlagExtensions {
  public:
    TargetSideTypeFlagExtensions() = delete;

    // True when the two sets share a side.
    static constexpr bool IsTypeOf(TargetSideTypeFlag a, TargetSideTypeFlag b) {
        // One shared bit is enough, so All and Enemy match (3 & 1 = 1). None matches nothing, not
        // even None.
        return (static_cast<int32_t>(a) & static_cast<int32_t>(b)) != 0;
    }
};

}  // namespace qel::GameCommon::Data
