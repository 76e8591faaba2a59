// The game in a wide terminal and a terminal resized in the middle of a battle: the screen is
// drawn again for the new size at once, the battle keeps its turn and its fighters, and the keys
// take it to its end.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "game_harness.h"

namespace qel::testing {
namespace {

// Columns of the widest row: what the frame spans.
size_t Width(const std::string& screen) {
    size_t widest = 0;
    for (const std::string& row : ScreenRows(screen)) {
        size_t cells = 0;
        for (unsigned char c : row) cells += (c & 0xC0) != 0x80;
        widest = std::max(widest, cells);
    }
    return widest;
}

std::string Turn(const std::string& screen) {
    std::smatch match;
    return std::regex_search(screen, match, std::regex("현재 턴 : [0-9]+")) ? match.str() : std::string();
}

bool ShowsBattle(const std::string& screen) {
    return Shows(screen, "현재 턴") && Shows(screen, "동굴 박쥐") && Shows(screen, "떠돌이 기사") &&
           Shows(screen, "[1] 베기");
}

TEST(ResizeTest, ABattleGoesOnThroughALiveResizeAndTheWideScreenUsesItsWidth) {
    if (auto reason = GameHarness::Unavailable()) GTEST_SKIP() << *reason;
    GameHarness game;
    TmuxSession& screen = game.Launch(120, 40);
    TouchTitle(screen);
    ASSERT_TRUE(StartRun(screen)) << screen.Capture();

    // The fate cards stand in a row at this width.
    const std::string fate = screen.WaitFor("운명 카드");
    ASSERT_FALSE(fate.empty()) << screen.Capture();
    EXPECT_EQ(Width(fate), 120u) << fate;
    EXPECT_TRUE(std::regex_search(fate, std::regex(R"(\[1\] [^\n]*│ \[2\] [^\n]*│ \[3\] )"))) << fate;

    const std::string wide = PlayUntil(screen, [](const std::string& s) { return ShowsBattle(s); }, 400);
    ASSERT_FALSE(wide.empty()) << screen.Capture();
    EXPECT_EQ(Width(wide), 120u) << wide;
    EXPECT_EQ(ScreenRows(wide).size(), 40u) << wide;
    const std::string turn = Turn(wide);
    ASSERT_FALSE(turn.empty()) << wide;

    // Narrower mid-battle: drawn again at 80x24 with the same turn, nothing of it cut away.
    screen.Resize(80, 24);
    const std::string narrow =
        screen.WaitUntil([](const std::string& s) { return Width(s) == 80 && ShowsBattle(s); });
    ASSERT_FALSE(narrow.empty()) << screen.Capture();
    EXPECT_EQ(Turn(narrow), turn) << narrow;
    EXPECT_TRUE(Shows(narrow, "[3] 응급 처치")) << narrow;
    EXPECT_TRUE(Shows(narrow, "체력 30/30")) << narrow;

    // And back.
    screen.Resize(120, 40);
    const std::string again =
        screen.WaitUntil([](const std::string& s) { return Width(s) == 120 && ShowsBattle(s); });
    ASSERT_FALSE(again.empty()) << screen.Capture();
    EXPECT_EQ(Turn(again), turn) << again;
    EXPECT_EQ(ScreenRows(again).size(), 40u) << again;

    // The battle still takes keys to its end: the spoils, three cards in a row at this width.
    const std::string spoils = PlayUntil(screen, "전리품을 하나 고르세요", 400);
    ASSERT_FALSE(spoils.empty()) << screen.Capture();
    EXPECT_FALSE(Shows(spoils, "현재 턴")) << spoils;
    EXPECT_TRUE(std::regex_search(spoils, std::regex(R"(\[1\] [^\n]*│ \[2\] [^\n]*│ \[3\] )"))) << spoils;
    EXPECT_NE(game.GamePid(), 0) << "the game runs on";
}

}  // namespace
}  // namespace qel::testing
