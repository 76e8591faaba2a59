#pragma once

// Converters: code that reads and writes the JSON of one kind of place instead of the binder's own
// rules. A place is looked up by its C++ type exactly as declared (std::shared_ptr<IScriptElement>,
// std::optional<Goods>, std::vector<std::shared_ptr<IConditional>>). The first converter that wants a
// place wins, in this order: the member's own (Member(...).Converter), the type's own (UseConverter),
// then the settings' list.
//
//   class GoodsConverter final : public JsonConverterOf<std::optional<Goods>> {
//     protected:
//       void Read(const Json& token, std::optional<Goods>& value, JsonSerializer& serializer) const override;
//       Json Write(const std::optional<Goods>& value, JsonSerializer& serializer) const override;
//   };
//
// A converter that cannot write returns false from CanWrite and the place is then written member by
// member; one that cannot read, likewise for reading.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "core/detail/type_name.h"
#include "core/enum_names.h"
#include "core/record_declaration.h"
#include "platform/json/json.h"

namespace qel {

using Json = platform::json::Json;

class JsonSerializer;

// How the binder treats an enumeration it does not know at compile time (for StringEnumConverter).
struct JsonEnumOperations {
    std::optional<std::string> (*names)(const void* value);
    Json (*number)(const void* value);
    bool (*parse)(std::string_view text, void* value);
    bool (*fromNumber)(const Json& number, void* value);
};

// What a converter learns of a place.
struct JsonType {
    std::type_index id;
    std::string name;  // readable, for messages
    const JsonEnumOperations* enumOperations = nullptr;
    std::shared_ptr<const JsonConverter> declaredConverter;

    template <class U>
    bool Is() const {
        return id == std::type_index(typeid(U));
    }
};

class JsonConverter {
  public:
    virtual ~JsonConverter() = default;

    virtual bool CanConvert(const JsonType& type) const = 0;
    virtual bool CanRead() const { return true; }
    virtual bool CanWrite() const { return true; }
    // value points to an object of the place's type; it holds what the place held before (populate).
    virtual void ReadJson(const Json& token, const JsonType& type, void* value, JsonSerializer& serializer) const = 0;
    // NotImplementedError naming the converter unless overridden.
    virtual Json WriteJson(const JsonType& type, const void* value, JsonSerializer& serializer) const;
};

template <class T>
const JsonType& JsonTypeOf();

// A converter of exactly one place type.
template <class T>
class JsonConverterOf : public JsonConverter {
  public:
    bool CanConvert(const JsonType& type) const override { return type.Is<T>(); }
    void ReadJson(const Json& token, const JsonType&, void* value, JsonSerializer& serializer) const final {
        Read(token, *static_cast<T*>(value), serializer);
    }
    Json WriteJson(const JsonType&, const void* value, JsonSerializer& serializer) const final {
        return Write(*static_cast<const T*>(value), serializer);
    }

  protected:
    virtual void Read(const Json& token, T& value, JsonSerializer& serializer) const = 0;
    virtual Json Write(const T& value, JsonSerializer& serializer) const {
        return JsonConverter::WriteJson(JsonTypeOf<T>(), &value, serializer);
    }
};

// Enumerations by member name; flag combinations as names joined by ", "; a value without a name as its
// number. Reading accepts a name (exact, then ignoring case), names joined by "," for flags, or a number.
class StringEnumConverter final : public JsonConverter {
  public:
    bool CanConvert(const JsonType& type) const override { return type.enumOperations != nullptr; }
    void ReadJson(const Json& token, const JsonType& type, void* value, JsonSerializer& serializer) const override;
    Json WriteJson(const JsonType& type, const void* value, JsonSerializer& serializer) const override;
};

namespace detail {

template <class T>
struct JsonCoreType {
    using type = T;
};
template <class T>
struct JsonCoreType<std::optional<T>> {
    using type = T;
};
template <class T>
struct JsonCoreType<std::shared_ptr<T>> {
    using type = std::remove_const_t<T>;
};

template <class E>
const JsonEnumOperations* EnumOperationsOf() {
    if constexpr (NamedEnum<E>) {
        static const JsonEnumOperations operations{
            [](const void* value) { return EnumNames(*static_cast<const E*>(value)); },
            [](const void* value) {
                return Json(static_cast<std::underlying_type_t<E>>(*static_cast<const E*>(value)));
            },
            [](std::string_view text, void* value) {
                const auto parsed = TryParseEnum<E>(text);
                if (parsed) *static_cast<E*>(value) = *parsed;
                return parsed.has_value();
            },
            [](const Json& number, void* value) {
                using U = std::underlying_type_t<E>;
                if (number.is_number_unsigned()) {
                    const auto n = number.get<uint64_t>();
                    if (n > static_cast<uint64_t>(std::numeric_limits<U>::max())) return false;
                    *static_cast<E*>(value) = static_cast<E>(static_cast<U>(n));
                    return true;
                }
                if (number.is_number_integer()) {
                    const auto n = number.get<int64_t>();
                    if constexpr (std::is_unsigned_v<U>) {
                        if (n < 0 || static_cast<uint64_t>(n) > static_cast<uint64_t>(std::numeric_limits<U>::max())) {
                            return false;
                        }
                    } else {
                        if (n < static_cast<int64_t>(std::numeric_limits<U>::min()) ||
                            n > static_cast<int64_t>(std::numeric_limits<U>::max())) {
                            return false;
                        }
                    }
                    *static_cast<E*>(value) = static_cast<E>(static_cast<U>(n));
                    return true;
                }
                return false;
            },
        };
        return &operations;
    } else {
        return nullptr;
    }
}

template <class T>
std::string JsonReadableName() {
    using Core = typename JsonCoreType<T>::type;
    if constexpr (DeclaredRecord<Core>) {
        return std::string(RecordDeclarationOf<Core>().Name());
    } else if constexpr (std::is_enum_v<Core>) {
        if constexpr (!EnumTypeNameOf<Core>().empty()) {
            return std::string(EnumTypeNameOf<Core>());
        } else {
            return DotQualifiedName<Core>();
        }
    } else {
        return DotQualifiedName<Core>();
    }
}

}  // namespace detail

template <class T>
const JsonType& JsonTypeOf() {
    static const JsonType type = [] {
        using Core = typename detail::JsonCoreType<T>::type;
        JsonType made{std::type_index(typeid(T)), detail::JsonReadableName<T>(), nullptr, nullptr};
        if constexpr (std::is_enum_v<T>) made.enumOperations = detail::EnumOperationsOf<T>();
        if constexpr (DeclaredRecord<Core>) made.declaredConverter = DeclaredConverterOf<Core>();
        return made;
    }();
    return type;
}

}  // namespace qel
