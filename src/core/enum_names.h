#pragma once

// Member names of plain C++ enumerations, which the language cannot list: each enumeration declares
// them once, beside its own declaration, as an EnumMembers function found by argument-dependent lookup.
// Flag enumerations add IsFlagsEnum; EnumTypeName gives the bare type name where texts need it.
//
//   enum class Kind : int32_t { None = 0, Fire = 1, Water = 2 };
//   constexpr auto EnumMembers(Kind) {
//       return std::to_array<EnumMember<Kind>>({{Kind::None, "None"}, {Kind::Fire, "Fire"}, {Kind::Water, "Water"}});
//   }
//   constexpr bool IsFlagsEnum(Kind) { return true; }        // only for flags
//   constexpr std::string_view EnumTypeName(Kind) { return "Kind"; }
//   inline std::string FormatValue(Kind k) { return EnumToString(k); }  // for base/format.h
//
// Texts follow the managed runtime: a named value is its name; a flag combination its member names in
// ascending value order joined by ", "; anything else its number.

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/parse.h"

namespace qel {

template <class E>
struct EnumMember {
    E value;
    std::string_view name;
};

namespace detail {

// Blocks lookup in enclosing namespaces, so only the declarations beside the enumeration count.
void EnumMembers() = delete;
void IsFlagsEnum() = delete;
void EnumTypeName() = delete;

bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b);
std::string_view TrimEnumText(std::string_view text);

}  // namespace detail

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    {EnumMembers(e)};
};

template <NamedEnum E>
constexpr bool IsFlags() {
    if constexpr (requires(E e) { IsFlagsEnum(e); }) {
        return IsFlagsEnum(E{});
    } else {
        return false;
    }
}

template <NamedEnum E>
constexpr auto AllEnumMembers() {
    return EnumMembers(E{});
}

// The bare type name, when the enumeration declares one; empty otherwise.
template <class E>
constexpr std::string_view EnumTypeNameOf() {
    if constexpr (std::is_enum_v<E>) {
        if constexpr (requires {
                          { EnumTypeName(std::declval<E>()) } -> std::convertible_to<std::string_view>;
                      }) {
            return EnumTypeName(E{});
        } else {
            return {};
        }
    } else {
        return {};
    }
}

template <NamedEnum E>
constexpr uint64_t EnumBits(E value) {
    return static_cast<uint64_t>(static_cast<std::make_unsigned_t<std::underlying_type_t<E>>>(value));
}

// The name of a member with exactly this value (the first declared), or none.
template <NamedEnum E>
std::optional<std::string_view> EnumName(E value) {
    for (const auto& member : AllEnumMembers<E>()) {
        if (member.value == value) return member.name;
    }
    return std::nullopt;
}

// Member names for a flag combination, or none when some bit has no member (or the value is 0 and no
// member is 0). Non-flag enumerations only ever have their one name.
template <NamedEnum E>
std::optional<std::string> EnumNames(E value) {
    if (const auto name = EnumName(value)) return std::string(*name);
    if constexpr (!IsFlags<E>()) {
        return std::nullopt;
    } else {
        const auto members = AllEnumMembers<E>();
        std::vector<const EnumMember<E>*> sorted;
        for (const auto& member : members) sorted.push_back(&member);
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto* a, const auto* b) { return EnumBits(a->value) < EnumBits(b->value); });
        uint64_t rest = EnumBits(value);
        std::vector<std::string_view> picked;
        for (auto it = sorted.rbegin(); it != sorted.rend() && rest != 0; ++it) {
            const uint64_t bits = EnumBits((*it)->value);
            if (bits != 0 && (rest & bits) == bits) {
                rest &= ~bits;
                picked.push_back((*it)->name);
            }
        }
        if (rest != 0 || picked.empty()) return std::nullopt;
        std::string text;
        for (auto it = picked.rbegin(); it != picked.rend(); ++it) {
            if (!text.empty()) text += ", ";
            text += *it;
        }
        return text;
    }
}

template <NamedEnum E>
std::string EnumToString(E value) {
    if (auto names = EnumNames(value)) return std::move(*names);
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

// A member name (exact first, then ignoring ASCII case), a number, or for flags names joined by ",".
template <NamedEnum E>
std::optional<E> TryParseEnum(std::string_view text) {
    using U = std::underlying_type_t<E>;
    text = detail::TrimEnumText(text);
    if (text.empty()) return std::nullopt;
    if (text[0] == '-' || text[0] == '+' || (text[0] >= '0' && text[0] <= '9')) {
        if constexpr (std::is_signed_v<U>) {
            const auto number = TryParseInt64(text);
            if (!number || *number < static_cast<int64_t>(std::numeric_limits<U>::min()) ||
                *number > static_cast<int64_t>(std::numeric_limits<U>::max())) {
                return std::nullopt;
            }
            return static_cast<E>(static_cast<U>(*number));
        } else {
            const auto number = TryParseUInt64(text);
            if (!number || *number > static_cast<uint64_t>(std::numeric_limits<U>::max())) return std::nullopt;
            return static_cast<E>(static_cast<U>(*number));
        }
    }
    const auto findOne = [](std::string_view name) -> std::optional<E> {
        const auto members = AllEnumMembers<E>();
        for (const auto& member : members) {
            if (member.name == name) return member.value;
        }
        for (const auto& member : members) {
            if (detail::EqualsIgnoreCaseAscii(member.name, name)) return member.value;
        }
        return std::nullopt;
    };
    if constexpr (!IsFlags<E>()) {
        return findOne(text);
    } else {
        uint64_t bits = 0;
        size_t start = 0;
        while (true) {
            const size_t comma = text.find(',', start);
            const auto part = detail::TrimEnumText(text.substr(start, comma - start));
            const auto member = findOne(part);
            if (!member) return std::nullopt;
            bits |= EnumBits(*member);
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        return static_cast<E>(static_cast<U>(bits));
    }
}

}  // namespace qel
