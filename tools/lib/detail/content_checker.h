#pragma once

// Walks a content document against a record type's declaration and reports, with the JSON path of
// each, what the game's reader would reject or silently ignore: members no record declares, values
// that do not read as their member's type, and (collected for a check once the tables are loaded) the
// goods and skill ids the data refers to. The game's own reader stops at the first error and ignores
// unknown members; a content author wants them all.
//
//   ContentChecker checker("tables/SkillTable.json", problems);
//   checker.CheckRecord<Skill>(row, "[3]");

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/ordered_dictionary.h"
#include "core/json_helper.h"
#include "core/json_serializer.h"
#include "core/record_declaration.h"
#include "content_packer.h"
#include "data/goods.h"
#include "data/pellan_support/goods.h"
#include "data/prob_item.h"
#include "data/stage_event_conditional/i_conditional.h"
#include "platform/json/json.h"

namespace qel::detail {

template <class T>
struct IsMapLike : std::false_type {};
template <class K, class V, class H, class E>
struct IsMapLike<OrderedDictionary<K, V, H, E>> : std::true_type {
    using Key = K;
    using Value = V;
};
template <class K, class V, class C, class A>
struct IsMapLike<std::map<K, V, C, A>> : std::true_type {
    using Key = K;
    using Value = V;
};
template <class K, class V, class H, class E, class A>
struct IsMapLike<std::unordered_map<K, V, H, E, A>> : std::true_type {
    using Key = K;
    using Value = V;
};

template <class D>
struct DeclaresMembers : std::false_type {};
template <class T, class... E>
struct DeclaresMembers<RecordDeclaration<T, E...>>
    : std::bool_constant<((IsMemberDeclaration<E>::value || IsBaseDeclaration<E>::value) || ...)> {};

// A record read member by member (its own converter, if any, reads it through the declaration too).
// Goods, weighted entries and aliases are declared without members: they are single values.
template <class T>
constexpr bool IsWalkableRecord() {
    if constexpr (DeclaredRecord<T>) {
        return DeclaresMembers<std::remove_cvref_t<decltype(T::Members())>>::value;
    } else {
        return false;
    }
}

class ContentChecker {
  public:
    // A goods text met in the data, kept to be checked against the loaded tables.
    struct GoodsReference {
        std::string Path;
        std::optional<GameCommon::Data::Goods> Client;
        std::optional<Vrel::PellanSupport::GameCommon::Data::Goods> Shared;
    };
    struct IdReference {
        std::string Path;
        int32_t Id = 0;
    };

    ContentChecker(std::string file, std::vector<ContentProblem>& problems)
        : _file(std::move(file)), _problems(problems) {}

    // Members named here are not reported as unknown at the top level of the record (another record
    // type reads the same datum and declares them).
    void AllowAtTop(std::set<std::string, std::less<>> names) { _allowedAtTop = std::move(names); }
    // Off: members no declaration names are not reported (for the second reader of a shared datum).
    void ReportUnknownMembers(bool on) { _reportUnknown = on; }

    template <class T>
    void CheckRecord(const Json& token, const std::string& path) {
        CheckValue<T>(token, path, /*top=*/true);
    }

    void Report(const std::string& path, std::string message) {
        _problems.push_back({_file, path, std::move(message)});
    }

    const std::vector<GoodsReference>& Goods() const { return _goods; }
    const std::vector<IdReference>& SkillIds() const { return _skillIds; }

  private:
    template <class T>
    void CheckValue(const Json& token, const std::string& path, bool top = false) {
        if constexpr (IsWalkableRecord<T>()) {
            CheckMembers<T>(token, path, top);
        } else if constexpr (detail::IsOptionalT<T>::value) {
            if (!token.is_null()) CheckInner<typename T::value_type, T>(token, path);
        } else if constexpr (detail::IsSharedPtrT<T>::value) {
            if (!token.is_null()) CheckInner<typename T::element_type, T>(token, path);
        } else if constexpr (detail::IsVectorT<T>::value && !std::is_same_v<T, std::vector<uint8_t>>) {
            if (!token.is_array()) {
                ReadLeaf<T>(token, path);
                return;
            }
            for (size_t i = 0; i < token.size(); ++i) {
                CheckValue<typename T::value_type>(token[i], path + "[" + std::to_string(i) + "]");
            }
        } else if constexpr (IsMapLike<T>::value) {
            CheckMap<T>(token, path);
        } else {
            ReadLeaf<T>(token, path);
        }
    }

    // Inside an optional or a shared pointer: a walkable record is walked, anything else is read as the
    // whole place, since converters bind to the place's type (std::shared_ptr<ProbGoods>).
    template <class Inner, class Place>
    void CheckInner(const Json& token, const std::string& path) {
        if constexpr (IsWalkableRecord<Inner>()) {
            CheckMembers<Inner>(token, path, false);
        } else if constexpr (detail::IsVectorT<Inner>::value || IsMapLike<Inner>::value) {
            CheckValue<Inner>(token, path);
        } else {
            ReadLeaf<Place>(token, path);
        }
    }

    template <class T>
    void CheckMembers(const Json& token, const std::string& path, bool top) {
        if (!token.is_object()) {
            if (!token.is_null()) Report(path, "expected an object, got " + std::string(token.type_name()));
            return;
        }
        std::vector<std::string_view> names;
        ForEachMember<T>([&names](const auto& decl) { names.push_back(decl.Name()); });
        for (const auto& [key, value] : token.items()) {
            if (key == "$type") continue;
            if (!Declares(names, key) && _reportUnknown && !(top && _allowedAtTop.count(key) != 0)) {
                Report(Join(path, key), "unknown member '" + key + "'");
            }
        }
        ForEachMember<T>([&](const auto& decl) {
            const Json* value = FindMember(token, decl.Name());
            if (value == nullptr || !decl.IsWritable()) return;
            using M = typename std::remove_cvref_t<decltype(decl)>::ValueType;
            const std::string memberPath = Join(path, decl.Name());
            if (const JsonConverter* own = decl.OwnConverter().get()) {
                // A list converter that also reads single entries is asked entry by entry, for their paths.
                if constexpr (detail::IsVectorT<M>::value) {
                    if (value->is_array() && own->CanConvert(JsonTypeOf<typename M::value_type>())) {
                        for (size_t i = 0; i < value->size(); ++i) {
                            ReadLeaf<typename M::value_type>((*value)[i], memberPath + "[" + std::to_string(i) + "]",
                                                             own);
                        }
                        return;
                    }
                }
                ReadLeaf<M>(*value, memberPath, own);
            } else {
                CheckValue<M>(*value, memberPath);
            }
        });
    }

    template <class T>
    void CheckMap(const Json& token, const std::string& path) {
        using K = typename IsMapLike<T>::Key;
        using V = typename IsMapLike<T>::Value;
        if (!token.is_object()) {
            ReadLeaf<T>(token, path);
            return;
        }
        for (const auto& [key, value] : token.items()) {
            // The key alone, read as the map's key type.
            ReadLeaf<std::map<K, Json>>(Json::object({{key, nullptr}}), Join(path, key), nullptr, /*keyOnly=*/true);
            CheckValue<V>(value, Join(path, key));
        }
    }

    template <class T>
    void ReadLeaf(const Json& token, const std::string& path, const JsonConverter* own = nullptr,
                  bool keyOnly = false) {
        try {
            JsonSerializer serializer(JsonHelper::DeserializerSettings());
            T value{};
            serializer.ReadValue(token, value, JsonReadMode::Create, own);
            if (!keyOnly) Collect(value, path);
        } catch (const std::exception& error) {
            Report(path, keyOnly ? "bad key: " + std::string(error.what()) : std::string(error.what()));
        }
    }

    template <class T>
    void Collect(const T& value, const std::string& path) {
        using Client = GameCommon::Data::Goods;
        using Shared = Vrel::PellanSupport::GameCommon::Data::Goods;
        if constexpr (std::is_same_v<T, std::optional<Client>>) {
            if (value) _goods.push_back({path, value, std::nullopt});
        } else if constexpr (std::is_same_v<T, Client>) {
            if (value.Type != nullptr) _goods.push_back({path, value, std::nullopt});
        } else if constexpr (std::is_same_v<T, Shared>) {
            _goods.push_back({path, std::nullopt, value});
        } else if constexpr (std::is_same_v<T, std::shared_ptr<GameCommon::Data::ProbGoods>>) {
            if (value && value->Item) _goods.push_back({path + "[0]", value->Item, std::nullopt});
        } else if constexpr (std::is_same_v<T, std::shared_ptr<GameCommon::Data::ProbInt>>) {
            if (value) _skillIds.push_back({path + "[0]", value->Item});
        } else if constexpr (std::is_same_v<T,
                                            std::shared_ptr<GameCommon::Data::StageEventConditional::IConditional>>) {
            // The game leaves such an entry out of its list without a word.
            if (!value) Report(path, "the condition names no operator");
        }
    }

    // The reader matches member names exactly first, then ignoring ASCII case.
    static bool SameIgnoringCase(std::string_view a, std::string_view b);
    static bool Declares(const std::vector<std::string_view>& names, std::string_view key);
    static const Json* FindMember(const Json& object, std::string_view name);
    static std::string Join(const std::string& path, std::string_view name) {
        return path.empty() ? std::string(name) : path + "." + std::string(name);
    }

    std::string _file;
    std::vector<ContentProblem>& _problems;
    std::set<std::string, std::less<>> _allowedAtTop;
    bool _reportUnknown = true;
    std::vector<GoodsReference> _goods;
    std::vector<IdReference> _skillIds;
};

}  // namespace qel::detail
