#pragma once

// Korean particles (josa) whose form depends on whether the word before them ends in a final
// consonant (batchim). The particle comes back translated, so another language can render it
// as nothing or as something else. The test looks at the word's last character only; a word
// that does not end in a Hangul syllable, and an empty word, count as having no final
// consonant. Digits are not read as numerals here.

#include <string>
#include <string_view>

namespace qel {

class HangulPostposition {
  public:
    static std::string GetJosaIGA(std::string_view word);      // "조사=이" / "조사=가"
    static std::string GetJosaEunNeun(std::string_view word);  // "조사=은" / "조사=는"
    static std::string GetJosaEulReul(std::string_view word);  // "조사=을" / "조사=를"
    // "조사=으로" after a final consonant other than ㄹ, else "조사=로".
    static std::string GetJosaERO(std::string_view word);

    // A Hangul syllable with a final consonant; with exceptRieul, ㄹ does not count.
    static bool FinalConsonant(char16_t character, bool exceptRieul);
    // The word's last UTF-16 code unit; 0 for an empty word.
    static char16_t LastCharacter(std::string_view word);
};

}  // namespace qel
