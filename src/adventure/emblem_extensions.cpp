/*
 * Builds the display text of an emblem at a given level in one pass over its template, copying
 * bytes and swapping known placeholders for values of that level's effect. GetLevelText finds the
 * placeholders, FindReplacement chooses by name, and the Replace methods format the value.
 * Inserted text is not scanned again.
 */
#include "adventure/emblem_extensions.h"

#include "base/format.h"
#include "base/round.h"
#include "core/nls.h"

namespace qel::Vrel::Game {

namespace {

// The word characters of a placeholder: ASCII letters, digits and '_', and every byte of a non-ASCII
// character (which the texts only use for letters).
bool IsWordByte(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}

}  // namespace

std::string EmblemExtensions::ReplaceActivationType(const Effect& effect) {
    using At = GameCommon::Data::Emblem::ActivationType;
    switch (effect.At) {
        case At::Start:
            return Nls::Str("문장능력=시작할 때");
        case At::EveryTurn:
            return Nls::Str("문장능력=1턴");
        case At::Every2Turns:
            return Nls::Str("문장능력=2턴");
        case At::Every3Turns:
            return Nls::Str("문장능력=3턴");
        case At::Every4Turns:
            return Nls::Str("문장능력=4턴");
        case At::Every5Turns:
            return Nls::Str("문장능력=5턴");
        case At::Every6Turns:
            return Nls::Str("문장능력=6턴");
        case At::Every7Turns:
            return Nls::Str("문장능력=7턴");
        default:
            return Nls::Str("문장능력=?턴");
    }
}

std::string EmblemExtensions::ReplaceProbability(const Effect& effect) {
    // Rounded before formatting, with ties going to the even number: 0.125 becomes 12.5 and shows
    // as 12%.
    const float percent = RoundHalfEven(effect.Prob * 100.0f);
    return Format("{0:N0}%", percent);
}

std::string EmblemExtensions::ReplaceStackCount(const Effect& effect) {
    return Format("{0}", effect.StatusEffect ? effect.StatusEffect->Count : 0);
}

std::string EmblemExtensions::FindReplacement(std::string_view placeholder, const Effect& effect) {
    if (placeholder == "{At}") return ReplaceActivationType(effect);
    if (placeholder == "{Prob}") return ReplaceProbability(effect);
    if (placeholder == "{StackCount}") return ReplaceStackCount(effect);
    return std::string(placeholder);
}

std::string EmblemExtensions::GetLevelText(const GameCommon::Data::IEmblem& emblem, int32_t level) {
    const std::string text = emblem.GetLevelText();
    const Effect* effect = emblem[level];
    // Without an effect for the level there is nothing to fill in, so the template is returned
    // with its placeholders.
    if (effect == nullptr) return text;
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t end = i + 1;
        if (text[i] == '{') {
            while (end < text.size() && IsWordByte(static_cast<unsigned char>(text[end]))) ++end;
        }
        // Needs at least one word character and a closing brace, so "{}" and an unclosed "{At"
        // stay as written. The slice includes both braces, as FindReplacement expects.
        if (text[i] == '{' && end > i + 1 && end < text.size() && text[end] == '}') {
            out += FindReplacement(std::string_view(text).substr(i, end + 1 - i), *effect);
            i = end + 1;
        } else {
            // Only one byte is copied, so the scan resumes right after a brace that opened
            // nothing: in "{{At}" the first brace is kept and the rest is replaced.
            out += text[i];
            ++i;
        }
    }
    return out;
}

}  // namespace qel::Vrel::Game
