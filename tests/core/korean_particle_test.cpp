/*
 * Checks two ways of choosing a Korean particle by the final consonant of the word before it. One
 * replaces paired forms such as (이)가 inside a text and reads digits as Korean numerals; the other
 * returns a translation key such as 조사=이 looked up through Nls, and does not read digits that way.
 * The second group resets the static Nls state around its tests, because the result depends on the
 * current language table.
 */
#include <gtest/gtest.h>

#include "core/hangul_postposition.h"
#include "core/korean_string_extensions.h"
#include "core/nls.h"

namespace qel {
namespace {

TEST(KoreanPostpositionTest, DualFormsTakeTheFormThatFitsTheCharacterBefore) {
    // A final ㄹ counts as no consonant for (으)로, so 서울 gives 서울로 while 집 gives 집으로. Digits follow
    // their Korean reading: 1 is 일 and takes 로, 3 is 삼 and takes 으로. A space or bracket before the
    // marker counts as having no final consonant, and text that is not a known marker stays as it
    // is.
    const std::pair<const char*, const char*> cases[] = {
        {"서울(으)로", "서울로"},
        {"집(으)로", "집으로"},
        {"바다(으)로", "바다로"},
        {"1(으)로", "1로"},
        {"3(으)로", "3으로"},
        {"2(이)가", "2가"},
        {"6(이)가", "6이"},
        {"0(은)는", "0은"},
        {"철수(은)는 영희(와)과 책(을)를", "철수는 영희와 책을"},
        {"민준(아)야, 친구(아)야", "민준아, 친구야"},
        {"님(이)여 나무(이)여", "님이여 나무여"},
        {"학생(이)라 나무(이)라", "학생이라 나무라"},
        {"Apple(이)가", "Apple가"},
        {"[전설](을)를", "[전설]를"},
        {"보스 (은)는", "보스 는"},
        {"((이)가", "(가"},
        {"\xF0\x9F\x98\x80(이)가", "\xF0\x9F\x98\x80가"},  // a character outside the syllables
        {"(이)가 먼저", "이 먼저"},                        // at the start: the consonant form
        {"(으)로", "으로"},
        {"(가)이 (을 를)", "(가)이 (을 를)"},
        {"조사 없는 문장", "조사 없는 문장"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(KoreanStringExtensions::ReplaceKoreanPostposition(text), expected) << text;
    }
}

TEST(KoreanPostpositionTest, CharacterTests) {
    using P = KoreanStringExtensions::Postposition;
    EXPECT_TRUE(P::HasFinalConsonant(u'집'));
    EXPECT_TRUE(P::HasFinalConsonant(u'울'));
    EXPECT_FALSE(P::HasFinalConsonantExceptRieul(u'울'));
    EXPECT_FALSE(P::HasFinalConsonant(u'가'));
    EXPECT_FALSE(P::HasFinalConsonant(u'A'));
    // The syllable block runs from 0xAC00 to 0xD7A3, so these checks sit just below it, on its
    // last syllable and just above it.
    EXPECT_FALSE(P::HasFinalConsonant(0xAC00 - 1));
    EXPECT_TRUE(P::HasFinalConsonant(0xD7A3));  // 힣
    EXPECT_FALSE(P::HasFinalConsonant(0xD7A4));
    // Indexed by the digit's value: '3' minus '0' is 3, which picks 삼.
    const char16_t numerals[] = u"영일이삼사오육칠팔구";
    for (char16_t digit = u'0'; digit <= u'9'; ++digit)
        EXPECT_EQ(P::ConvertNumberToKorean(digit), numerals[digit - u'0']);
    EXPECT_EQ(P::ConvertNumberToKorean(u'x'), u'x');
}

class HangulPostpositionTest : public ::testing::Test {
  protected:
    // With no table loaded a lookup returns its key, which is why the next test can compare
    // against the raw 조사= keys.
    void SetUp() override { Nls::Reset(); }
    void TearDown() override { Nls::Reset(); }
};

TEST_F(HangulPostpositionTest, ParticleKeysByFinalConsonant) {
    struct Case {
        const char* word;
        const char* iga;
        const char* eunNeun;
        const char* eulReul;
        const char* ero;
    };
    // 서울 shows both rules at once: its final ㄹ calls for 이, 은 and 을, yet takes 로 instead of 으로.
    const Case cases[] = {
        {"철수", "조사=가", "조사=는", "조사=를", "조사=로"}, {"민준", "조사=이", "조사=은", "조사=을", "조사=으로"},
        {"서울", "조사=이", "조사=은", "조사=을", "조사=로"}, {"Slime", "조사=가", "조사=는", "조사=를", "조사=로"},
        {"3", "조사=가", "조사=는", "조사=를", "조사=로"},  // digits are not read as numerals here
        {"", "조사=가", "조사=는", "조사=를", "조사=로"},   // an empty word has no final consonant
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HangulPostposition::GetJosaIGA(c.word), c.iga) << c.word;
        EXPECT_EQ(HangulPostposition::GetJosaEunNeun(c.word), c.eunNeun) << c.word;
        EXPECT_EQ(HangulPostposition::GetJosaEulReul(c.word), c.eulReul) << c.word;
        EXPECT_EQ(HangulPostposition::GetJosaERO(c.word), c.ero) << c.word;
    }
}

TEST_F(HangulPostpositionTest, ParticlesComeBackTranslated) {
    Nls::LoadTableFromText(LanguageCode::Korean, "조사=이\t이\n조사=가\t가\n", false);
    // The "ignore" marker in the third field keeps an entry with an empty text, so in English the
    // particle vanishes instead of showing its key.
    Nls::LoadTableFromText(LanguageCode::English, "조사=이\t\tignore\n조사=가\t\tignore\n", false);
    ASSERT_TRUE(Nls::SetLanguage(LanguageCode::Korean));
    EXPECT_EQ(HangulPostposition::GetJosaIGA("민준"), "이");
    EXPECT_EQ(HangulPostposition::GetJosaIGA("철수"), "가");
    ASSERT_TRUE(Nls::SetLanguage(LanguageCode::English));
    EXPECT_EQ(HangulPostposition::GetJosaIGA("민준"), "");
}

TEST(HangulLastCharacterTest, LooksAtTheLastCodeUnitEvenOfBrokenText) {
    EXPECT_EQ(HangulPostposition::LastCharacter(""), 0);
    EXPECT_EQ(HangulPostposition::LastCharacter("가나"), u'나');
    // A stray or cut-off byte sequence decodes to the replacement character, so the result is
    // 0xFFFD and not the intact 가 before it.
    EXPECT_EQ(HangulPostposition::LastCharacter("가\x80"), 0xFFFD);
    EXPECT_EQ(HangulPostposition::LastCharacter("가\xEA\xB0"), 0xFFFD);
    // 0x1F600 - 0x10000 = 0xF600, whose low ten bits are 0x200; added to 0xDC00 they give 0xDE00.
    EXPECT_EQ(HangulPostposition::LastCharacter("a\xF0\x9F\x98\x80"), 0xDE00);  // low surrogate of U+1F600
}

}  // namespace
}  // namespace qel
