#pragma once

// How many terminal columns text takes. Hangul and other East Asian wide characters take
// two, combining marks and controls none. The C library's wcwidth decides, so the
// measure agrees with what curses and the terminal do; it needs a UTF-8 locale (see
// EnsureUtf8Locale), and without one a small table of the wide ranges stands in.

#include <string_view>

namespace qel::platform::term {

int CharWidth(char32_t c);
int TextWidth(std::string_view utf8);

// Whether a line may break between a and b although neither is a space: between
// ideographs and kana, which are written without spaces. Hangul is written with spaces
// between words and breaks only there, like Latin text.
bool CanBreakBetween(char32_t a, char32_t b);

// Makes the character functions of the C library (and curses) work in UTF-8: the user's
// locale when it is a UTF-8 one, else C.UTF-8. Returns false when no UTF-8 locale exists.
bool EnsureUtf8Locale();

}  // namespace qel::platform::term
