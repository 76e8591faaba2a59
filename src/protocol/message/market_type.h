/*
 * Defines the store kinds and the overloads and contract that give them names, text and a message
 * field form.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/enum_names.h"
#include "userdata/proto_contract.h"

namespace qel::Vrel::PellanSupport::GameCommon::Message {

// The store a purchase was made in.
enum class MarketType : uint8_t { None = 0, AppleStore = 11, GoogleStore = 12 };

// Picked by argument type alone. The rows pair values with names, so 11 is AppleStore and 12 is
// GoogleStore.
constexpr auto EnumMembers(MarketType) {
    return std::to_array<EnumMember<MarketType>>({
        {MarketType::None, "None"},
        {MarketType::AppleStore, "AppleStore"},
        {MarketType::GoogleStore, "GoogleStore"},
    });
}
constexpr std::string_view EnumTypeName(MarketType) {
    return "MarketType";
}
inline std::string FormatValue(MarketType value) {
    return EnumToString(value);
}

}  // namespace qel::Vrel::PellanSupport::GameCommon::Message

// Needed by the Market fields of the purchase requests and of ReceiptInfo.
template <>
struct qel::ProtoContract<qel::Vrel::PellanSupport::GameCommon::Message::MarketType>
    : qel::proto::EnumMessageContract<qel::Vrel::PellanSupport::GameCommon::Message::MarketType> {};
