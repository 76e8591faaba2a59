/*
 * Checks how marked-up text becomes plain text, styled runs and links, and how colours are read
 * and written. ParseRichText does the splitting, and its result is cut to a number of visible
 * characters or, through a Text component, asked which link lies at a character. Positions and
 * lengths are counted in code points of the visible text, without tags and not in bytes.
 */
#include "platform/ui/rich_text.h"

#include <gtest/gtest.h>

#include "platform/ui/headless_driver.h"
#include "platform/ui/text.h"

namespace qel::platform::ui {
namespace {

struct PlainCase {
    std::string source;
    std::string plain;
    // Code points, not bytes: two Hangul syllables count as 2 though they take six bytes in UTF-8.
    size_t characters;
};

TEST(RichTextTest, TagsAreDroppedAndEverythingElseShowsAsWritten) {
    // A tag with an unknown name or a bad value stays as text and is counted, yet the closing tag
    // of a refused colour is still dropped. Tag names ignore case. An invalid byte becomes one
    // replacement character, so the last case counts 4 + 1 + 5 = 10.
    const std::vector<PlainCase> cases = {
        {"plain", "plain", 5},
        {"<b>bold</b> and <i>it</i>", "bold and it", 11},
        {"<color=#FF0000FF>빨강</color>", "빨강", 2},
        {"<color=red>　- 체력 5</color>", "　- 체력 5", 7},
        {"<size=40>big</size><s>x</s>", "bigx", 4},
        {"<B>upper</B>", "upper", 5},
        {"a < b > c", "a < b > c", 9},
        {"<unknown>tag</unknown>", "<unknown>tag</unknown>", 22},
        {"<color=nope>x</color>", "<color=nope>x", 13},
        {"<size=+3>x", "<size=+3>x", 10},
        {"unclosed <b", "unclosed <b", 11},
        {"</b>stray close", "stray close", 11},
        {"<<b>>", "<>", 2},
        {"<link=\"https://a.b/c\">here</link>", "here", 4},
        {"bad \xff byte", "bad \xEF\xBF\xBD byte", 10},
    };
    for (const auto& c : cases) {
        ParsedText parsed = ParseRichText(c.source);
        EXPECT_EQ(parsed.plain, c.plain) << c.source;
        EXPECT_EQ(parsed.characterCount, c.characters) << c.source;
    }
    EXPECT_EQ(ParseRichText("<b>raw</b>", /*richText=*/false).plain, "<b>raw</b>");
}

TEST(RichTextTest, RunsCarryNestedStyles) {
    ParsedText parsed = ParseRichText("a<b>b<i>c</i></b><color=#00FF0080><size=50%>d</size></color><s>e");
    ASSERT_EQ(parsed.runs.size(), 5u);
    EXPECT_EQ(parsed.runs[0].text, "a");
    EXPECT_FALSE(parsed.runs[0].style.bold);
    EXPECT_EQ(parsed.runs[1].text, "b");
    EXPECT_TRUE(parsed.runs[1].style.bold);
    EXPECT_EQ(parsed.runs[2].text, "c");
    EXPECT_TRUE(parsed.runs[2].style.bold);
    EXPECT_TRUE(parsed.runs[2].style.italic);
    EXPECT_EQ(parsed.runs[3].text, "d");
    // The last two hex digits are alpha: 80 is 128 of 255.
    EXPECT_EQ(parsed.runs[3].style.color, (Color{0, 1, 0, 128.0f / 255}));
    EXPECT_EQ(parsed.runs[3].style.sizePercent, 50);
    EXPECT_EQ(parsed.runs[4].text, "e");
    EXPECT_TRUE(parsed.runs[4].style.strike);  // an unclosed tag lasts to the end
    // The letters a, b, c and d come before it; tags do not count.
    EXPECT_EQ(parsed.runs[4].firstCharacter, 4u);

    // Equal neighbours merge; a tag pair around nothing leaves no run.
    ParsedText merged = ParseRichText("<b>x</b><b>y</b><i></i>");
    ASSERT_EQ(merged.runs.size(), 1u);
    EXPECT_EQ(merged.runs[0].text, "xy");
}

TEST(RichTextTest, RunsAndPlainTextCutAtCodePoints) {
    ParsedText parsed = ParseRichText("안<b>녕하</b>세요");
    // The cut falls inside the bold run: one character from the first run and one of the two in
    // the second, whose count is adjusted to match.
    std::vector<TextRun> cut = parsed.RunsUpTo(2);
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0].text, "안");
    EXPECT_EQ(cut[1].text, "녕");
    EXPECT_EQ(cut[1].characterCount, 1u);
    EXPECT_EQ(parsed.PlainUpTo(3), "안녕하");
    EXPECT_EQ(parsed.PlainUpTo(0), "");
    // A limit past the end gives the whole text.
    EXPECT_EQ(parsed.PlainUpTo(99), "안녕하세요");
}

TEST(RichTextTest, LinksAreFoundByVisibleCharacter) {
    HeadlessDriver ui;
    // The visible text is "See this page or that.", so the first link starts at 4 and covers 9
    // characters, and the second covers 17 to 20. An id may stand with or without quotes.
    Text& text =
        Node::Create("Note").AddComponent<Text>("See <link=\"a\">this <b>page</b></link> or <link=b>that</link>.");
    ASSERT_EQ(text.Parsed().links.size(), 2u);
    EXPECT_EQ(text.Parsed().links[0], (TextLink{"a", 4, 9}));
    EXPECT_EQ(text.LinkAt(3), nullptr);
    ASSERT_NE(text.LinkAt(4), nullptr);
    EXPECT_EQ(text.LinkAt(10)->id, "a");  // inside the bold part
    EXPECT_EQ(text.LinkAt(17)->id, "b");
    EXPECT_EQ(text.LinkAt(21), nullptr);

    // Five visible characters are indexes 0 to 4, so 4 is the last one that can be hit.
    text.SetMaxVisibleCharacters(5);  // a link that does not show yet cannot be hit
    EXPECT_EQ(text.LinkAt(4)->id, "a");
    EXPECT_EQ(text.LinkAt(17), nullptr);
}

TEST(RichTextTest, ColourTextForms) {
    // In the short form each digit stands for two, and a missing alpha means opaque.
    EXPECT_EQ(Color::FromHex("#F00"), (Color{1, 0, 0, 1}));
    EXPECT_EQ(Color::FromHex("#ff000080")->a, 128.0f / 255);
    // A wrong number of digits, a missing # and a digit that is not hex each give no colour.
    EXPECT_EQ(Color::FromHex("#12345"), std::nullopt);
    EXPECT_EQ(Color::FromHex("00FF00"), std::nullopt);
    EXPECT_EQ(Color::FromHex("#GG0000"), std::nullopt);
    // Half of 255 is 127.5, which is rounded up to 128, or 80 in hex.
    EXPECT_EQ((Color{1, 0.5f, 0, 1}).ToHex(), "#FF8000FF");
    EXPECT_EQ(ParseRichText("<color=grey>x").runs[0].style.color, Color::FromHex("#808080"));
}

}  // namespace
}  // namespace qel::platform::ui
