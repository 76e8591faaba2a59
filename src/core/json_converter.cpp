/*
 * Gives converters a WriteJson that throws by default, and reads and writes enumerations through
 * the function table carried by the place's type, so one converter serves enumerations of
 * different underlying types.
 */
#include "core/json_converter.h"

#include "base/errors.h"
#include "core/json_serializer.h"

namespace qel {

Json JsonConverter::WriteJson(const JsonType&, const void*, JsonSerializer&) const {
    throw NotImplementedError(detail::DotQualifiedName(typeid(*this)));
}

void StringEnumConverter::ReadJson(const Json& token, const JsonType& type, void* value,
                                   JsonSerializer& serializer) const {
    // CanConvert must have accepted the type first: it is what rules out a null table here.
    const JsonEnumOperations& operations = *type.enumOperations;
    if (token.is_string()) {
        if (!operations.parse(token.get_ref<const std::string&>(), value)) {
            serializer.Fail("could not convert '" + token.get<std::string>() + "' to " + type.name);
        }
        return;
    }
    if (token.is_number_integer()) {
        if (!operations.fromNumber(token, value))
            serializer.Fail("value " + token.dump() + " is out of the range of " + type.name);
        return;
    }
    serializer.Fail("expected an enumeration name or number, got " + std::string(token.type_name()));
}

Json StringEnumConverter::WriteJson(const JsonType& type, const void* value, JsonSerializer&) const {
    const JsonEnumOperations& operations = *type.enumOperations;
    // No names means the value has none, so its number is written, which ReadJson accepts back.
    if (auto names = operations.names(value)) return Json(std::move(*names));
    return operations.number(value);
}

}  // namespace qel
