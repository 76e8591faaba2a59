/*
 * Pairs each packet type with its printable name; the numbers go into the two lowest flag bits of
 * a frame, so a value has to stay within 0 to 3.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/enum_names.h"

namespace qel::Pellan::Core::Message {

enum class PacketType : int32_t { Simple = 0, Request = 1, Reply = 2 };

constexpr auto EnumMembers(PacketType) {
    return std::to_array<EnumMember<PacketType>>(
        {{PacketType::Simple, "Simple"}, {PacketType::Request, "Request"}, {PacketType::Reply, "Reply"}});
}
constexpr std::string_view EnumTypeName(PacketType) {
    return "PacketType";
}
inline std::string FormatValue(PacketType value) {
    return EnumToString(value);
}

}  // namespace qel::Pellan::Core::Message
