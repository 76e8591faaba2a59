/*
 * Gives the outcomes of a header parse their numbers and printable names; success is positive and
 * each failure negative, so the sign alone tells them apart and 0 is neither.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/enum_names.h"

namespace qel::Pellan::Framework::Network::Connection {

enum class ParseHeaderResult : int32_t {
    Ok = 1,
    NotEnoughDataReceived = -1,
    ExceptionOccured = -2,
    InvalidPacketType = -3,
    FailedToGetMessageId = -4,
};

constexpr auto EnumMembers(ParseHeaderResult) {
    // Written by hand: a new enumerator needs its own row here, while the array size follows from
    // the rows.
    return std::to_array<EnumMember<ParseHeaderResult>>({
        {ParseHeaderResult::Ok, "Ok"},
        {ParseHeaderResult::NotEnoughDataReceived, "NotEnoughDataReceived"},
        {ParseHeaderResult::ExceptionOccured, "ExceptionOccured"},
        {ParseHeaderResult::InvalidPacketType, "InvalidPacketType"},
        {ParseHeaderResult::FailedToGetMessageId, "FailedToGetMessageId"},
    });
}
constexpr std::string_view EnumTypeName(ParseHeaderResult) {
    return "ParseHeaderResult";
}
inline std::string FormatValue(ParseHeaderResult value) {
    return EnumToString(value);
}

}  // namespace qel::Pellan::Framework::Network::Connection
