#include "platform/term/wrap.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "term_fixture.h"

namespace qel::platform::term {
namespace {

class WrapTest : public testing::Utf8Test {
  protected:
    static std::vector<std::string> Texts(const std::vector<StyledLine>& lines) {
        std::vector<std::string> texts;
        for (const StyledLine& line : lines) {
            std::string text;
            for (const Span& span : line) text += span.text;
            texts.push_back(text);
        }
        return texts;
    }
    static std::vector<std::string> WrapPlain(const std::string& text, int width) {
        return Texts(Wrap({{text, {}}}, width));
    }
};

TEST_F(WrapTest, BreaksEnglishAndKoreanAtSpacesWithinTheWidth) {
    struct Case {
        std::string text;
        int width;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"hello world", 11, {"hello world"}},
        {"hello world", 7, {"hello", "world"}},
        {"hello world", 5, {"hello", "world"}},
        {"one two three four", 9, {"one two", "three", "four"}},
        // Korean words are two columns a syllable and break only at spaces.
        {"안녕하세요 반갑습니다", 12, {"안녕하세요", "반갑습니다"}},
        {"오늘은 날씨가 좋다", 14, {"오늘은 날씨가", "좋다"}},
        {"Qel에 오신 것을 환영합니다", 16, {"Qel에 오신 것을", "환영합니다"}},
        // A word wider than the line is cut; a wide character never straddles the edge.
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"가나다라마", 5, {"가나", "다라", "마"}},
        {"中文字", 3, {"中", "文", "字"}},
        // Ideographs break anywhere, so the line fills up.
        {"ab中文字", 6, {"ab中文", "字"}},
        // Spaces at a break vanish, a forced break keeps empty lines.
        {"a    b", 3, {"a", "b"}},
        {"first\n\nthird", 20, {"first", "", "third"}},
        {"", 10, {""}},
        {"x", 0, {"x"}},
        // A wide character in a one-column line goes on a line of its own.
        {"가a", 1, {"가", "a"}},
    };
    for (const Case& c : cases) {
        auto lines = WrapPlain(c.text, c.width);
        EXPECT_EQ(lines, c.lines) << "\"" << c.text << "\" in " << c.width;
        for (const std::string& line : lines) {
            if (c.width >= 2) {
                EXPECT_LE(TextWidth(line), c.width) << line;
            }
        }
    }
}

TEST_F(WrapTest, KeepsEachRunsStyleAcrossBreaks) {
    Style bold{Attr::Bold};
    Style red{0, Rgb(255, 0, 0)};
    auto lines = Wrap({{"plain ", {}}, {"굵은 글씨가", bold}, {" red", red}}, 10);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (StyledLine{{"plain ", {}}, {"굵은", bold}}));
    EXPECT_EQ(lines[1], (StyledLine{{"글씨가", bold}, {" red", red}}));
    EXPECT_EQ(LineWidth(lines[1]), 10);
}

TEST_F(WrapTest, PutLineClipsAtTheRightEdge) {
    Screen screen(8, 1);
    StyledLine line{{"ab", {}}, {"한글", {Attr::Bold}}};
    EXPECT_EQ(PutLine(screen, 1, 0, line, 6), 5);
    // The second syllable would cross column 6: it shows as one blank.
    EXPECT_EQ(screen.RowText(0), " ab한   ");
    EXPECT_EQ(screen.At(3, 0).style.attrs, Attr::Bold);
}

}  // namespace
}  // namespace qel::platform::term
