#pragma once

// What the containers share for their children: turning a child name into a key or position
// with the runtime's general value conversion, a key back into a name, and telling whether a
// value type is a tracked type (a shared pointer to a tracked object).

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "base/errors.h"
#include "base/parse.h"
#include "core/detail/type_name.h"
#include "userdata/i_trackable.h"

namespace qel::detail {

template <class V>
struct IsTrackedValue : std::false_type {};
template <class U>
struct IsTrackedValue<std::shared_ptr<U>>
    : std::bool_constant<std::is_base_of_v<ITrackable, U> && !std::is_const_v<U>> {};

// The value as a tracked object: null for null, InvalidCastError for a value of another type.
template <class V>
std::shared_ptr<ITrackable> AsTrackable(const V& value) {
    if constexpr (IsTrackedValue<V>::value) {
        return value;
    } else {
        throw InvalidCastError("Unable to cast object of type '" + DotQualifiedName<V>() + "' to type 'ITrackable'.");
    }
}

// The runtime's words for an integer type in its overflow text.
template <class T>
std::string_view RuntimeIntegerPhrase() {
    constexpr bool s = std::is_signed_v<T>;
    switch (sizeof(T)) {
        case 1:
            return s ? "a signed byte" : "an unsigned byte";
        case 2:
            return s ? "an Int16" : "a UInt16";
        case 4:
            return s ? "an Int32" : "a UInt32";
        default:
            return s ? "an Int64" : "a UInt64";
    }
}

template <class T>
T CheckedInteger(int64_t value) {
    if constexpr (!std::is_same_v<T, int64_t>) {
        const bool fits = std::is_signed_v<T> ? value >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
                                                    value <= static_cast<int64_t>(std::numeric_limits<T>::max())
                                              : value >= 0 && static_cast<uint64_t>(value) <=
                                                                  static_cast<uint64_t>(std::numeric_limits<T>::max());
        if (!fits)
            throw OverflowError("Value was either too large or too small for " +
                                std::string(RuntimeIntegerPhrase<T>()) + ".");
    }
    return static_cast<T>(value);
}

// A name of the key's own type is used unchanged; an integer of another width is range
// checked; a number written as text is parsed. A missing name raises ArgumentNullError,
// text that is no number FormatError, a value out of range OverflowError.
template <class K>
K ChildKey(const TrackableName& name) {
    if (std::holds_alternative<std::monostate>(name)) throw ArgumentNullError("name");
    if constexpr (std::is_integral_v<K> && !std::is_same_v<K, bool>) {
        if (const auto* number = std::get_if<int64_t>(&name)) return CheckedInteger<K>(*number);
        const std::string& text = std::get<std::string>(name);
        if constexpr (std::is_unsigned_v<K> && sizeof(K) == 8) {
            return ParseUInt64(text);
        } else {
            return CheckedInteger<K>(ParseInt64(text));
        }
    } else if constexpr (std::is_same_v<K, std::string>) {
        if (const auto* number = std::get_if<int64_t>(&name)) return std::to_string(*number);
        return std::get<std::string>(name);
    } else {
        throw InvalidCastError("Invalid cast to '" + DotQualifiedName<K>() + "'.");
    }
}

template <class K>
TrackableName ChildName(const K& key) {
    if constexpr (std::is_integral_v<K>) {
        return static_cast<int64_t>(key);
    } else if constexpr (std::is_convertible_v<const K&, std::string>) {
        return std::string(key);
    } else {
        return std::monostate{};
    }
}

}  // namespace qel::detail
