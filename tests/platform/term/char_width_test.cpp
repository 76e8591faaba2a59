/*
 * Checks how many terminal columns characters and texts take up, and where a line may break
 * without a space.
 */
#include "platform/term/char_width.h"

#include <string>

#include <gtest/gtest.h>

#include "term_fixture.h"

namespace qel::platform::term {
namespace {

class CharWidthTest : public testing::Utf8Test {};

// Width 0 covers both combining marks, which share the cell of the letter before them, and control
// characters.
TEST_F(CharWidthTest, MeasuresColumnsPerCodePoint) {
    struct Case {
        char32_t c;
        int width;
    };
    for (auto [c, width] :
         {Case{U'a', 1}, Case{U' ', 1}, Case{U'한', 2}, Case{U'ㄱ', 2}, Case{U'中', 2}, Case{U'あ', 2}, Case{U'Ａ', 2},
          Case{U'é', 1}, Case{U'\u0301', 0}, Case{U'\a', 0}, Case{U'\n', 0}, Case{U'\x7f', 0}, Case{U'─', 1}}) {
        EXPECT_EQ(CharWidth(c), width) << "U+" << std::hex << static_cast<uint32_t>(c);
    }
}

TEST_F(CharWidthTest, TextWidthSumsMixedKoreanAndEnglish) {
    EXPECT_EQ(TextWidth(""), 0);
    EXPECT_EQ(TextWidth("hello"), 5);
    // Two Hangul syllables of 2 columns each, a space and two letters: 4 + 1 + 2 = 7.
    EXPECT_EQ(TextWidth("안녕 hi"), 7);
    EXPECT_EQ(TextWidth("e\xcc\x81"), 1);  // e + combining acute
    // Broken UTF-8 shows as one replacement character.
    EXPECT_EQ(TextWidth("a\xff"
                        "b"),
              3);
}

TEST_F(CharWidthTest, OnlyIdeographsAndKanaBreakWithoutSpaces) {
    EXPECT_TRUE(CanBreakBetween(U'中', U'文'));
    EXPECT_TRUE(CanBreakBetween(U'a', U'あ'));
    // Hangul is as wide as ideographs, but Korean puts spaces between words, so width alone must
    // not decide this.
    EXPECT_FALSE(CanBreakBetween(U'한', U'글'));
    EXPECT_FALSE(CanBreakBetween(U'a', U'b'));
}

}  // namespace
}  // namespace qel::platform::term
