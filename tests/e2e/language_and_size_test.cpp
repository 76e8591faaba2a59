// The settings dialog's language switch and the terminal's size, in the running game.

#include <gtest/gtest.h>

#include <string>

#include "game_harness.h"

namespace qel::testing {
namespace {

class LanguageAndSizeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip raised in SetUp keeps the test body from running, so no server or game is
        // started.
        if (auto reason = GameHarness::Unavailable()) GTEST_SKIP() << *reason;
    }
};

TEST_F(LanguageAndSizeTest, SwitchingToEnglishChangesTheScreenTablesAndEventsAndSurvivesARestart) {
    GameHarness game;
    // A pointer, because each Launch replaces the session and the old one must not be used again;
    // it is set anew after the restart.
    TmuxSession* screen = &game.Launch();
    TouchTitle(*screen);
    ASSERT_TRUE(StartRun(*screen)) << screen->Capture();
    ASSERT_FALSE(PlayUntil(*screen, "늙은 광부의 충고를 듣는다").empty()) << screen->Capture();

    screen->SendKeys("o");
    ASSERT_FALSE(screen->WaitFor("현재 언어 한국어").empty()) << screen->Capture();
    screen->SendKeys("l");
    ASSERT_FALSE(screen->WaitFor("다음 언어로 변경하시겠습니까?").empty()) << screen->Capture();
    screen->SendKeys("y");
    std::string shown = screen->WaitFor("Language English");
    ASSERT_FALSE(shown.empty()) << screen->Capture();
    EXPECT_NE(shown.find("Settings"), std::string::npos) << shown;
    screen->SendKeys("Escape");
    // The wait is for the event's own line, so the two checks below judge a capture in which the
    // event has already changed language. The last one fails if Korean text remains beside the
    // English.
    shown = screen->WaitFor("Listen to the old miner's advice");
    ASSERT_FALSE(shown.empty()) << "the event's texts: " << screen->Capture();
    EXPECT_NE(shown.find("Wandering Knight"), std::string::npos) << "the tables' texts: " << shown;
    EXPECT_EQ(shown.find("늙은 광부"), std::string::npos) << shown;

    // q asks, then saves the run and quits; the next start is in English and resumes the event.
    screen->SendKeys("q");
    ASSERT_FALSE(screen->WaitFor("Quit?").empty()) << screen->Capture();
    screen->SendKeys("y");
    // The pane prints the game's exit status, so a crash or an error on the way out never matches
    // and the wait comes back empty.
    ASSERT_FALSE(screen->WaitFor("exit 0", 300).empty()) << screen->Capture();
    // The same harness keeps its data home and server, which is how the second start finds the
    // language and the run left by the first.
    screen = &game.Launch();
    ASSERT_FALSE(screen->WaitFor("Touch the screen to start", 600).empty()) << screen->Capture();
    screen->SendKeys("Space");
    ASSERT_FALSE(PlayUntil(*screen, "Listen to the old miner's advice").empty()) << screen->Capture();
}

TEST_F(LanguageAndSizeTest, At120x40TheFightStandsSideBySideAndALiveResizeRedrawsIt) {
    GameHarness game;
    TmuxSession* screen = &game.Launch(120, 40);
    TouchTitle(*screen);
    ASSERT_TRUE(StartRun(*screen)) << screen->Capture();
    std::string fight = PlayUntil(*screen, "▸ 차례");
    ASSERT_FALSE(fight.empty()) << screen->Capture();
    std::vector<std::string> rows = ScreenRows(fight);
    EXPECT_EQ(rows.size(), 40u) << fight;

    screen->Resize(80, 24);
    // Row count and fight marker must hold in one capture, so a leftover 40-row screen does not
    // end the wait. No key is sent after the resize: the redraw has to come from the size change
    // itself.
    fight = screen->WaitUntil([](const std::string& s) { return ScreenRows(s).size() == 24 && Shows(s, "▸ 차례"); });
    ASSERT_FALSE(fight.empty()) << screen->Capture();
    EXPECT_NE(fight.find("현재 턴"), std::string::npos) << fight;
    screen->Resize(120, 40);
    fight = screen->WaitUntil([](const std::string& s) { return ScreenRows(s).size() == 40 && Shows(s, "▸ 차례"); });
    ASSERT_FALSE(fight.empty()) << screen->Capture();
    // The fight goes on at the new size.
    ASSERT_FALSE(PlayUntil(*screen, [](const std::string& s) { return !Shows(s, "현재 턴"); }).empty())
        << screen->Capture();
    // The stop condition above also holds on a pane that merely shows the exit line of an ended
    // game. A process id other than 0 tells a finished fight from a dead game.
    EXPECT_TRUE(game.GamePid() != 0) << "the game lives on";
}

}  // namespace
}  // namespace qel::testing
