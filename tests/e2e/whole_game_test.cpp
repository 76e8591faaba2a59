// The whole game against the loopback server, played by keys in tmux at fixed seeds and the fast
// pace: what a player does and what the server keeps of it.

#include <gtest/gtest.h>

#include <string>

#include "game_harness.h"
#include "userdata/user_data_extensions.h"

namespace qel::testing {
namespace {

using Vrel::PellanSupport::GameCommon::Model::UserDataExtensions;

constexpr const char* kRestart = "[Enter] 다시 시작";

class WholeGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (auto reason = GameHarness::Unavailable()) GTEST_SKIP() << *reason;
    }

    // The title, then a touch: the new guest's account comes from the server and the scenario
    // selection opens.
    static std::string Enter(TmuxSession& screen) {
        EXPECT_FALSE(screen.WaitFor("화면을 누르면 시작합니다", 600).empty()) << screen.Capture();
        screen.SendKeys("Space");
        return screen.WaitFor("시나리오 선택", 600);
    }

    // From the scenario selection: the first scenario at the difficulty `easier` steps below the
    // default, and the knight.
    static void StartRun(TmuxSession& screen, int easier = 0) {
        for (int i = 0; i < easier; ++i) screen.SendKeys("-");
        if (easier > 0) {
            ASSERT_FALSE(screen.WaitFor("난이도 : 연습").empty()) << screen.Capture();
        }
        screen.SendKeys("Enter");
        ASSERT_FALSE(screen.WaitFor("캐릭터 선택").empty()) << screen.Capture();
        screen.SendKeys("1");
        ASSERT_FALSE(screen.WaitFor("[Enter] 시작").empty()) << screen.Capture();
        screen.SendKeys("Enter");
        ASSERT_FALSE(screen.WaitFor("Act 1").empty()) << screen.Capture();
    }
};

TEST_F(WholeGameTest, ANewPlayerIsAGuestTheServerKeepsAndStartsAtTheFastPace) {
    GameHarness game;
    TmuxSession& screen = game.Launch();
    ASSERT_TRUE(screen.Started());
    const std::string entered = Enter(screen);
    ASSERT_FALSE(entered.empty()) << screen.Capture();
    EXPECT_NE(entered.find("보석 100"), std::string::npos) << entered;

    ASSERT_EQ(game.AccountCount(), 1);
    auto account = game.StoredAccount();
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(UserDataExtensions::GetGem(*account->User()), 100);
    EXPECT_NE(game.StoredSetting("Qel:Localhost:Settings").find(R"("_text":false)"), std::string::npos)
        << game.StoredSetting("Qel:Localhost:Settings");
}

TEST_F(WholeGameTest, ARunPlayedToItsEndIsRecordedOnceByTheServerAndShownInThePlayLog) {
    GameHarness game;
    TmuxSession& screen = game.Launch();
    ASSERT_FALSE(Enter(screen).empty()) << screen.Capture();
    ASSERT_NO_FATAL_FAILURE(StartRun(screen));
    EXPECT_TRUE(game.SavedRun().has_value()) << "the run is saved before its first event";

    const std::string end = PlayUntil(screen, kRestart);
    ASSERT_FALSE(end.empty()) << screen.Capture();
    auto account = game.StoredAccount();
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->Statistics()->PlayCount(), 1);
    ASSERT_EQ(account->PlayLogs()->Count(), 1);
    const int32_t ending = account->PlayLogs()->At(1)->EndingEventID;
    EXPECT_TRUE(ending == 10100901 || ending == 10100902 || ending == 10100903 || ending == 10100910) << ending;
    EXPECT_EQ(game.CountRequests("PqApplyPlayLogContextChange", 1), 1);
    EXPECT_FALSE(game.SavedRun().has_value()) << "a recorded run leaves no saved run";

    screen.SendKeys("l");
    const std::string log = screen.WaitFor("기록실");
    ASSERT_FALSE(log.empty()) << screen.Capture();
    EXPECT_NE(log.find("등불 없는 광산"), std::string::npos) << log;
    EXPECT_NE(log.find(ending == 10100910 ? "승리 횟수 (최근 20 게임) : 1 회" : "승리 횟수 (최근 20 게임) : 0 회"),
              std::string::npos)
        << log;
}

}  // namespace
}  // namespace qel::testing
