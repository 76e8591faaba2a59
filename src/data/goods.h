#pragma once

// A client goods: a kind, the full entity id of the referenced row and a count. Design tables and
// scripts hold goods as texts, "{letter}:{id}[:{count}]" (V:1010003:50 is 50 gold), read and written
// through GoodsConverter; a goods place is a std::optional<Goods>, empty where the data hold none.
//
//   std::optional<Goods> gold = GoodsConverter::TryParse("V:1010003:50");
//   gold->NumericString();   // "50"
//   gold->ToString();        // "V:1010003:50"
//
// What a count means depends on the kind and on who applies it (the run's goods rules, the battle).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/json_converter.h"
#include "core/record_declaration.h"
#include "data/goods_type.h"

namespace qel::GameCommon::Data {

class Goods {
  public:
    // One of the nine kinds; never null in a goods that was read or made.
    const GoodsType* Type = nullptr;
    // The referenced row; for a skill recovery 0 means every held skill.
    int32_t Id = 0;
    int32_t Count = 0;

    Goods() = default;
    Goods(const GoodsType& type, int32_t id, int32_t count) : Type(&type), Id(id), Count(count) {}

    ClassType Class() const { return Type->GetClass(Id); }
    GradeType Grade() const { return Type->GetGrade(Id); }
    std::shared_ptr<const IDisplay> Display() const { return Type->GetDisplay(Id); }
    // The count alone, or "{count}Lv" for an emblem.
    std::string NumericString() const { return Type->ToNumericFormat(Count); }
    // "{letter}:{id}:{count}", always with the count.
    std::string ToString() const;

    static Goods MakeValue(int32_t id, int32_t count) { return Goods(GoodsType::Value, id, count); }

    static auto Members();
};

// The JSON form of std::optional<Goods> places (and of plain Goods places, which refuse a missing goods).
// A JSON string is parsed (an empty one is no goods); any other token is no goods. A text that does not
// parse fails with JsonSerializationError "GoodsJsonConverter:{text}"; a count part that is no number
// fails with the number parser's own error.
class GoodsConverter final : public JsonConverter {
  public:
    static const std::shared_ptr<const GoodsConverter>& Instance();

    // Parts split at ':': the kind letter (case-sensitive), the id and an optional count (1 when absent);
    // parts after the third are ignored. The row is not checked. A count that is no decimal integer
    // raises FormatError or OverflowError; every other failure gives none.
    static std::optional<Goods> TryParse(std::string_view text);

    bool CanConvert(const JsonType& type) const override;
    void ReadJson(const Json& token, const JsonType& type, void* value, JsonSerializer& serializer) const override;
    Json WriteJson(const JsonType& type, const void* value, JsonSerializer& serializer) const override;
};

inline auto Goods::Members() {
    return DeclareRecord<Goods>("GameCommon.Data.Goods", UseConverter(GoodsConverter::Instance()));
}

inline std::string FormatValue(const Goods& goods) {
    return goods.ToString();
}

}  // namespace qel::GameCommon::Data
