/*
 * Defines the sign-in kinds and what lets them be named, formatted and used as a message field.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/enum_names.h"
#include "userdata/proto_contract.h"

namespace qel::Vrel::PellanSupport::GameCommon::Message {

// How an account signed in.
enum class AuthType : uint8_t { None = 0, Bot = 2, Guest = 4, PlayGamesSignIn = 6, GameCenter = 8 };

// Overload resolution uses just the parameter's type; its value is ignored. An enumerator added
// above needs its own row here to have a name.
constexpr auto EnumMembers(AuthType) {
    return std::to_array<EnumMember<AuthType>>({
        {AuthType::None, "None"},
        {AuthType::Bot, "Bot"},
        {AuthType::Guest, "Guest"},
        {AuthType::PlayGamesSignIn, "PlayGamesSignIn"},
        {AuthType::GameCenter, "GameCenter"},
    });
}
constexpr std::string_view EnumTypeName(AuthType) {
    return "AuthType";
}
inline std::string FormatValue(AuthType value) {
    return EnumToString(value);
}

}  // namespace qel::Vrel::PellanSupport::GameCommon::Message

// Lets PqLogin and PrLogin hold the enum directly as field 1.
template <>
struct qel::ProtoContract<qel::Vrel::PellanSupport::GameCommon::Message::AuthType>
    : qel::proto::EnumMessageContract<qel::Vrel::PellanSupport::GameCommon::Message::AuthType> {};
