#pragma once

// The goods of the data shared with the server: a value (copied on assignment) of a kind, the referenced
// id and an amount. Its text form is "{letter}:{value}[:{extra}]" ("None" for no goods); it has no
// conversion to or from the client's goods.
//
//   Goods gems;
//   Goods::TryParse("V:1010001:300", gems);   // (Value, 1010001, 300)

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/json_converter.h"
#include "core/record_declaration.h"
#include "data/pellan_support/goods_type.h"

namespace qel::Vrel::PellanSupport::GameCommon::Data {

struct Goods {
    GoodsType Type = GoodsType::None;
    int32_t Value = 0;
    // The amount; 1 when the text omits it.
    int32_t ValueExtra = 0;

    static const Goods Empty;

    // "None" for kind None, else "{letter}:{Value}:{ValueExtra}".
    std::string ToString() const;

    // False with Empty for fewer than two parts, an unknown kind or a number that does not parse; never
    // raises. "None" gives (None, 0, extra).
    static bool TryParse(std::string_view text, Goods& goods);

    friend bool operator==(const Goods&, const Goods&) = default;

    static auto Members();
};

inline constexpr Goods Goods::Empty{};

// The JSON form of shared goods places: a JSON string is parsed (an empty one, or any other token, is
// Empty); a text that does not parse fails with JsonSerializationError
// "PellanSupport.GoodsJsonConverter:{text}".
class GoodsJsonConverter final : public JsonConverterOf<Goods> {
  public:
    static const std::shared_ptr<const GoodsJsonConverter>& Instance();

  protected:
    void Read(const Json& token, Goods& value, JsonSerializer& serializer) const override;
    Json Write(const Goods& value, JsonSerializer& serializer) const override;
};

inline auto Goods::Members() {
    return DeclareRecord<Goods>("Vrel.PellanSupport.GameCommon.Data.Goods",
                                UseConverter(GoodsJsonConverter::Instance()));
}

inline std::string FormatValue(const Goods& goods) {
    return goods.ToString();
}

}  // namespace qel::Vrel::PellanSupport::GameCommon::Data

template <>
struct std::hash<qel::Vrel::PellanSupport::GameCommon::Data::Goods> {
    // Type | Value | ValueExtra, as the shared model hashes it.
    size_t operator()(const qel::Vrel::PellanSupport::GameCommon::Data::Goods& goods) const noexcept {
        return static_cast<size_t>(
            static_cast<uint32_t>(static_cast<int32_t>(goods.Type) | goods.Value | goods.ValueExtra));
    }
};
