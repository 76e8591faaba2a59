#pragma once

#include <optional>
#include <string_view>

#include "core/enum_names.h"

namespace qel::detail {

// As the original runtime's Enum.TryParse read a text without its ignore-case flag: white space
// around it ignored, then a member name matched case-sensitively, or a number in the range of the
// underlying type, named or not.
template <NamedEnum E>
std::optional<E> TryParseEnumExact(std::string_view text) {
    text = TrimEnumText(text);
    for (const auto& member : AllEnumMembers<E>()) {
        if (member.name == text) return member.value;
    }
    if (!text.empty() && (text[0] == '-' || text[0] == '+' || (text[0] >= '0' && text[0] <= '9'))) {
        return TryParseEnum<E>(text);
    }
    return std::nullopt;
}

}  // namespace qel::detail
