/*
 * Checks conversion between UTF-8 and UTF-16, above all for ill-formed input, which becomes U+FFFD
 * instead of an error. The functions are held against one another: lengths against real
 * conversions, SanitizeUtf8 against a round trip through UTF-16 and against decoding one code
 * point at a time. They must therefore agree on how many bytes one replacement covers, and a
 * change to one decoder's rule has to reach the rest.
 */
#include "base/utf16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qel {
namespace {

// U+FFFD encoded in UTF-8, the form in which a replacement appears in sanitized text.
const std::string Fffd = "\xEF\xBF\xBD";

TEST(Utf16Test, LengthsCountUtf16CodeUnits) {
    const struct {
        std::string text;
        size_t length;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"안녕하세요", 5},
        {"\xF0\x9F\x98\x80", 2},  // U+1F600, outside the BMP: a surrogate pair
        {"a\xF0\x9F\x98\x80"
         "가",
         4},
        {"\xC3\xA9", 1},
        {"\xFF\xFE", 2},  // each invalid byte counts as one U+FFFD
    };
    // Utf16Length has to match the size of the real conversion. The text of "a", U+1F600 and one
    // Korean syllable is 8 bytes long but counts 1 + 2 + 1 = 4 units.
    for (const auto& c : cases) {
        EXPECT_EQ(Utf16Length(c.text), c.length) << c.text;
        EXPECT_EQ(ToUtf16(c.text).size(), c.length) << c.text;
    }
    EXPECT_EQ(ToUtf16("\xF0\x9F\x98\x80"), u"\U0001F600");
    EXPECT_EQ(ToUtf16("안녕"), u"안녕");
}

// Bytes that begin a valid sequence but are cut short share one replacement, so E4 B8 gives one.
// E0 must be followed by A0 to BF, so in E0 80 AF no two bytes belong together and each gets its
// own.
TEST(Utf16Test, IllFormedUtf8BecomesOneReplacementPerMaximalSubpart) {
    const struct {
        const char* name;
        std::string input;
        std::string sanitized;
    } cases[] = {
        {"lone continuation", "a\x80z", "a" + Fffd + "z"},
        {"overlong two-byte", "\xC0\xAF", Fffd + Fffd},
        {"overlong three-byte", "\xE0\x80\xAF", Fffd + Fffd + Fffd},
        {"overlong four-byte", "\xF0\x80\x80\xAF", Fffd + Fffd + Fffd + Fffd},
        {"encoded surrogate", "\xED\xA0\x80", Fffd + Fffd + Fffd},
        {"above U+10FFFF", "\xF4\x90\x80\x80", Fffd + Fffd + Fffd + Fffd},
        {"lead F5", "\xF5\x80", Fffd + Fffd},
        {"truncated three-byte at end", "a\xE4\xB8", "a" + Fffd},
        {"truncated four-byte then ASCII", "\xF0\x9F\x98z", Fffd + "z"},
        {"truncated then new lead", "\xE4\xB8\xE4\xB8\xAD", Fffd + "\xE4\xB8\xAD"},
        {"valid edge code points", "\x7F\xC2\x80\xEF\xBF\xBF\xF4\x8F\xBF\xBF",
         "\x7F\xC2\x80\xEF\xBF\xBF\xF4\x8F\xBF\xBF"},
        {"byte-order mark kept", "\xEF\xBB\xBFx", "\xEF\xBB\xBFx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SanitizeUtf8(c.input), c.sanitized);
        EXPECT_EQ(ToUtf16(c.input), ToUtf16(c.sanitized));
        // The round trip must equal the sanitized text, since a fault turned into U+FFFD in UTF-16
        // comes back as its three UTF-8 bytes.
        EXPECT_EQ(ToUtf8(ToUtf16(c.input)), c.sanitized);
    }
}

// Valid runs are checked in words and copied whole; a fault inside a long run is mended exactly as
// one in a short text, one code point at a time.
TEST(Utf16Test, SanitizingLongTextMendsEachFaultWhereItIs) {
    // The slow reference result. NextCodePoint moves pos past the bytes it read, and the loop ends
    // only because it does so on faulty bytes too.
    const auto byCodePoint = [](std::string_view text) {
        std::string out;
        for (size_t pos = 0; pos < text.size();) AppendUtf8(out, NextCodePoint(text, pos));
        return out;
    };
    const std::string ascii = "Plain ASCII text, longer than a word. ";
    const std::string korean = "적에게 화염 피해를 입힙니다 ";
    const char* faults[] = {"\x80", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                            "\xE4\xB8", "\xF0\x9F\x98", "\xFF", "\xC3"};
    for (const char* fault : faults) {
        for (const std::string& run : {ascii, korean}) {
            // The fault appears both in the middle and at the end of the text. Each run starts
            // with a lead byte or ASCII, so it can't complete a truncated fault before it.
            const std::string text = run + fault + run + fault;
            SCOPED_TRACE(text);
            const std::string clean = SanitizeUtf8(text);
            EXPECT_EQ(clean, byCodePoint(text));
            EXPECT_TRUE(IsValidUtf8(clean));
            // The valid length stops at the first byte of the fault, even when that byte could
            // start a sequence.
            EXPECT_EQ(ValidUtf8Length(text), run.size());
        }
    }
    const std::string valid = ascii + korean + "\xF0\x9F\x98\x80" + ascii;
    EXPECT_EQ(SanitizeUtf8(valid), valid);
    EXPECT_EQ(ValidUtf8Length(valid), valid.size());
    EXPECT_EQ(ValidUtf8Length(""), 0u);
    // The first byte that is not ASCII, at each place of a word.
    for (size_t plain = 0; plain <= 17; ++plain) {
        // The six extra bytes are the two of U+00E9 and the four of "tail"; in the next check FF
        // is never valid, so the count stops right at it.
        EXPECT_EQ(ValidUtf8Length(ascii.substr(0, plain) + "\xC3\xA9tail"), plain + 6) << plain;
        EXPECT_EQ(ValidUtf8Length(ascii.substr(0, plain) + "\xFFtail"), plain) << plain;
    }
}

TEST(Utf16Test, UnpairedSurrogatesBecomeReplacementInUtf8) {
    EXPECT_EQ(ToUtf8(u"a\xD800z"), "a" + Fffd + "z");
    // A low surrogate before a high one is no pair, so each is replaced on its own.
    EXPECT_EQ(ToUtf8(u"\xDC00\xD83D"), Fffd + Fffd);
    EXPECT_EQ(ToUtf8(std::u16string(u"\xD83D\xDE00")), "\xF0\x9F\x98\x80");
    EXPECT_EQ(ToUtf8(u"세요"), "세요");
}

TEST(Utf16Test, CodePointIteration) {
    const std::string text = "a가\xF0\x9F\x98\x80\xE4\xB8z";
    std::vector<char32_t> points;
    std::vector<size_t> offsets;
    // Begin and end come from separate temporary CodePoints objects, so an iterator must outlive
    // the object that made it and compare by its place in the text.
    for (auto it = CodePoints(text).begin(); it != CodePoints(text).end(); ++it) {
        points.push_back(*it);
        offsets.push_back(it.Offset());
    }
    EXPECT_EQ(points, (std::vector<char32_t>{U'a', U'가', U'\U0001F600', ReplacementCharacter, U'z'}));
    // Offsets count bytes, not code points: the sizes before "z" are 1, 3, 4 and 2, the last being
    // the truncated E4 B8 read as one replacement.
    EXPECT_EQ(offsets, (std::vector<size_t>{0, 1, 4, 8, 10}));

    size_t pos = 1;
    EXPECT_EQ(NextCodePoint(text, pos), U'가');
    EXPECT_EQ(pos, 4u);
}

TEST(Utf16Test, AppendUtf8RejectsNonScalarValues) {
    std::string out;
    // A surrogate and a value above 10FFFF are each written as U+FFFD, not dropped; 10FFFF itself
    // is the last value encoded as it is.
    AppendUtf8(out, 0xD800);
    AppendUtf8(out, 0x110000);
    AppendUtf8(out, 0x10FFFF);
    EXPECT_EQ(out, Fffd + Fffd + "\xF4\x8F\xBF\xBF");
}

TEST(Utf16Test, StripUtf8BomRemovesOnlyALeadingMark) {
    EXPECT_EQ(StripUtf8Bom("\xEF\xBB\xBFtext"), "text");
    EXPECT_EQ(StripUtf8Bom("text\xEF\xBB\xBF"), "text\xEF\xBB\xBF");
    // Two of the mark's three bytes aren't a mark, so they stay.
    EXPECT_EQ(StripUtf8Bom("\xEF\xBB"), "\xEF\xBB");
    EXPECT_EQ(StripUtf8Bom(""), "");
}

}  // namespace
}  // namespace qel
