#pragma once

// How a JSON read or write is done: type tags, default values, reference loops, member choice,
// converters and the type-name binder. JsonHelper keeps the shared pair; a caller that needs other
// rules copies one and changes it.

#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "core/json_converter.h"
#include "core/type_info.h"

namespace qel {

// Where "$type" tags are written; reading honours a tag unless this is None.
enum class TypeNameHandling : int32_t { None = 0, Auto = 4 };
// Ignore: writers leave out members equal to their default. Populate: readers give members absent from
// the text their default (otherwise a new object keeps what its constructor gave it).
enum class DefaultValueHandling : int32_t { Include = 0, Ignore = 1, Populate = 2, IgnoreAndPopulate = 3 };
// Ignore: a member (or element) that leads back to an object being written is left out.
enum class ReferenceLoopHandling : int32_t { Error = 0, Ignore = 1 };

// Turns types into tag names and tag names into types.
class SerializationBinder {
  public:
    virtual ~SerializationBinder() = default;

    virtual void BindToName(std::type_index type, std::optional<std::string>& assemblyName,
                            std::optional<std::string>& typeName) const = 0;
    // None when no type has the name.
    virtual const TypeInfo* BindToType(const std::optional<std::string>& assemblyName,
                                       const std::string& typeName) const = 0;
};

struct JsonSerializerSettings {
    TypeNameHandling TypeNames = TypeNameHandling::None;
    DefaultValueHandling DefaultValues = DefaultValueHandling::Include;
    ReferenceLoopHandling ReferenceLoops = ReferenceLoopHandling::Error;
    // Leaves out computed members without a setter when writing.
    bool WritableMembersOnly = false;
    std::vector<std::shared_ptr<const JsonConverter>> Converters;
    // Null means JsonSerializationBinder::Instance().
    const SerializationBinder* Binder = nullptr;
};

}  // namespace qel
