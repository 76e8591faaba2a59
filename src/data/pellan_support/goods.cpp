/*
 * Converts shared goods between their value form, their "{letter}:{value}:{extra}" text and JSON.
 * One letter table serves both directions: ToString looks a letter up by kind and TryParse a kind
 * by letter. The JSON converter adds no format of its own: Read hands a string token to TryParse
 * and turns a refusal into an exception, and Write emits what ToString returns.
 */
#include "data/pellan_support/goods.h"

#include "base/errors.h"
#include "base/format.h"
#include "base/parse.h"
#include "core/json_serializer.h"

namespace qel::Vrel::PellanSupport::GameCommon::Data {

namespace {

struct KindLetter {
    std::string_view letter;
    GoodsType kind;
};

// Letters and kinds must each stay unique: ToString keeps the last match and TryParse takes the
// first. A kind left out here is written as its number, which TryParse does not accept as a kind.
constexpr KindLetter kLetters[] = {
    {"V", GoodsType::Value},         {"S", GoodsType::StatusEffect}, {"K", GoodsType::Skill},
    {"R", GoodsType::SkillRecovery}, {"E", GoodsType::Emblem},       {"I", GoodsType::Item},
    {"C", GoodsType::Character},     {"O", GoodsType::Scenario},
};

}  // namespace

std::string Goods::ToString() const {
    if (Type == GoodsType::None) return "None";
    std::string_view letter;
    for (const auto& entry : kLetters) {
        if (entry.kind == Type) letter = entry.letter;
    }
    // A kind outside the enumeration has no letter; its number stands in.
    if (letter.empty()) return Format("{0}:{1}:{2}", static_cast<int32_t>(Type), Value, ValueExtra);
    return Format("{0}:{1}:{2}", letter, Value, ValueExtra);
}

bool Goods::TryParse(std::string_view text, Goods& goods) {
    // Cleared before the first check, so every failing return leaves Empty and no half-parsed
    // goods.
    goods = Empty;
    const auto parts = Split(text, ':');
    if (parts.size() < 2) return false;
    // Two parts give an amount of 1: "K:1030004" becomes (Skill, 1030004, 1). Parts after the
    // third are not looked at.
    std::optional<int32_t> extra = 1;
    if (parts.size() > 2) extra = TryParseInt32(parts[2]);
    const auto value = TryParseInt32(parts[1]);
    if (!extra || !value) return false;
    // The middle number must parse but is then dropped: "None:7:5" gives (None, 0, 5).
    if (parts[0] == "None") {
        goods = Goods{GoodsType::None, 0, *extra};
        return true;
    }
    for (const auto& entry : kLetters) {
        if (parts[0] == entry.letter) {
            goods = Goods{entry.kind, *value, *extra};
            return true;
        }
    }
    return false;
}

const std::shared_ptr<const GoodsJsonConverter>& GoodsJsonConverter::Instance() {
    // A function-local static is built once, on first use, even with several threads calling; all
    // users share the one stateless converter.
    static const auto instance = std::make_shared<const GoodsJsonConverter>();
    return instance;
}

void GoodsJsonConverter::Read(const Json& token, Goods& value, JsonSerializer&) const {
    value = Goods::Empty;
    // Anything but a string, JSON null included, leaves the Empty set above and is not an error.
    if (!token.is_string()) return;
    const auto& text = token.get_ref<const std::string&>();
    if (text.empty()) return;
    if (!Goods::TryParse(text, value)) throw JsonSerializationError("PellanSupport.GoodsJsonConverter:" + text);
}

Json GoodsJsonConverter::Write(const Goods& value, JsonSerializer&) const {
    return value.ToString();
}

}  // namespace qel::Vrel::PellanSupport::GameCommon::Data
