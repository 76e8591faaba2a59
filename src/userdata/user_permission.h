/*
 * Defines the user permission levels as byte values, pairs each with its name, and turns a value
 * into text through EnumToString.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/enum_names.h"

namespace qel::Vrel::PellanSupport::GameCommon::Model {

// There is deliberately no value 1: the byte forms refuse it.
enum class UserPermission : uint8_t { Normal = 0, Tester = 2, Administrator = 3, Developer = 4, TestBot = 5 };

// A new level needs its row here as well; to_array takes the array size from the rows.
constexpr auto EnumMembers(UserPermission) {
    return std::to_array<EnumMember<UserPermission>>({
        {UserPermission::Normal, "Normal"},
        {UserPermission::Tester, "Tester"},
        {UserPermission::Administrator, "Administrator"},
        {UserPermission::Developer, "Developer"},
        {UserPermission::TestBot, "TestBot"},
    });
}
constexpr std::string_view EnumTypeName(UserPermission) {
    return "UserPermission";
}
inline std::string FormatValue(UserPermission value) {
    return EnumToString(value);
}

}  // namespace qel::Vrel::PellanSupport::GameCommon::Model
