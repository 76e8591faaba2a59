/*
 * Defines the kinds of stage event as bit values, with their names for text conversion and the
 * operators that combine and test them. The helper functions take the enum only to be chosen by
 * its type.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/enum_names.h"

namespace qel::GameCommon::Data {

// The kind of a stage event.
enum class StageEventType : int32_t {
    None = 0,
    Main = 1,
    Sub = 2,
    // Equal to Main | Sub (1 | 2 = 3), so Normal & Main is not None. A test for Normal itself must
    // compare the masked result with Normal.
    Normal = 3,
    Boss = 256,
    GameOver = 4096,
    GameClear = 8192,
    Special = 1048576,
};

constexpr auto EnumMembers(StageEventType) {
    return std::to_array<EnumMember<StageEventType>>({
        {StageEventType::None, "None"},
        {StageEventType::Main, "Main"},
        {StageEventType::Sub, "Sub"},
        {StageEventType::Normal, "Normal"},
        {StageEventType::Boss, "Boss"},
        {StageEventType::GameOver, "GameOver"},
        {StageEventType::GameClear, "GameClear"},
        {StageEventType::Special, "Special"},
    });
}
constexpr bool IsFlagsEnum(StageEventType) {
    return true;
}
constexpr std::string_view EnumTypeName(StageEventType) {
    return "StageEventType";
}
inline std::string FormatValue(StageEventType value) {
    return EnumToString(value);
}

constexpr StageEventType operator|(StageEventType a, StageEventType b) {
    return static_cast<StageEventType>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
// The result does not convert to bool; compare it with None, which Boss & Main gives.
constexpr StageEventType operator&(StageEventType a, StageEventType b) {
    return static_cast<StageEventType>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}

}  // namespace qel::GameCommon::Data
