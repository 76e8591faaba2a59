#include "core/word_checker.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <utility>

#include "base/utf16.h"
#include "core/json_helper.h"

namespace qel {

namespace {

// The words, and each word upper-cased in UTF-16: the form every search compares against.
struct WordList {
    std::vector<std::string> words;
    std::vector<std::u16string> keys;
};

WordList& Shared() {
    static WordList list;
    return list;
}

// Unicode simple case mapping comes from the C library's built-in C.UTF-8 locale, not from the
// process locale, so the result does not depend on the environment. ASCII only if it is missing.
locale_t CaseLocale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

bool IsSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// One code unit to one code unit, as an ordinal case-insensitive comparison maps them; a unit whose
// mapping would leave the BMP, and every surrogate, stays as it is.
char16_t ToUpper(char16_t c) {
    if (IsSurrogate(c)) return c;
    if (const locale_t locale = CaseLocale()) {
        const auto upper = static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), locale));
        return upper > 0xFFFF || IsSurrogate(upper) ? c : static_cast<char16_t>(upper);
    }
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - (u'a' - u'A')) : c;
}

char32_t ToLower(char32_t c) {
    if (const locale_t locale = CaseLocale()) {
        const auto lower = static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), locale));
        return lower > 0x10FFFF || IsSurrogate(lower) ? c : lower;
    }
    return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
}

std::u16string UpperUtf16(std::string_view text) {
    std::u16string units = ToUtf16(text);
    for (char16_t& unit : units) unit = ToUpper(unit);
    return units;
}

std::string Lower(std::string_view text) {
    std::string lower;
    lower.reserve(text.size());
    for (const char32_t c : CodePoints(text)) AppendUtf8(lower, ToLower(c));
    return lower;
}

}  // namespace

void WordChecker::Load(const std::any& data) {
    const auto entries = JsonHelper::DeserializeObjectFromData<std::vector<std::optional<std::string>>>(data);
    WordList list;
    for (const std::optional<std::string>& entry : entries) {
        if (!entry || entry->empty()) continue;
        list.words.push_back(Lower(*entry));
        list.keys.push_back(UpperUtf16(list.words.back()));
    }
    Shared() = std::move(list);
}

bool WordChecker::IsValid(std::optional<std::string_view> text) {
    if (!text || text->empty()) return true;
    const std::u16string upper = UpperUtf16(*text);
    for (const std::u16string& key : Shared().keys) {
        if (upper.find(key) != std::u16string::npos) return false;
    }
    return true;
}

std::optional<std::string> WordChecker::Filter(std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    if (text->empty()) return std::string();
    const std::u16string upper = UpperUtf16(*text);
    std::u16string masked = ToUtf16(*text);
    bool any = false;
    for (const std::u16string& key : Shared().keys) {
        // Searches the text itself, not the masked copy, so overlapping words are all found.
        for (size_t at = upper.find(key); at != std::u16string::npos; at = upper.find(key, at + key.size())) {
            std::fill_n(masked.begin() + static_cast<std::ptrdiff_t>(at), key.size(), u'*');
            any = true;
        }
    }
    return any ? ToUtf8(masked) : std::string(*text);
}

}  // namespace qel
