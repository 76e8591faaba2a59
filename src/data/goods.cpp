/*
 * Converts goods between their text form and Goods values, alone and as JSON. Reading runs from
 * ReadJson to TryParse, which splits the text, parses the count, looks up the kind and then parses
 * the id; writing goes through ToString. The written text always carries a count, so "V:1010003"
 * comes back as "V:1010003:1".
 */
#include "data/goods.h"

#include "base/errors.h"
#include "base/format.h"
#include "base/parse.h"
#include "core/json_serializer.h"

namespace qel::GameCommon::Data {

namespace {

// The result points at one of the static kinds, so a Goods can keep it and compare it by identity;
// an unknown or empty letter gives null.
const GoodsType* FindKind(std::string_view letter) {
    for (const GoodsType* kind : GoodsType::All()) {
        if (kind->Name() == letter) return kind;
    }
    return nullptr;
}

// The first three parts of a text split at ':' and how many parts there are; a goods text is read
// once per reward row, so the parts stay views into it.
struct GoodsParts {
    std::string_view part[3];
    size_t count = 0;
};

// An empty text gives count 1 with an empty part; "V:1:2:3" gives count 4 and the last part is not
// kept.
GoodsParts SplitGoods(std::string_view text) {
    GoodsParts parts;
    for (;;) {
        const size_t colon = text.find(':');
        if (parts.count < 3) parts.part[parts.count] = text.substr(0, colon);
        ++parts.count;
        // Must come before remove_prefix: npos + 1 wraps to 0, so the loop would never end.
        if (colon == std::string_view::npos) return parts;
        text.remove_prefix(colon + 1);
    }
}

}  // namespace

std::string Goods::ToString() const {
    // A default Goods has no kind and prints as ":0:0", which TryParse turns down.
    return Format("{0}:{1}:{2}", Type != nullptr ? Type->Name() : std::string_view(), Id, Count);
}

const std::shared_ptr<const GoodsConverter>& GoodsConverter::Instance() {
    static const auto instance = std::make_shared<const GoodsConverter>();
    return instance;
}

std::optional<Goods> GoodsConverter::TryParse(std::string_view text) {
    const GoodsParts parts = SplitGoods(text);
    if (parts.count < 2) return std::nullopt;
    // The count is parsed before the kind is known, and its errors are not caught.
    const int32_t count = parts.count == 2 ? 1 : ParseInt32(parts.part[2]);
    const GoodsType* kind = FindKind(parts.part[0]);
    if (kind == nullptr) return std::nullopt;
    const auto id = TryParseInt32(parts.part[1]);
    if (!id) return std::nullopt;
    return Goods(*kind, *id, count);
}

bool GoodsConverter::CanConvert(const JsonType& type) const {
    return type.Is<std::optional<Goods>>() || type.Is<Goods>();
}

void GoodsConverter::ReadJson(const Json& token, const JsonType& type, void* value, JsonSerializer&) const {
    std::optional<Goods> goods;
    std::string_view text;
    if (token.is_string()) {
        text = token.get_ref<const std::string&>();
        if (!text.empty()) {
            goods = TryParse(text);
            if (!goods) throw JsonSerializationError("GoodsJsonConverter:" + std::string(text));
        }
    }
    if (type.Is<std::optional<Goods>>()) {
        *static_cast<std::optional<Goods>*>(value) = std::move(goods);
    } else {
        // Reached without goods just for a non-string token or an empty text, since a bad text has
        // already thrown; the message then ends at the colon.
        if (!goods) throw JsonSerializationError("GoodsJsonConverter:" + std::string(text));
        *static_cast<Goods*>(value) = *goods;
    }
}

Json GoodsConverter::WriteJson(const JsonType& type, const void* value, JsonSerializer&) const {
    if (type.Is<std::optional<Goods>>()) {
        const auto& goods = *static_cast<const std::optional<Goods>*>(value);
        // Becomes JSON null, which ReadJson takes as no goods.
        if (!goods) return nullptr;
        return goods->ToString();
    }
    return static_cast<const Goods*>(value)->ToString();
}

}  // namespace qel::GameCommon::Data
