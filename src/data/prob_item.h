#pragma once

// A weighted choice of design data, written in JSON as the two-element array [item, weight]:
// ["K:1030004", 5] is a ProbGoods, [1030004, 2] a ProbInt. Entries are shared objects: the battle lowers
// a monster's skill entry's AdjustedWeight for one draw and restores it.
//
//   for (const auto& entry : reward.Rewards) total += entry->Weight;

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/format.h"
#include "core/json_converter.h"
#include "core/json_serializer.h"
#include "core/record_declaration.h"
#include "data/goods.h"

namespace qel::GameCommon::Data {

template <class T>
class ProbItem {
  public:
    using ItemType = T;

    T Item{};
    // From the data; at least 0.
    int32_t Weight = 0;
    // What the picker uses; equal to Weight when read, never read or written as JSON.
    int32_t AdjustedWeight = 0;
};

// Reads a T entry (a std::shared_ptr<T> place) from [item, weight]; any token but an array reads as no
// entry. An array of another length fails with JsonSerializationError "ProbItem<{T's name}>". Writes
// [Item, Weight].
template <class T>
class ProbItemJsonConverter final : public JsonConverter {
  public:
    using U = typename T::ItemType;

    static const std::shared_ptr<const ProbItemJsonConverter>& Instance() {
        static const auto instance = std::make_shared<const ProbItemJsonConverter>();
        return instance;
    }

    bool CanConvert(const JsonType& type) const override { return type.Is<std::shared_ptr<T>>(); }

    void ReadJson(const Json& token, const JsonType&, void* value, JsonSerializer& serializer) const override {
        auto& place = *static_cast<std::shared_ptr<T>*>(value);
        if (!token.is_array()) {
            place.reset();
            return;
        }
        if (token.size() != 2) throw JsonSerializationError(Format("ProbItem<{0}>", T::TypeName));
        auto entry = std::make_shared<T>();
        serializer.ReadValue(token[0], entry->Item, JsonReadMode::Create);
        serializer.ReadValue(token[1], entry->Weight, JsonReadMode::Create);
        entry->AdjustedWeight = entry->Weight;
        place = std::move(entry);
    }

    Json WriteJson(const JsonType&, const void* value, JsonSerializer& serializer) const override {
        const auto& place = *static_cast<const std::shared_ptr<T>*>(value);
        if (!place) return nullptr;
        Json item;
        serializer.WriteValue(place->Item, item);
        return Json::array({std::move(item), place->Weight});
    }
};

class ProbGoods final : public ProbItem<std::optional<Goods>> {
  public:
    static constexpr std::string_view TypeName = "ProbGoods";
    static auto Members() {
        return DeclareRecord<ProbGoods>("GameCommon.Data.ProbGoods",
                                        UseConverter(ProbItemJsonConverter<ProbGoods>::Instance()));
    }
};

class ProbInt final : public ProbItem<int32_t> {
  public:
    static constexpr std::string_view TypeName = "ProbInt";
    static auto Members() {
        return DeclareRecord<ProbInt>("GameCommon.Data.ProbInt",
                                      UseConverter(ProbItemJsonConverter<ProbInt>::Instance()));
    }
};

}  // namespace qel::GameCommon::Data
