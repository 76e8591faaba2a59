/*
 * Holds the parts of the serializer that do not depend on the type being handled: member lookup,
 * converter choice, type tags, error paths and loop detection. ResolveTag and TagNameOf are the
 * two directions of a tag, both going through the binder. Errors raised through Fail carry the
 * position held in _path, and EntersLoop compares an object with those listed in _writing.
 */
#include "core/json_serializer.h"

#include <cxxabi.h>

#include <charconv>
#include <cstdlib>

#include "core/json_serialization_binder.h"

namespace qel {
namespace detail {

// Goes through the shortest text that identifies the float, so 0.1f becomes the double 0.1. A
// plain cast would give 0.10000000149011612.
double FloatAsShortestDouble(float value) {
    char buffer[64];
    // to_chars writes no terminator, and strtod needs the one added below.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    *result.ptr = '\0';
    return std::strtod(buffer, nullptr);
}

std::string DemangledName(std::type_index type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // The text is copied before the free below, since __cxa_demangle returns a malloc'ed buffer
    // the caller owns. If demangling fails, the mangled name is used.
    std::string text = status == 0 && name != nullptr ? name : type.name();
    std::free(name);
    return text;
}

// The caller keeps next between calls. With members a, b, c and next 0, key b misses the guess, is
// found through byName and sets next to 2, so c then matches at once. An unknown key leaves next
// unchanged.
const JsonMemberMeta* JsonRecordMeta::Find(std::string_view key, size_t& next) const {
    // Members usually come in declaration order, so the one after the last match is tried first.
    if (next < members.size() && members[next].name == key) return &members[next++];
    if (const auto it = byName.find(key); it != byName.end()) {
        next = it->second + 1;
        return &members[it->second];
    }
    // Comes last so that an exact match wins when two names differ only in case; among inexact
    // matches the first declared wins.
    for (size_t i = 0; i < members.size(); ++i) {
        if (EqualsIgnoreCaseAscii(members[i].name, key)) {
            next = i + 1;
            return &members[i];
        }
    }
    return nullptr;
}

}  // namespace detail

JsonSerializer::JsonSerializer(const JsonSerializerSettings& settings)
    : _settings(settings),
      _binder(settings.Binder != nullptr ? *settings.Binder : JsonSerializationBinder::Instance()),
      _converters(!settings.Converters.empty()) {}

// Throws on both paths. ReadText relies on this, as its default case has no return after the call.
void JsonSerializer::Fail(const std::string& message) const {
    if (_path.empty()) throw JsonSerializationError("JSON: " + message + ".");
    throw JsonSerializationError("JSON: " + message + ". Path '" + Path() + "'.");
}

std::string JsonSerializer::Path() const {
    std::string text;
    for (const auto& segment : _path) {
        // A negative index marks a named segment. Segments items, 2, id give "items[2].id".
        if (segment.index >= 0) {
            text += '[';
            text += std::to_string(segment.index);
            text += ']';
        } else {
            if (!text.empty()) text += '.';
            text += segment.name;
        }
    }
    return text;
}

const JsonConverter* JsonSerializer::LookUpConverter(const JsonType& type) {
    // CanConvert is asked even here, because optional and shared_ptr places inherit the converter
    // declared by the type inside them, and a JsonConverterOf accepts one exact place type. The
    // result is a borrowed pointer.
    if (type.declaredConverter && type.declaredConverter->CanConvert(type)) return type.declaredConverter.get();
    for (const auto& converter : _settings.Converters) {
        if (converter && converter->CanConvert(type)) return converter.get();
    }
    return nullptr;
}

std::string JsonSerializer::ReadText(const Json& token) {
    switch (token.type()) {
        case Json::value_t::string:
            return token.get<std::string>();
        case Json::value_t::null:
            // Null reads as an empty text, so the two cannot be told apart afterwards.
            return {};
        case Json::value_t::boolean:
            return token.get<bool>() ? "True" : "False";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return token.dump();
        default:
            Fail("expected a text, got " + std::string(token.type_name()));
    }
}

const TypeInfo* JsonSerializer::ResolveTag(const Json& tag) {
    if (!tag.is_string()) Fail("\"$type\" must be a text, got " + std::string(tag.type_name()));
    const auto& text = tag.get_ref<const std::string&>();
    const auto trim = [](std::string_view part) {
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        return std::string(part);
    };
    std::optional<std::string> module;
    std::string name;
    // The first comma splits the tag: "Circle, Qel.Shapes" gives name "Circle" and module
    // "Qel.Shapes", and any further comma stays in the module. Only spaces are trimmed, not tabs.
    const size_t comma = text.find(',');
    if (comma == std::string::npos) {
        name = trim(text);
    } else {
        name = trim(std::string_view(text).substr(0, comma));
        module = trim(std::string_view(text).substr(comma + 1));
    }
    const TypeInfo* type = _binder.BindToType(module, name);
    if (type == nullptr) Fail("type specified in JSON '" + text + "' was not resolved");
    return type;
}

std::string JsonSerializer::TagNameOf(std::type_index type) const {
    std::optional<std::string> module;
    std::optional<std::string> name;
    _binder.BindToName(type, module, name);
    // BindToName reports through optionals, so a binder may leave the name unset without throwing.
    if (!name) {
        std::string message = "no type name for ";
        message += detail::DemangledName(type);
        Fail(message);
    }
    if (module) return *name + ", " + *module;
    return *name;
}

bool JsonSerializer::EntersLoop(const void* object, std::type_index type) {
    for (const auto& [writing, writingType] : _writing) {
        // The type is compared too, because an object and its first member can share an address
        // without being a loop. True tells the caller to leave the value out; other loop settings
        // fail instead.
        if (writing == object && writingType == type) {
            if (_settings.ReferenceLoops == ReferenceLoopHandling::Ignore) return true;
            Fail("self referencing loop detected");
        }
    }
    return false;
}

}  // namespace qel
