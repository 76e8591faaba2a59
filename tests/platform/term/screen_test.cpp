#include "platform/term/screen.h"

#include <gtest/gtest.h>

#include "term_fixture.h"

namespace qel::platform::term {
namespace {

class ScreenTest : public testing::Utf8Test {};

TEST_F(ScreenTest, WideCharactersTakeTwoCellsAndNeverLeaveHalves) {
    Screen screen(6, 1);
    EXPECT_EQ(screen.Put(0, 0, "한글", {}), 4);
    EXPECT_EQ(screen.At(0, 0).width, 2);
    EXPECT_EQ(screen.At(1, 0).width, 0);
    EXPECT_EQ(screen.RowText(0), "한글  ");

    // Writing over the right half of 한 blanks its left half; over the left half of 글, its right.
    screen.PutChar(1, 0, U'x', {});
    EXPECT_EQ(screen.RowText(0), " x글  ");
    screen.PutChar(2, 0, U'y', {});
    EXPECT_EQ(screen.RowText(0), " xy   ");
    for (int x = 0; x < 6; ++x) EXPECT_EQ(screen.At(x, 0).width, 1) << x;

    // A wide character that would cross the edge shows as a blank.
    screen.Clear();
    EXPECT_EQ(screen.Put(3, 0, "ab가", {}), 3);
    EXPECT_EQ(screen.RowText(0), "   ab ");
}

TEST_F(ScreenTest, ClipsOutsideTheGrid) {
    Screen screen(4, 2);
    screen.Put(-1, 0, "abcdef", {});
    screen.Put(2, 5, "zz", {});
    screen.Put(0, 1, "abcdef", {}, 2);
    EXPECT_EQ(screen.Text(), "bcde\nab");
    // A wide character half off the left edge leaves a blank in column 0.
    screen.Put(-1, 1, "가b", {});
    EXPECT_EQ(screen.RowText(1), " b  ");
}

TEST_F(ScreenTest, BoxFillAndAttributes) {
    Screen screen(5, 3);
    Style red{Attr::Bold, Rgb(255, 0, 0)};
    screen.Box({0, 0, 5, 3}, red);
    EXPECT_EQ(screen.Text(), "┌───┐\n│   │\n└───┘");
    screen.AddAttrs({0, 0, 2, 1}, Attr::Dim, /*dropColors=*/true);
    EXPECT_EQ(screen.At(0, 0).style, (Style{Attr::Bold | Attr::Dim}));
    EXPECT_EQ(screen.At(2, 0).style, red);

    screen.Fill({1, 1, 3, 1}, U'█', {});
    EXPECT_EQ(screen.RowText(1), "│███│");
    screen.Put(1, 1, "숨김", {Attr::Hidden});
    EXPECT_EQ(screen.RowText(1), "│    ");
}

}  // namespace
}  // namespace qel::platform::term
