/*
 * Turns parsed JSON trees into C++ values and back, choosing the rule for each type at compile
 * time. Control starts in Deserialize, Populate or Serialize and passes through ReadValue or
 * WriteValue, which try a converter and otherwise fall to ReadBuiltin or WriteBuiltin; these call
 * back into ReadValue and WriteValue for what a value holds. Records go through ReadRecord and
 * WriteRecord, which walk a per-type member table whose function pointers lead back to typed code.
 * Pointers to base types find their derived type in the registry of PolymorphicPlace. The path,
 * the depth and the stack of records being written are shared by the whole run and kept in step by
 * scope objects.
 */
#pragma once

// The binder between JSON documents and C++ values: one JsonSerializer does one read or write under one
// settings object. Records are read and written through their declaration (core/record_declaration.h);
// everything else through the rules below, unless a converter takes the place (core/json_converter.h).
//
// Value forms:
// - bool, integers (range-checked; a text of digits is read too), float and double (a float is written
//   with the shortest digits that read back as the same float; NaN and infinities as texts);
// - std::string (null reads as ""), std::optional<T> and std::shared_ptr<T> (null), Json (as is);
// - enumerations: numbers, or names through StringEnumConverter (JsonHelper's settings have it);
// - DateTime and TimeSpan as their text forms (platform/json/json_date.h); std::vector<uint8_t> as Base64;
// - std::vector<T> and OrderedSet<T> as arrays (a repeated set element is kept once); OrderedDictionary, std::map and
// std::unordered_map as objects whose keys are
//   texts, numbers or enumeration names;
// - declared records as objects of their members;
// - any other type only through a converter (without one, reading or writing it fails).
//
// Polymorphic places: a std::shared_ptr<B> holding a type derived from B writes "$type" (the derived
// type's bare name) as its first member, when the settings ask for tags and the value is not the root.
// Reading, a "$type" first member names the type to make; it must be a type registered with the binder
// that declares Base<B>() (directly or through its bases), or B itself. Any other tag fails the read,
// so stored or downloaded data never chooses an arbitrary type.
//
// Reading a new object, absent members get their declared default (with DefaultValueHandling::Populate);
// populating an existing object sets only the members present, and populates nested records in place.
// Containers are always replaced as a whole.
//
// Failures are JsonSerializationError with the path of the value ("Rows[2].Name"); errors raised by
// converters pass through unchanged. Nesting is limited to platform::json::MaxDepth levels.

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/base64.h"
#include "base/date_time.h"
#include "base/errors.h"
#include "base/ordered_dictionary.h"
#include "core/enum_names.h"
#include "core/json_converter.h"
#include "core/json_serializer_settings.h"
#include "core/record_declaration.h"
#include "platform/json/json.h"
#include "platform/json/json_date.h"

namespace qel {

// Create reads into a fresh value, Populate into one whose present contents count. The mode
// travels down through records, optionals and pointers, but container elements are read with
// Create whatever the mode of the container.
enum class JsonReadMode { Create, Populate };

class JsonSerializer;

namespace detail {

template <class T>
struct IsOptionalT : std::false_type {};
template <class T>
struct IsOptionalT<std::optional<T>> : std::true_type {};
template <class T>
struct IsSharedPtrT : std::false_type {};
template <class T>
struct IsSharedPtrT<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsVectorT : std::false_type {};
template <class T, class A>
struct IsVectorT<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOrderedSetT : std::false_type {};
template <class K, class H, class E>
struct IsOrderedSetT<OrderedSet<K, H, E>> : std::true_type {};
template <class T>
struct IsMapT : std::false_type {};
template <class K, class V, class H, class E>
struct IsMapT<OrderedDictionary<K, V, H, E>> : std::true_type {
    static constexpr bool Ordered = true;
};
template <class K, class V, class C, class A>
struct IsMapT<std::map<K, V, C, A>> : std::true_type {
    static constexpr bool Ordered = false;
};
template <class K, class V, class H, class E, class A>
struct IsMapT<std::unordered_map<K, V, H, E, A>> : std::true_type {
    static constexpr bool Ordered = false;
};

// One member of a record as the binder walks it; made once per record type.
struct JsonMemberMeta {
    // A view into the declaration's own name, so the declaration must live as long as the static
    // table that holds this entry.
    std::string_view name;
    // Points to the Decl object with its type erased. The three function pointers below cast it
    // back, so they must be made for the same Decl; RecordMetaOf sets all of them in one step.
    const void* declaration;
    // Not owned: the declaration keeps the converter alive. Null sends the value on to the
    // converter lookup for its type.
    const JsonConverter* converter;
    // Taken from IsWritable(). When false, a key for this member is passed over on reading, and
    // the member is not reset to its default either.
    bool readable;
    bool computed;  // a property without a setter
    // In all three functions object must be the address of the record type the table was made for,
    // not of a base, because it is cast back from void* without a check.
    void (*read)(void* object, const Json& token, JsonSerializer& serializer, const JsonMemberMeta& meta,
                 JsonReadMode mode);
    // False means that the member is left out of the object, either as a default value or because
    // WriteValue left it out.
    bool (*write)(const void* object, Json& value, JsonSerializer& serializer, const JsonMemberMeta& meta);
    void (*reset)(void* object, const JsonMemberMeta& meta);
};

struct JsonRecordMeta {
    std::string_view name;
    // Members in the order ForEachMember gives them, which is also the order of writing.
    // ReadRecord works out an index from a pointer into this vector, so it must not change once
    // the table is made.
    std::vector<JsonMemberMeta> members;
    std::unordered_map<std::string_view, size_t> byName;

    // The member for a key: the expected next one first, then exact, then ignoring ASCII case.
    const JsonMemberMeta* Find(std::string_view key, size_t& next) const;
};

template <class T>
const JsonRecordMeta& RecordMetaOf();

// The types that may stand in a polymorphic place of B: filled by JsonSerializationBinder::Register.
template <class B>
class PolymorphicPlace {
  public:
    // What the binder can do with one derived type while knowing only B. It holds an id and plain
    // function pointers, so a copy is cheap and owns nothing.
    struct Entry {
        std::type_index id;
        std::shared_ptr<B> (*create)();
        void (*read)(B& object, const Json& token, JsonSerializer& serializer, JsonReadMode mode);
        void (*write)(const B& object, Json& out, JsonSerializer& serializer, bool withTag);
    };

    template <class D>
    static void Add();

    // Returns a copy, not a reference: the caller uses the entry after the lock is released, when
    // another registration may make the vector move its elements.
    static std::optional<Entry> Find(std::type_index id) {
        std::lock_guard lock(Mutex());
        for (const auto& entry : Entries()) {
            if (entry.id == id) return entry;
        }
        return std::nullopt;
    }

  private:
    // A static inside a function is made on first use, so types can be registered during static
    // initialization whatever the order of the source files. Each B has its own list.
    static std::vector<Entry>& Entries() {
        static std::vector<Entry> entries;
        return entries;
    }
    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }
};

// The test for members with no declared default. An optional or pointer counts by whether it holds
// something, not by what it holds: an optional holding 0 is not zero-like and is still written.
template <class M>
bool IsZeroLike(const M& value) {
    if constexpr (std::is_same_v<M, bool>) {
        return !value;
    } else if constexpr (std::is_arithmetic_v<M>) {
        return value == 0;
    } else if constexpr (std::is_enum_v<M>) {
        return value == M{};
    } else if constexpr (std::is_same_v<M, std::string>) {
        return value.empty();
    } else if constexpr (IsOptionalT<M>::value || IsSharedPtrT<M>::value) {
        return !value;
    } else if constexpr (std::is_same_v<M, DateTime> || std::is_same_v<M, TimeSpan>) {
        return value.Ticks() == 0;
    } else if constexpr (std::is_same_v<M, Json>) {
        return value.is_null();
    } else if constexpr (IsVectorT<M>::value) {
        return value.empty();
    } else if constexpr (IsOrderedSetT<M>::value) {
        return value.Empty();
    } else if constexpr (IsMapT<M>::value) {
        // The ordered dictionary spells the test Empty(), the standard maps empty(), so the call
        // has to be chosen at compile time.
        if constexpr (IsMapT<M>::Ordered) {
            return value.Empty();
        } else {
            return value.empty();
        }
    } else {
        return false;  // a record held by value is always written
    }
}

// Gives a new value each time, a copy of the declared default or else a value-initialized M, so
// the caller may move it into the member.
template <class Decl>
auto DefaultOf(const Decl& decl) {
    using M = typename Decl::ValueType;
    if (decl.DeclaredDefault()) return M(*decl.DeclaredDefault());
    return M{};
}

// std::equality_comparable believes every container comparable; look at what it holds.
template <class M>
constexpr bool Comparable() {
    if constexpr (IsOptionalT<M>::value || IsVectorT<M>::value) {
        return std::equality_comparable<M> && Comparable<typename M::value_type>();
    } else if constexpr (IsMapT<M>::value) {
        return std::equality_comparable<M> && Comparable<typename M::key_type>() &&
               Comparable<typename M::mapped_type>();
    } else {
        return std::equality_comparable<M>;
    }
}

// A declared default replaces the zero test rather than adding to it. With a declared default of
// 5, a member holding 5 counts as default and one holding 0 does not. Where the values cannot be
// compared, the member is taken as not default and so is written.
template <class M, class Decl>
bool IsDefaultValue(const M& value, const Decl& decl) {
    if (decl.DeclaredDefault()) {
        if constexpr (Comparable<M>()) {
            return value == *decl.DeclaredDefault();
        } else {
            return false;
        }
    }
    return IsZeroLike(value);
}

// The C++ name of a type, for messages.
std::string DemangledName(std::type_index type);

// The shortest decimal digits of a float, as a double: 0.1f is written 0.1, not 0.10000000149011612.
double FloatAsShortestDouble(float value);

template <class T, class Decl>
void ReadMemberThunk(void* object, const Json& token, JsonSerializer& serializer, const JsonMemberMeta& meta,
                     JsonReadMode mode);
template <class T, class Decl>
bool WriteMemberThunk(const void* object, Json& value, JsonSerializer& serializer, const JsonMemberMeta& meta);
template <class T, class Decl>
void ResetMemberThunk(void* object, const JsonMemberMeta& meta);

}  // namespace detail

// Carries the state of the run in plain members without a lock, so one instance must not be used
// by two threads at once. Converters receive the same instance, so what they read or write through
// it continues the current path, depth and loop check.
class JsonSerializer {
  public:
    // The settings are kept by reference and must outlive the serializer.
    explicit JsonSerializer(const JsonSerializerSettings& settings);

    const JsonSerializerSettings& Settings() const { return _settings; }

    // A new value from a whole document. A null document is an error unless T can be null.
    template <class T>
    T Deserialize(const Json& token) {
        T value{};
        if (token.is_null() && !detail::IsOptionalT<T>::value && !detail::IsSharedPtrT<T>::value &&
            !std::is_same_v<T, Json>) {
            Fail("null cannot be read as " + JsonTypeOf<T>().name);
        }
        ReadValue(token, value, JsonReadMode::Create);
        return value;
    }

    // An element of an array of T read on its own, as reading the whole array would read it (its
    // index in error paths, the array's nesting level counted).
    template <class T>
    T DeserializeElement(const Json& token, size_t index) {
        // Depth first and then path, as in the array branches of ReadBuiltin, so that a nesting
        // failure names the array and not the element.
        DepthScope depth(*this);
        PathScope path(*this, static_cast<int64_t>(index));
        T value{};
        ReadValue(token, value, JsonReadMode::Create);
        return value;
    }
    // Whether an array of T reads element by element (no converter takes the whole array).
    template <class T>
    bool ReadsArrayOfElementwise() {
        return FindConverter<std::vector<T>>() == nullptr;
    }

    // Sets the members of target that token holds; the others keep their values.
    template <class T>
    void Populate(const Json& token, T& target) {
        ReadValue(token, target, JsonReadMode::Populate);
    }

    // The result of WriteValue is dropped, so a value left out because of a reference loop comes
    // back as a null Json.
    template <class T>
    Json Serialize(const T& value) {
        Json out;
        WriteValue(value, out);
        return out;
    }

    // One place: the member's converter, else the type's, else the settings', else the rules above.
    template <class T>
    void ReadValue(const Json& token, T& target, JsonReadMode mode, const JsonConverter* own = nullptr);
    // False when the value is left out (a reference loop under ReferenceLoopHandling::Ignore).
    template <class T>
    bool WriteValue(const T& value, Json& out, const JsonConverter* own = nullptr);

    // Reads the members of a record from an object (the "$type" member is not a member).
    template <class T>
    void ReadRecord(const Json& token, T& target, JsonReadMode mode, bool tagChecked = false);
    template <class T>
    void WriteRecord(const T& value, Json& out, bool withTag);

    // JsonSerializationError with the path of the value being read or written.
    [[noreturn]] void Fail(const std::string& message) const;
    std::string Path() const;

  private:
    // The name is a view, so its text must outlive the scope that pushed it. Member names live in
    // the static table, keys being read in the token, and keys being written in a local string of
    // the loop.
    struct PathSegment {
        std::string_view name;
        int64_t index = -1;  // an array index when name is empty
    };
    // Adds one step to the path for as long as it lives. Fail needs the step while the error is
    // being made; unwinding then removes it, so the path fits again if a converter catches the
    // error and goes on.
    class PathScope {
      public:
        PathScope(JsonSerializer& serializer, std::string_view name) : _serializer(serializer) {
            _serializer._path.push_back({name, -1});
        }
        PathScope(JsonSerializer& serializer, int64_t index) : _serializer(serializer) {
            _serializer._path.push_back({{}, index});
        }
        ~PathScope() { _serializer._path.pop_back(); }
        PathScope(const PathScope&) = delete;
        PathScope& operator=(const PathScope&) = delete;

      private:
        JsonSerializer& _serializer;
    };
    // Counts one level of nesting for each array, map or record being read or written. Depth equal
    // to MaxDepth is still allowed; the next level fails.
    class DepthScope {
      public:
        explicit DepthScope(JsonSerializer& serializer) : _serializer(serializer) {
            if (++_serializer._depth > platform::json::MaxDepth) {
                // A constructor that throws gets no destructor call, so the count has to be taken
                // back here before Fail, or it would stay one too high.
                --_serializer._depth;
                _serializer.Fail("nesting deeper than " + std::to_string(platform::json::MaxDepth) + " levels");
            }
        }
        ~DepthScope() { --_serializer._depth; }
        DepthScope(const DepthScope&) = delete;
        DepthScope& operator=(const DepthScope&) = delete;

      private:
        JsonSerializer& _serializer;
    };

    template <class T>
    const JsonConverter* FindConverter();
    const JsonConverter* LookUpConverter(const JsonType& type);

    template <class T>
    void ReadBuiltin(const Json& token, T& target, JsonReadMode mode);
    template <class T>
    bool WriteBuiltin(const T& value, Json& out);

    template <class I>
    I ReadInteger(const Json& token);
    template <class F>
    F ReadFloating(const Json& token);
    std::string ReadText(const Json& token);
    template <class K>
    K ReadKey(const std::string& key);
    template <class K>
    std::string WriteKey(const K& key);
    template <class E>
    void ReadEnum(const Json& token, E& target);

    template <class P>
    void ReadPointer(const Json& token, std::shared_ptr<P>& target, JsonReadMode mode);
    template <class P>
    bool WritePointer(const std::shared_ptr<P>& value, Json& out);

    // The tag of a "$type" first member, resolved and checked to stand where a B is declared.
    const TypeInfo* ResolveTag(const Json& tag);
    bool ReadsTags() const { return _settings.TypeNames != TypeNameHandling::None; }
    std::string TagNameOf(std::type_index type) const;
    // Whether the object (its most-derived address and type) is being written further up.
    bool EntersLoop(const void* object, std::type_index type);

    const JsonSerializerSettings& _settings;
    const SerializationBinder& _binder;
    bool _converters;
    // Keyed by the address of the JsonType, so JsonTypeOf<T>() has to give the same object each
    // time for one T. A null converter is stored too, which saves repeating a search that found
    // nothing.
    std::vector<std::pair<const JsonType*, const JsonConverter*>> _converterCache;
    std::vector<PathSegment> _path;
    // The records now being written, outermost first. The type stands beside the address because a
    // record and its first member held by value can share one address without being a loop.
    std::vector<std::pair<const void*, std::type_index>> _writing;
    // Zero while the root is being handled, and above zero inside any container or record.
    // WritePointer relies on this to leave the root untagged.
    int _depth = 0;

    template <class B>
    friend class detail::PolymorphicPlace;
};

// ---------------------------------------------------------------------------------------------------------
// Implementation.

namespace detail {

// Builds the table on the first use of T and keeps it for the life of the program; initialization
// of a local static is thread-safe. It stores the addresses of the declarations, so ForEachMember
// must pass references to lasting objects, not to temporaries.
template <class T>
const JsonRecordMeta& RecordMetaOf() {
    static const JsonRecordMeta meta = [] {
        JsonRecordMeta made;
        made.name = RecordDeclarationOf<T>().Name();
        ForEachMember<T>([&made]<class Decl>(const Decl& decl) {
            // The question of a missing setter is asked of properties alone; a member reached in
            // place is never counted as computed.
            bool computed = false;
            if constexpr (!Decl::InPlace) computed = !decl.IsWritable();
            made.members.push_back(JsonMemberMeta{
                decl.Name(),
                &decl,
                decl.OwnConverter().get(),
                decl.IsWritable(),
                computed,
                &ReadMemberThunk<T, Decl>,
                &WriteMemberThunk<T, Decl>,
                &ResetMemberThunk<T, Decl>,
            });
        });
        // Runs after the vector is complete. If two members share a name, emplace keeps the first
        // one.
        for (size_t i = 0; i < made.members.size(); ++i) made.byName.emplace(made.members[i].name, i);
        return made;
    }();
    return meta;
}

template <class T, class Decl>
void ReadMemberThunk(void* object, const Json& token, JsonSerializer& serializer, const JsonMemberMeta& meta,
                     JsonReadMode mode) {
    using Owner = typename Decl::OwnerType;
    using M = typename Decl::ValueType;
    // The cast goes from void* to T* and then to Owner. The member may be declared in a base that
    // does not lie at the start of T, and a direct cast from void* would miss that offset.
    auto& owner = static_cast<Owner&>(*static_cast<T*>(object));
    const auto& decl = *static_cast<const Decl*>(meta.declaration);
    if constexpr (Decl::InPlace) {
        // Reads straight into the member, so nothing is copied and the type need not be
        // assignable. A read that fails midway can leave the member partly changed.
        serializer.ReadValue(token, decl.Ref(owner), mode, meta.converter);
    } else {
        // A property is read into a local value and set once at the end, so a failed read does not
        // run the setter. With Populate the local value starts from the getter's result, so a
        // nested record keeps the members that the text does not name.
        M value = mode == JsonReadMode::Populate ? decl.Get(owner) : M{};
        serializer.ReadValue(token, value, mode, meta.converter);
        decl.Set(owner, std::move(value));
    }
}

template <class T, class Decl>
bool WriteMemberThunk(const void* object, Json& value, JsonSerializer& serializer, const JsonMemberMeta& meta) {
    using Owner = typename Decl::OwnerType;
    const auto& owner = static_cast<const Owner&>(*static_cast<const T*>(object));
    const auto& decl = *static_cast<const Decl*>(meta.declaration);
    // decltype(auto) keeps a reference where Get returns one, so a large member is not copied just
    // to be written.
    decltype(auto) current = decl.Get(owner);
    // Bit 1 of DefaultValues leaves default values out when writing. Bit 2, tested in ReadRecord,
    // fills in absent members when reading; the two are independent.
    if ((static_cast<int32_t>(serializer.Settings().DefaultValues) & 1) != 0 && IsDefaultValue(current, decl)) {
        return false;
    }
    return serializer.WriteValue(current, value, meta.converter);
}

template <class T, class Decl>
void ResetMemberThunk(void* object, const JsonMemberMeta& meta) {
    using Owner = typename Decl::OwnerType;
    auto& owner = static_cast<Owner&>(*static_cast<T*>(object));
    const auto& decl = *static_cast<const Decl*>(meta.declaration);
    // Goes through Set, so for a property the setter runs as it would for a value from the text.
    decl.Set(owner, DefaultOf(decl));
}

// Fills an Entry for D. The lambdas capture nothing, which is what lets them become plain function
// pointers.
template <class B>
template <class D>
void PolymorphicPlace<B>::Add() {
    Entry entry{
        std::type_index(typeid(D)),
        []() -> std::shared_ptr<B> { return std::make_shared<D>(); },
        [](B& object, const Json& token, JsonSerializer& serializer, JsonReadMode mode) {
            D* derived;
            if constexpr (std::is_polymorphic_v<B>) {
                // dynamic_cast also works when B is a virtual base of D, where static_cast would
                // not compile, and throws if the object is not a D. The other branch has no such
                // check and relies on the object having come from this entry's create.
                derived = &dynamic_cast<D&>(object);
            } else {
                derived = &static_cast<D&>(object);
            }
            serializer.ReadRecord(token, *derived, mode, /*tagChecked=*/true);
        },
        [](const B& object, Json& out, JsonSerializer& serializer, bool withTag) {
            const D* derived;
            if constexpr (std::is_polymorphic_v<B>) {
                derived = &dynamic_cast<const D&>(object);
            } else {
                derived = &static_cast<const D&>(object);
            }
            serializer.WriteRecord(*derived, out, withTag);
        },
    };
    std::lock_guard lock(Mutex());
    // Registering the same D for the same B again changes nothing. The test and the insertion
    // share one lock, so two threads cannot both add it.
    for (const auto& existing : Entries()) {
        if (existing.id == entry.id) return;
    }
    Entries().push_back(entry);
}

}  // namespace detail

template <class T>
const JsonConverter* JsonSerializer::FindConverter() {
    const JsonType& type = JsonTypeOf<T>();
    // The quick way out for the common case: with no converters to search and none declared by the
    // type, neither the cache nor the lookup is touched.
    if (!_converters && !type.declaredConverter) return nullptr;
    for (const auto& [cachedType, converter] : _converterCache) {
        if (cachedType == &type) return converter;
    }
    const JsonConverter* found = LookUpConverter(type);
    _converterCache.emplace_back(&type, found);
    return found;
}

// The member's own converter takes the place of the lookup even when it cannot read. A converter
// that can only write thus sends reading to the built-in rules, not to a converter for the type.
template <class T>
void JsonSerializer::ReadValue(const Json& token, T& target, JsonReadMode mode, const JsonConverter* own) {
    const JsonConverter* converter = own != nullptr ? own : FindConverter<T>();
    if (converter != nullptr && converter->CanRead()) {
        converter->ReadJson(token, JsonTypeOf<T>(), &target, *this);
        return;
    }
    ReadBuiltin(token, target, mode);
}

template <class T>
bool JsonSerializer::WriteValue(const T& value, Json& out, const JsonConverter* own) {
    const JsonConverter* converter = own != nullptr ? own : FindConverter<T>();
    if (converter != nullptr && converter->CanWrite()) {
        out = converter->WriteJson(JsonTypeOf<T>(), &value, *this);
        // What a converter returns always counts as written, so a value with a converter is not
        // left out here.
        return true;
    }
    return WriteBuiltin(value, out);
}

// Accepts integer tokens and texts that parse as integers, and checks the range before each
// narrowing cast. As int8_t, 127 passes and 128 fails; as uint8_t, the text "300" parses but is
// then out of range.
template <class I>
I JsonSerializer::ReadInteger(const Json& token) {
    const auto outOfRange = [&] { Fail("value " + token.dump() + " is out of the range of " + JsonTypeOf<I>().name); };
    // Must come before the next test, because is_number_integer is true for unsigned numbers as
    // well. Taken as int64_t, 18446744073709551615 would turn into -1.
    if (token.is_number_unsigned()) {
        const auto n = token.get<uint64_t>();
        if (n > static_cast<uint64_t>(std::numeric_limits<I>::max())) outOfRange();
        return static_cast<I>(n);
    }
    if (token.is_number_integer()) {
        const auto n = token.get<int64_t>();
        if constexpr (std::is_unsigned_v<I>) {
            if (n < 0 || static_cast<uint64_t>(n) > static_cast<uint64_t>(std::numeric_limits<I>::max())) {
                outOfRange();
            }
        } else {
            if (n < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
                n > static_cast<int64_t>(std::numeric_limits<I>::max())) {
                outOfRange();
            }
        }
        return static_cast<I>(n);
    }
    if (token.is_string()) {
        const auto& text = token.get_ref<const std::string&>();
        if constexpr (std::is_unsigned_v<I>) {
            const auto n = TryParseUInt64(text);
            if (!n) Fail("could not convert string '" + text + "' to " + JsonTypeOf<I>().name);
            if (*n > static_cast<uint64_t>(std::numeric_limits<I>::max())) outOfRange();
            return static_cast<I>(*n);
        } else {
            const auto n = TryParseInt64(text);
            if (!n) Fail("could not convert string '" + text + "' to " + JsonTypeOf<I>().name);
            if (*n < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
                *n > static_cast<int64_t>(std::numeric_limits<I>::max())) {
                outOfRange();
            }
            return static_cast<I>(*n);
        }
    }
    // Numbers with a fraction or exponent end here too, even when their value is whole: 1.0 is a
    // floating token and is refused.
    Fail("expected an integer, got " + std::string(token.type_name()));
}

template <class F>
F JsonSerializer::ReadFloating(const Json& token) {
    // Takes integer tokens as well. They pass through double, so whole numbers beyond 2^53 may be
    // rounded.
    if (token.is_number()) return static_cast<F>(token.get<double>());
    if (token.is_string()) {
        const auto& text = token.get_ref<const std::string&>();
        // WriteBuiltin writes "NaN", "Infinity" and "-Infinity" as texts, so the parser must know
        // these three for such values to read back.
        const auto n = TryParseDouble(text);
        if (!n) Fail("could not convert string '" + text + "' to " + JsonTypeOf<F>().name);
        return static_cast<F>(*n);
    }
    Fail("expected a number, got " + std::string(token.type_name()));
}

template <class E>
void JsonSerializer::ReadEnum(const Json& token, E& target) {
    using U = std::underlying_type_t<E>;
    if (token.is_string()) {
        if constexpr (NamedEnum<E>) {
            // target is assigned after the name has been recognized, so a failed read leaves it as
            // it was.
            if (const auto parsed = TryParseEnum<E>(token.get_ref<const std::string&>())) {
                target = *parsed;
                return;
            }
        }
        Fail("could not convert '" + token.get<std::string>() + "' to " + JsonTypeOf<E>().name);
    }
    if (token.is_number_integer()) {
        // The number is checked against the range of the underlying type, not against the listed
        // enumerators. A value with no name, such as 99 in an int enumeration that ends at 3, is
        // stored as it is.
        target = static_cast<E>(ReadInteger<U>(token));
        return;
    }
    Fail("expected an enumeration name or number, got " + std::string(token.type_name()));
}

template <class K>
K JsonSerializer::ReadKey(const std::string& key) {
    if constexpr (std::is_same_v<K, std::string>) {
        return key;
    } else if constexpr (std::is_integral_v<K> && !std::is_same_v<K, bool>) {
        // Object keys are texts, so the key is wrapped as a JSON string to take the text branch of
        // ReadInteger: "42" becomes 42, with the same range check as a value.
        return ReadInteger<K>(Json(key));
    } else if constexpr (std::is_enum_v<K>) {
        K value{};
        ReadEnum(Json(key), value);
        return value;
    } else if constexpr (std::is_same_v<K, DateTime>) {
        return platform::json::DateTimeFromJsonText(key);
    } else {
        // The condition is false for each K that gets this far, but it depends on K, so the error
        // appears only when a map with such a key type is really used.
        static_assert(std::is_same_v<K, std::string>, "JSON object keys are texts, integers, enumerations or dates");
    }
}

// The counterpart of ReadKey: a key type added to one needs the matching form in the other, or
// maps will not read back.
template <class K>
std::string JsonSerializer::WriteKey(const K& key) {
    if constexpr (std::is_same_v<K, std::string>) {
        return key;
    } else if constexpr (std::is_integral_v<K> && !std::is_same_v<K, bool>) {
        return std::to_string(key);
    } else if constexpr (std::is_enum_v<K>) {
        if constexpr (NamedEnum<K>) {
            // No converter is asked about keys, so a named enumeration is written by name here
            // even where the same value outside a key would be a number.
            return EnumToString(key);
        } else {
            return std::to_string(static_cast<std::underlying_type_t<K>>(key));
        }
    } else if constexpr (std::is_same_v<K, DateTime>) {
        return platform::json::DateTimeToJsonText(key);
    } else {
        static_assert(std::is_same_v<K, std::string>, "JSON object keys are texts, integers, enumerations or dates");
    }
}

// The order of the branches matters. bool is also an integral type and std::vector<uint8_t> also a
// vector, so each must be tested before the general case or it would get the wrong form.
template <class T>
void JsonSerializer::ReadBuiltin(const Json& token, T& target, JsonReadMode mode) {
    if constexpr (std::is_same_v<T, Json>) {
        target = token;
    } else if constexpr (std::is_same_v<T, bool>) {
        // Strict on purpose of form: 0, 1 and the text "true" are all refused.
        if (!token.is_boolean()) Fail("expected a boolean, got " + std::string(token.type_name()));
        target = token.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        target = ReadInteger<T>(token);
    } else if constexpr (std::is_floating_point_v<T>) {
        target = ReadFloating<T>(token);
    } else if constexpr (std::is_enum_v<T>) {
        ReadEnum(token, target);
    } else if constexpr (std::is_same_v<T, std::string>) {
        target = ReadText(token);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        if (!token.is_string()) Fail("expected a date text, got " + std::string(token.type_name()));
        try {
            target = platform::json::DateTimeFromJsonText(token.get_ref<const std::string&>());
        } catch (const FormatError& e) {
            // Raises the parser's error again through Fail, so that the message carries the path
            // of the value.
            Fail(e.what());
        }
    } else if constexpr (std::is_same_v<T, TimeSpan>) {
        if (!token.is_string()) Fail("expected a time span text, got " + std::string(token.type_name()));
        try {
            target = platform::json::TimeSpanFromJsonText(token.get_ref<const std::string&>());
        } catch (const Error& e) {
            Fail(e.what());
        }
    } else if constexpr (detail::IsOptionalT<T>::value) {
        if (token.is_null()) {
            target.reset();
            return;
        }
        // Read in place, so that the value type need not be assignable.
        if (mode != JsonReadMode::Populate || !target) {
            target.emplace();
            mode = JsonReadMode::Create;
        }
        ReadValue(token, *target, mode);
    } else if constexpr (detail::IsSharedPtrT<T>::value) {
        ReadPointer(token, target, mode);
    } else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) {
        if (token.is_null()) {
            target.clear();
        } else if (token.is_string()) {
            auto bytes = TryBase64Decode(token.get_ref<const std::string&>());
            if (!bytes) Fail("the text is not Base64");
            target = std::move(*bytes);
        } else if (token.is_binary()) {
            const auto& binary = token.get_binary();
            target.assign(binary.begin(), binary.end());
        } else if (token.is_array()) {
            // An array of numbers is accepted beside Base64: [1, 255] gives two bytes, and [1,
            // 256] fails at index 1 because ReadInteger checks the range of uint8_t.
            DepthScope depth(*this);
            std::vector<uint8_t> bytes;
            bytes.reserve(token.size());
            int64_t index = 0;
            for (const auto& element : token) {
                PathScope path(*this, index++);
                bytes.push_back(ReadInteger<uint8_t>(element));
            }
            target = std::move(bytes);
        } else {
            Fail("expected Base64 text, got " + std::string(token.type_name()));
        }
    } else if constexpr (detail::IsVectorT<T>::value) {
        if (token.is_null()) {
            target.clear();
            return;
        }
        if (!token.is_array()) Fail("expected an array, got " + std::string(token.type_name()));
        DepthScope depth(*this);
        // Elements gather in a local vector that is moved over at the end, so a failure at any
        // element leaves the old contents of target untouched. The set and map branches do the
        // same.
        T values;
        values.reserve(token.size());
        int64_t index = 0;
        for (const auto& element : token) {
            PathScope path(*this, index++);
            typename T::value_type value{};
            ReadValue(element, value, JsonReadMode::Create);
            values.push_back(std::move(value));
        }
        target = std::move(values);
    } else if constexpr (detail::IsOrderedSetT<T>::value) {
        if (token.is_null()) {
            target = T{};
            return;
        }
        if (!token.is_array()) Fail("expected an array, got " + std::string(token.type_name()));
        DepthScope depth(*this);
        T values;
        int64_t index = 0;
        for (const auto& element : token) {
            PathScope path(*this, index++);
            typename T::value_type value{};
            ReadValue(element, value, JsonReadMode::Create);
            values.Add(std::move(value));  // a repeat is kept once
        }
        target = std::move(values);
    } else if constexpr (detail::IsMapT<T>::value) {
        if (token.is_null()) {
            target = T{};
            return;
        }
        if (!token.is_object()) Fail("expected an object, got " + std::string(token.type_name()));
        DepthScope depth(*this);
        T values;
        for (const auto& [key, element] : token.get_ref<const Json::object_t&>()) {
            // The path step comes before ReadKey, so a key that cannot be converted is reported
            // under its own text.
            PathScope path(*this, std::string_view(key));
            auto k = ReadKey<typename T::key_type>(key);
            typename T::mapped_type value{};
            ReadValue(element, value, JsonReadMode::Create);
            if constexpr (detail::IsMapT<T>::Ordered) {
                values.Set(std::move(k), std::move(value));
            } else {
                // Different texts may convert to the same key; the later value then replaces the
                // earlier one.
                values.insert_or_assign(std::move(k), std::move(value));
            }
        }
        target = std::move(values);
    } else if constexpr (DeclaredRecord<T>) {
        ReadRecord(token, target, mode);
    } else {
        // Only a converter can read this type; one was expected to take the place.
        Fail("no JSON form for " + JsonTypeOf<T>().name + ": declare its members or give it a converter");
    }
}

// Branches follow the order of ReadBuiltin for the same reason. False can come only from an
// optional or a pointer, whose value may be left out; every other branch ends in true.
template <class T>
bool JsonSerializer::WriteBuiltin(const T& value, Json& out) {
    if constexpr (std::is_same_v<T, Json>) {
        out = value;
    } else if constexpr (std::is_same_v<T, bool>) {
        out = value;
    } else if constexpr (std::is_integral_v<T>) {
        out = value;
    } else if constexpr (std::is_floating_point_v<T>) {
        // JSON numbers have no form for NaN or infinity, so these are caught before the value
        // becomes a number token.
        if (std::isnan(value)) {
            out = "NaN";
        } else if (std::isinf(value)) {
            out = value > 0 ? "Infinity" : "-Infinity";
        } else if constexpr (std::is_same_v<T, float>) {
            out = detail::FloatAsShortestDouble(value);
        } else {
            out = static_cast<double>(value);
        }
    } else if constexpr (std::is_enum_v<T>) {
        // Always the number. Names come from a converter, which WriteValue has already looked for
        // before coming here.
        out = static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = value;
    } else if constexpr (std::is_same_v<T, DateTime>) {
        out = platform::json::DateTimeToJsonText(value);
    } else if constexpr (std::is_same_v<T, TimeSpan>) {
        out = platform::json::TimeSpanToJsonText(value);
    } else if constexpr (detail::IsOptionalT<T>::value) {
        if (!value) {
            // An empty optional is written as null, not left out. Leaving members out is decided
            // earlier, by the default test in WriteMemberThunk.
            out = nullptr;
            return true;
        }
        return WriteValue(*value, out);
    } else if constexpr (detail::IsSharedPtrT<T>::value) {
        return WritePointer(value, out);
    } else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) {
        out = Base64Encode(value);
    } else if constexpr (detail::IsVectorT<T>::value || detail::IsOrderedSetT<T>::value) {
        DepthScope depth(*this);
        out = Json::array();
        // Counts the source elements, not those written. If element 1 is left out as a loop, an
        // error in the next one still reports [2], though it would stand at place 1 in the output.
        int64_t index = 0;
        for (const auto& element : value) {
            PathScope path(*this, index++);
            Json item;
            if (WriteValue(element, item)) out.push_back(std::move(item));
        }
    } else if constexpr (detail::IsMapT<T>::value) {
        DepthScope depth(*this);
        out = Json::object();
        auto& object = out.get_ref<Json::object_t&>();
        for (const auto& [key, element] : value) {
            // Declared before the path step, which only views it, and moved away only after
            // WriteValue has finished with the path.
            std::string name = WriteKey(key);
            PathScope path(*this, std::string_view(name));
            Json item;
            // Container::emplace_back appends to the underlying vector without the search for an
            // equal key that the object's own insertion makes. This keeps large maps linear, but
            // nothing here would notice a repeated key.
            if (WriteValue(element, item)) object.Container::emplace_back(std::move(name), std::move(item));
        }
    } else if constexpr (DeclaredRecord<T>) {
        // A record held by value is exactly a T, so its type needs no tag.
        WriteRecord(value, out, false);
    } else {
        Fail("no JSON form for " + JsonTypeOf<T>().name + ": declare its members or give it a converter");
    }
    return true;
}

// Walks the object in the order of the text and hands each value to its member. tagChecked says
// that ReadPointer has already resolved the tag, so it is not resolved again.
template <class T>
void JsonSerializer::ReadRecord(const Json& token, T& target, JsonReadMode mode, bool tagChecked) {
    if (token.is_null()) {
        // Null reads as an empty object of a new record: every member back to its default. (No whole
        // assignment: records need not be assignable.)
        mode = JsonReadMode::Create;
    } else if (!token.is_object()) {
        Fail("expected an object, got " + std::string(token.type_name()));
    }
    DepthScope depth(*this);
    const detail::JsonRecordMeta& meta = detail::RecordMetaOf<T>();
    // A null token asks for defaults whatever the settings say. Without the flag, absent members
    // of a new record keep what its constructor gave them.
    const bool fillDefaults =
        mode == JsonReadMode::Create && ((static_cast<int32_t>(_settings.DefaultValues) & 2) != 0 || token.is_null());
    // Which members the text held, for the defaults; records rarely have more than 64 members.
    uint64_t presentSmall = 0;
    std::vector<bool> presentLarge;
    // Sized for all members, so the index is used without an offset although only places from 64
    // up are read. It stays empty for small records, which then need no allocation.
    if (fillDefaults && meta.members.size() > 64) presentLarge.assign(meta.members.size(), false);

    if (token.is_object()) {
        const auto& object = token.get_ref<const Json::object_t&>();
        auto it = object.begin();
        // Only a first member is treated as the tag, and it is skipped even when tags are not
        // read. A "$type" further on is looked up like any other key.
        if (it != object.end() && it->first == "$type") {
            if (!tagChecked && ReadsTags()) {
                const TypeInfo* type = ResolveTag(it->second);
                // The target already exists as a T, so a derived type is refused here although a
                // pointer could have held it.
                if (type->Index() != std::type_index(typeid(T))) {
                    Fail("type specified in JSON '" + it->second.get<std::string>() + "' is not compatible with '" +
                         std::string(meta.name) + "'");
                }
            }
            ++it;
        }
        size_t next = 0;
        for (; it != object.end(); ++it) {
            const detail::JsonMemberMeta* member = meta.Find(it->first, next);
            // Keys without a member, and members that cannot be set, are skipped without an error.
            if (member == nullptr || !member->readable) continue;
            PathScope path(*this, member->name);
            member->read(&target, it->second, *this, *member, mode);
            if (fillDefaults) {
                const size_t index = static_cast<size_t>(member - meta.members.data());
                if (index < 64) {
                    presentSmall |= uint64_t{1} << index;
                } else {
                    presentLarge[index] = true;
                }
            }
        }
    }
    // Defaults are set after all the values from the text, so the setter of an absent property
    // runs last and sees the members already read.
    if (fillDefaults) {
        for (size_t i = 0; i < meta.members.size(); ++i) {
            // With members 0 and 2 present, presentSmall is 5 (binary 101). For i = 1 the shift
            // gives 2, whose lowest bit is 0, so member 1 is reset.
            const bool present = i < 64 ? (presentSmall >> i & 1) != 0 : static_cast<bool>(presentLarge[i]);
            if (!present && meta.members[i].readable) meta.members[i].reset(&target, meta.members[i]);
        }
    }
}

template <class T>
void JsonSerializer::WriteRecord(const T& value, Json& out, bool withTag) {
    DepthScope depth(*this);
    const detail::JsonRecordMeta& meta = detail::RecordMetaOf<T>();
    // Records held by value are entered too, so a pointer leading back to one of them is also
    // found to be a loop.
    _writing.emplace_back(static_cast<const void*>(&value), std::type_index(typeid(T)));
    // Takes the record off the stack on every way out, also when a member fails. A stale entry
    // would make a later write of the same object look like a loop.
    struct Pop {
        std::vector<std::pair<const void*, std::type_index>>& stack;
        ~Pop() { stack.pop_back(); }
    } pop{_writing};
    out = Json::object();
    auto& object = out.get_ref<Json::object_t&>();
    // Has to be the first member, because reading looks for the tag nowhere else.
    if (withTag) object.Container::emplace_back("$type", TagNameOf(std::type_index(typeid(T))));
    for (const auto& member : meta.members) {
        if (member.computed && _settings.WritableMembersOnly) continue;
        PathScope path(*this, member.name);
        Json item;
        if (member.write(&value, item, *this, member)) object.Container::emplace_back(member.name, std::move(item));
    }
}

// Decides which type to make, then reads into it. A new object is read completely before target is
// replaced, so a failure leaves the old pointer, and other holders of the old object do not see it
// change.
template <class P>
void JsonSerializer::ReadPointer(const Json& token, std::shared_ptr<P>& target, JsonReadMode mode) {
    using B = std::remove_const_t<P>;
    if (token.is_null()) {
        target.reset();
        return;
    }
    if constexpr (DeclaredRecord<B> || std::is_abstract_v<B>) {
        const TypeInfo* tagged = nullptr;
        if (token.is_object() && !token.empty() && ReadsTags()) {
            const auto& first = *token.get_ref<const Json::object_t&>().begin();
            if (first.first == "$type") tagged = ResolveTag(first.second);
        }
        const std::type_index declared(typeid(B));
        // A tag that names B itself needs no registration and goes on as if there were no tag.
        if (tagged != nullptr && tagged->Index() != declared) {
            const auto entry = detail::PolymorphicPlace<B>::Find(tagged->Index());
            if (!entry) {
                Fail("type specified in JSON '" + tagged->FullName() + "' is not compatible with '" +
                     JsonTypeOf<B>().name + "'");
            }
            if constexpr (!std::is_const_v<P>) {
                // Populates in place only if target already holds exactly the tagged type.
                // Otherwise a new object replaces it, and its absent members do not take over the
                // old object's values.
                if (mode == JsonReadMode::Populate && target && std::type_index(typeid(*target)) == entry->id) {
                    entry->read(*target, token, *this, JsonReadMode::Populate);
                    return;
                }
            }
            std::shared_ptr<B> created = entry->create();
            entry->read(*created, token, *this, JsonReadMode::Create);
            target = std::move(created);
            return;
        }
        if constexpr (std::is_abstract_v<B>) {
            Fail("could not create an instance of type " + JsonTypeOf<B>().name +
                 ": it is an interface or abstract class; the value needs a registered \"$type\"");
        } else {
            // The actual type is compared, not the declared one. If target holds a type derived
            // from B and the text has no tag, it is replaced by a new B.
            if (mode == JsonReadMode::Populate && target && std::type_index(typeid(*target)) == declared) {
                if constexpr (std::is_const_v<P>) {
                    // Shared values are never changed in place: copy, populate, store back.
                    auto copy = std::make_shared<B>(*target);
                    ReadRecord(token, *copy, JsonReadMode::Populate, true);
                    target = std::move(copy);
                } else {
                    ReadRecord(token, *target, JsonReadMode::Populate, true);
                }
                return;
            }
            auto created = std::make_shared<B>();
            ReadRecord(token, *created, JsonReadMode::Create, true);
            target = std::move(created);
        }
    } else {
        // For pointees such as int or std::string there are no members to keep, so a new value is
        // made whatever the mode.
        auto created = std::make_shared<B>();
        ReadValue(token, *created, JsonReadMode::Create);
        target = std::move(created);
    }
}

template <class P>
bool JsonSerializer::WritePointer(const std::shared_ptr<P>& value, Json& out) {
    using B = std::remove_const_t<P>;
    if (!value) {
        out = nullptr;
        return true;
    }
    if constexpr (DeclaredRecord<B> || std::is_polymorphic_v<B>) {
        // For a B with virtual functions this is the type of the object itself; for any other B it
        // is B, and the search for a derived type below is not entered.
        const std::type_index actual(typeid(*value));
        const void* address;
        if constexpr (std::is_polymorphic_v<B>) {
            // Gives the start of the whole object. WriteRecord stores the address of the derived
            // record, and a pointer to a base inside it could differ from that, so the loop would
            // be missed.
            address = dynamic_cast<const void*>(value.get());
        } else {
            address = value.get();
        }
        // Has to come before any writing: false tells the caller to leave the member or element
        // out, and out is still untouched.
        if (EntersLoop(address, actual)) return false;
        if (actual != std::type_index(typeid(B))) {
            const auto entry = detail::PolymorphicPlace<B>::Find(actual);
            if (!entry) {
                Fail("type " + TagNameOf(actual) + " is not registered to stand where " + JsonTypeOf<B>().name +
                     " is declared");
            }
            // A shared pointer at the root has depth 0 and gets no tag; the same pointer as an
            // element of a vector has depth 1 and gets one under Auto.
            entry->write(*value, out, *this, _settings.TypeNames == TypeNameHandling::Auto && _depth > 0);
            return true;
        }
        if constexpr (DeclaredRecord<B>) {
            // The object is exactly a B, which is what reading makes when there is no tag, so none
            // is written.
            WriteRecord(static_cast<const B&>(*value), out, false);
            return true;
        } else {
            Fail("type " + JsonTypeOf<B>().name + " declares no members");
        }
    } else {
        // Goes back through WriteValue, so a converter for B gets its turn before the built-in
        // rules.
        return WriteValue(static_cast<const B&>(*value), out);
    }
}

}  // namespace qel
