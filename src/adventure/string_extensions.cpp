/*
 * Builds display strings by adding to a text and never altering it: the particle methods append
 * what HangulPostposition picks for the word, with no space between, and ToRichText nests tags
 * around its text.
 */
#include "adventure/string_extensions.h"

#include "base/format.h"
#include "core/hangul_postposition.h"

namespace qel::Vrel::Game {

std::string StringExtensions::AppendJosaIGA(std::string_view word) {
    return Format("{0}{1}", word, HangulPostposition::GetJosaIGA(word));
}
std::string StringExtensions::AppendJosaEunNeun(std::string_view word) {
    return Format("{0}{1}", word, HangulPostposition::GetJosaEunNeun(word));
}
std::string StringExtensions::AppendJosaERO(std::string_view word) {
    return Format("{0}{1}", word, HangulPostposition::GetJosaERO(word));
}
std::string StringExtensions::AppendJosaEulReul(std::string_view word) {
    return Format("{0}{1}", word, HangulPostposition::GetJosaEulReul(word));
}

std::string StringExtensions::ToRichText(std::string_view text, bool bold, bool italic, int32_t size,
                                         std::optional<uint32_t> color) {
    std::string out(text);
    if (bold) out = "<b>" + out + "</b>";
    if (italic) out = "<i>" + out + "</i>";
    if (size > 0) out = Format("<size={0}>", size) + out + "</size>";
    // Eight hex digits keep leading zeros, so 0x00FF00FF is written as 00FF00FF, with red in the
    // top byte and alpha in the lowest.
    if (color) out = Format("<color=#{0:X08}>", *color) + out + "</color>";
    return out;
}

}  // namespace qel::Vrel::Game
