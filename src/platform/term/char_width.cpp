/*
 * Measures text in terminal columns and tells where a line may break without a space. Widths come
 * from wcwidth, which follows the process locale, so EnsureUtf8Locale belongs before any
 * measuring. Characters that wcwidth rejects fall back to a fixed range table.
 */
#include "platform/term/char_width.h"

#include <langinfo.h>
#include <clocale>
#include <cstring>
#include <cwchar>

#include "base/utf16.h"

namespace qel::platform::term {
namespace {

bool InRange(char32_t c, char32_t from, char32_t to) {
    return c >= from && c <= to;
}

// Used only when wcwidth does not know the character (no UTF-8 locale).
bool IsWideByTable(char32_t c) {
    return InRange(c, 0x1100, 0x115F) || InRange(c, 0x2E80, 0x303E) || InRange(c, 0x3041, 0x33FF) ||
           InRange(c, 0x3400, 0x4DBF) || InRange(c, 0x4E00, 0x9FFF) || InRange(c, 0xA000, 0xA4CF) ||
           InRange(c, 0xAC00, 0xD7A3) || InRange(c, 0xF900, 0xFAFF) || InRange(c, 0xFE30, 0xFE4F) ||
           InRange(c, 0xFF00, 0xFF60) || InRange(c, 0xFFE0, 0xFFE6) || InRange(c, 0x1F300, 0x1F64F) ||
           InRange(c, 0x1F900, 0x1F9FF) || InRange(c, 0x20000, 0x3FFFD);
}

bool IsIdeographOrKana(char32_t c) {
    return InRange(c, 0x2E80, 0x303E) || InRange(c, 0x3041, 0x33FF) || InRange(c, 0x3400, 0x4DBF) ||
           InRange(c, 0x4E00, 0x9FFF) || InRange(c, 0xF900, 0xFAFF) || InRange(c, 0x20000, 0x3FFFD);
}

bool IsUtf8Codeset() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

}  // namespace

int CharWidth(char32_t c) {
    if (c < 0x20 || InRange(c, 0x7F, 0x9F)) return 0;
    if (c < 0x7F) return 1;
    int width = wcwidth(static_cast<wchar_t>(c));
    // A negative result means wcwidth does not know the character: U+AC00 then gets 2 from the
    // table, U+00E9 gets 1.
    if (width >= 0) return width;
    return IsWideByTable(c) ? 2 : 1;
}

int TextWidth(std::string_view utf8) {
    int width = 0;
    for (char32_t c : CodePoints(utf8)) width += CharWidth(c);
    return width;
}

bool CanBreakBetween(char32_t a, char32_t b) {
    // One side is enough: a break is allowed between U+4E00 and 'a', but not between two Hangul
    // syllables.
    return IsIdeographOrKana(a) || IsIdeographOrKana(b);
}

bool EnsureUtf8Locale() {
    // The codeset is checked after setlocale because nl_langinfo describes the locale in force; a
    // successful setlocale alone may have chosen a non-UTF-8 one.
    bool utf8 = std::setlocale(LC_ALL, "") != nullptr && IsUtf8Codeset();
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
        if (utf8) break;
        utf8 = std::setlocale(LC_ALL, name) != nullptr && IsUtf8Codeset();
    }
    // Numbers are read and written the same way everywhere, whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    return utf8;
}

}  // namespace qel::platform::term
