/*
 * Converts records to and from JSON by walking their compile-time field lists. The record
 * functions handle the members and the field functions choose a form by the member's type; they
 * call each other, so nested records, optionals and vectors work to any depth. Writing is driven
 * by the field list, reading by the members found in the JSON. Failures while reading go through
 * FailMessageJson, which does not return, so the code after a check sees only accepted input.
 */
#pragma once

// The readable JSON form of a field list (message_fields.h): each field under its name, absent texts,
// byte arrays and records left out, bytes as Base64, enumerations by name, floats in their shortest
// text, date-times and time spans in the JSON text forms. Reading is strict: an unknown member name, a
// value of the wrong kind or out of range, or an unknown enumeration name fails with
// JsonSerializationError naming the record and the member.

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <type_traits>
#include <vector>

#include "base/base64.h"
#include "base/date_time.h"
#include "base/errors.h"
#include "core/enum_names.h"
#include "platform/json/json.h"
#include "platform/json/json_date.h"
#include "protocol/message_fields.h"

namespace qel::detail {

using platform::json::Json;

[[noreturn]] void FailMessageJson(std::string_view record, std::string_view member, std::string_view what);

// Declared ahead because RecordToJson calls it for plain types such as int, which have no
// namespace through which a later declaration could be found.
template <class M>
Json FieldToJson(const M& value);

template <HasFieldList T>
Json RecordToJson(const T& record) {
    Json out = Json::object();
    // Expands the tuple of field descriptors and runs the inner lambda once per field, in list
    // order. The lambda is there so that its return skips one absent field and not the rest of the
    // record.
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    const auto& value = record.*(field.Member);
                    using M = std::remove_cvref_t<decltype(value)>;
                    // Only optionals can be left out here; zeros, false and empty vectors are
                    // still written.
                    if constexpr (fields::IsOptional<M>::value) {
                        if (!value) return;
                    }
                    out[std::string(field.Name)] = FieldToJson(value);
                }(),
                ...);
        },
        MessageFieldList<T>::Fields());
    return out;
}

// Widening 0.1f directly would give 0.10000000149011612. Going through the shortest text that
// identifies the float gives the double 0.1, which prints as 0.1.
inline Json FloatToJson(float value) {
    char text[32];
    const auto result = std::to_chars(std::begin(text), std::end(text), value);
    double shortest = 0;
    std::from_chars(text, result.ptr, shortest);
    return shortest;
}

template <class M>
Json FieldToJson(const M& value) {
    if constexpr (std::is_same_v<M, bool>) {
        return value;
    } else if constexpr (std::is_same_v<M, float>) {
        return FloatToJson(value);
    } else if constexpr (std::is_integral_v<M>) {
        return value;
    } else if constexpr (fields::IsBytes<M>) {
        return Base64Encode(*value);
    } else if constexpr (fields::IsText<M>) {
        return *value;
    } else if constexpr (NamedEnum<M>) {
        return EnumToString(value);
    } else if constexpr (std::is_same_v<M, DateTime>) {
        return platform::json::DateTimeToJsonText(value);
    } else if constexpr (std::is_same_v<M, TimeSpan>) {
        return platform::json::TimeSpanToJsonText(value);
    } else if constexpr (fields::IsOptional<M>::value) {
        // The value is present here for a record's member, since RecordToJson has already skipped
        // the empty ones.
        return FieldToJson(*value);
    } else if constexpr (fields::IsVector<M>::value) {
        Json array = Json::array();
        for (const auto& element : value) array.push_back(FieldToJson(element));
        return array;
    } else {
        return RecordToJson(value);
    }
}

template <HasFieldList T>
void RecordFromJson(const Json& json, T& record, std::string_view recordName);

template <class M>
void FieldFromJson(const Json& json, M& value, std::string_view record, std::string_view member) {
    const auto fail = [&](std::string_view what) { FailMessageJson(record, member, what); };
    // Must come before the integer branch, because bool counts as an integral type in C++ and
    // would otherwise be read as a number.
    if constexpr (std::is_same_v<M, bool>) {
        if (!json.is_boolean()) fail("expected true or false");
        value = json.get<bool>();
    } else if constexpr (std::is_same_v<M, float>) {
        if (!json.is_number()) fail("expected a number");
        value = static_cast<float>(json.get<double>());
    } else if constexpr (std::is_integral_v<M>) {
        // Unsigned numbers are tested first because is_number_integer holds for them as well. For
        // an int32_t member, 3000000000 lands here and fails against 2147483647; comparing as
        // uint64_t keeps very large numbers from wrapping to negative ones.
        if (json.is_number_unsigned()) {
            const auto number = json.get<uint64_t>();
            if (number > static_cast<uint64_t>(std::numeric_limits<M>::max())) fail("the number is out of range");
            value = static_cast<M>(number);
        } else if (json.is_number_integer()) {
            const auto number = json.get<int64_t>();
            // A number that gets here is stored as signed, so a -1 meant for an unsigned member is
            // refused without comparing signed and unsigned limits.
            if constexpr (std::is_unsigned_v<M>) {
                fail("the number is out of range");
            } else {
                if (number < std::numeric_limits<M>::min() || number > std::numeric_limits<M>::max()) {
                    fail("the number is out of range");
                }
            }
            value = static_cast<M>(number);
        } else {
            fail("expected a whole number");
        }
    } else if constexpr (fields::IsBytes<M>) {
        if (!json.is_string()) fail("expected Base64 text");
        auto bytes = TryBase64Decode(json.get_ref<const std::string&>());
        if (!bytes) fail("the text is not Base64");
        value = std::move(*bytes);
    } else if constexpr (fields::IsText<M>) {
        if (!json.is_string()) fail("expected a text");
        value = json.get<std::string>();
    } else if constexpr (NamedEnum<M>) {
        if (!json.is_string()) fail("expected a member name");
        const auto parsed = TryParseEnum<M>(json.get_ref<const std::string&>());
        // Parsing alone is not enough: the resulting value must also have a name, or the text is
        // refused.
        if (!parsed || !EnumName(*parsed)) fail("no member is named " + json.get<std::string>());
        value = *parsed;
    } else if constexpr (std::is_same_v<M, DateTime> || std::is_same_v<M, TimeSpan>) {
        if (!json.is_string()) fail("expected a date-time or time-span text");
        try {
            if constexpr (std::is_same_v<M, DateTime>) {
                value = platform::json::DateTimeFromJsonText(json.get_ref<const std::string&>());
            } else {
                value = platform::json::TimeSpanFromJsonText(json.get_ref<const std::string&>());
            }
        } catch (const std::exception& e) {
            // Turns the converter's own exception into the error that names the record and the
            // member.
            fail(e.what());
        }
    } else if constexpr (fields::IsOptional<M>::value) {
        // A member that is present always fills the optional. JSON null is not taken as absent: it
        // goes on to the inner type, which refuses it, for example with "expected an object" for a
        // record.
        value.emplace();
        FieldFromJson(json, *value, record, member);
    } else if constexpr (fields::IsVector<M>::value) {
        if (!json.is_array()) fail("expected an array");
        // The array replaces what the vector held. Each element is default-constructed in place
        // and then filled, so a failure midway leaves the earlier elements behind.
        value.clear();
        for (const Json& element : json) FieldFromJson(element, value.emplace_back(), record, member);
    } else {
        // The member name serves as the record name one level down, so an error inside a nested
        // record names the field that holds it, not its type.
        RecordFromJson(json, value, member);
    }
}

// Fields the JSON does not mention keep the value they had, so the caller decides the defaults by
// what it passes in. Fields are set as they are met, and a failure leaves the record partly
// filled.
template <HasFieldList T>
void RecordFromJson(const Json& json, T& record, std::string_view recordName) {
    if (!json.is_object()) FailMessageJson(recordName, "", "expected an object");
    const auto fields = MessageFieldList<T>::Fields();
    for (const auto& item : json.items()) {
        // Plain references: clang 14 cannot capture structured bindings in the lambda below.
        const std::string& name = item.key();
        const Json& member = item.value();
        // Skipped at every level of nesting, since it would otherwise fail as an unknown member.
        if (name == "$type") continue;
        const bool known = std::apply(
            [&](const auto&... field) {
                // The fold stops at the first field whose name matches. The comma with true turns
                // the void call into a success value, so known is false only when no name matched.
                return (
                    (field.Name == name && (FieldFromJson(member, record.*(field.Member), recordName, name), true)) ||
                    ...);
            },
            fields);
        if (!known) FailMessageJson(recordName, name, "no such member");
    }
}

}  // namespace qel::detail
