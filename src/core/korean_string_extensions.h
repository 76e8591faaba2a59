#pragma once

// Rewrites a finished text in which each particle is written in its dual form ("(이)가",
// "(을)를", ...) with the form that fits the character before it. Digits before a particle
// are read as Korean numerals (1 일, 3 삼, ...).

#include <array>
#include <string>
#include <string_view>

namespace qel {

class KoreanStringExtensions {
  public:
    class Postposition {
      public:
        struct PostpositionPair {
            std::string_view Postposition1;  // after a final consonant
            std::string_view Postposition2;  // after a vowel
        };
        struct Pattern {
            std::string_view dualForm;
            PostpositionPair pair;
        };

        // The dual forms in the order they are tried.
        static const std::array<Pattern, 8>& Patterns();

        static bool HasFinalConsonant(char16_t character);
        static bool HasFinalConsonantExceptRieul(char16_t character);
        // '0'…'9' as the Hangul syllable of the numeral; other characters unchanged.
        static char16_t ConvertNumberToKorean(char16_t character);

        std::string Replace(std::string_view text) const;
    };

    static std::string ReplaceKoreanPostposition(std::string_view text);
};

}  // namespace qel
