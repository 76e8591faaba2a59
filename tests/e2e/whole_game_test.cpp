// The whole game against the loopback server, played by keys in tmux at fixed seeds and the fast
// pace: what a player does and what the server keeps of it.

#include <gtest/gtest.h>

#include <string>

#include "game_harness.h"
#include "userdata/user_data_extensions.h"

namespace qel::testing {
namespace {

using Vrel::PellanSupport::GameCommon::Model::UserDataExtensions;

// Both played runs stop at this text, which marks the end of a run whether it was won or lost.
constexpr const char* kRestart = "[Enter] 다시 시작";

class WholeGameTest : public ::testing::Test {
  protected:
    // A skip raised in SetUp keeps the test body from running, so the tests need no check of their
    // own.
    void SetUp() override {
        if (auto reason = GameHarness::Unavailable()) GTEST_SKIP() << *reason;
    }
};

TEST_F(WholeGameTest, ANewPlayerIsAGuestTheServerKeepsAndStartsAtTheFastPace) {
    GameHarness game;
    TmuxSession& screen = game.Launch();
    ASSERT_TRUE(screen.Started());
    TouchTitle(screen);
    const std::string entered = screen.WaitFor("시나리오 선택", 600);
    ASSERT_FALSE(entered.empty()) << screen.Capture();
    EXPECT_NE(entered.find("보석 100"), std::string::npos) << entered;

    ASSERT_EQ(game.AccountCount(), 1);
    auto account = game.StoredAccount();
    ASSERT_NE(account, nullptr);
    // The stored account must hold the same 100 gems that the screen showed, so the two sides are
    // compared through one number.
    EXPECT_EQ(UserDataExtensions::GetGem(*account->User()), 100);
    // This searches the raw stored text, so it matches only while the name and the value stand
    // together without a space.
    EXPECT_NE(game.StoredSetting("Qel:Localhost:Settings").find(R"("_text":false)"), std::string::npos)
        << game.StoredSetting("Qel:Localhost:Settings");
}

TEST_F(WholeGameTest, ARunPlayedToItsEndIsRecordedOnceByTheServerAndShownInThePlayLog) {
    GameHarness game;
    TmuxSession& screen = game.Launch();
    TouchTitle(screen);
    ASSERT_TRUE(StartRun(screen)) << screen.Capture();
    // The predicate ignores the screen and polls for the saved run instead; WaitUntil serves here
    // as the retry loop. It has to happen before the run is played out, because the save is gone
    // by the end.
    EXPECT_FALSE(screen.WaitUntil([&](const std::string&) { return game.SavedRun().has_value(); }).empty())
        << "the run is saved before its first event";

    const std::string end = PlayUntil(screen, kRestart);
    ASSERT_FALSE(end.empty()) << screen.Capture();
    auto account = game.StoredAccount();
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->Statistics()->PlayCount(), 1);
    // The count is asserted before the entry is read, so a run that was not recorded stops the
    // test here.
    ASSERT_EQ(account->PlayLogs()->Count(), 1);
    const int32_t ending = account->PlayLogs()->At(1)->EndingEventID;
    EXPECT_TRUE(ending == 10100901 || ending == 10100902 || ending == 10100903 || ending == 10100910) << ending;
    // Together with the play count of 1, a single request shows that the run was not sent a second
    // time.
    EXPECT_EQ(game.CountRequests("PqApplyPlayLogContextChange", 1), 1);
    EXPECT_FALSE(game.SavedRun().has_value()) << "a recorded run leaves no saved run";

    screen.SendKeys("l");
    const std::string log = screen.WaitFor("기록실");
    ASSERT_FALSE(log.empty()) << screen.Capture();
    EXPECT_NE(log.find("등불 없는 광산"), std::string::npos) << log;
    // Of the four endings accepted above, only 10100910 counts as a victory: it must show 1 회 in
    // the log, while 10100901, for example, must show 0 회.
    EXPECT_NE(log.find(ending == 10100910 ? "승리 횟수 (최근 20 게임) : 1 회" : "승리 횟수 (최근 20 게임) : 0 회"),
              std::string::npos)
        << log;
}

// A seed at which the simple player gets through every act of Practice and the closing stage: the
// game clear, which a practice run records nowhere.
TEST_F(WholeGameTest, APracticeRunPlayedToTheGameClearSendsNothingAndLeavesNoSave) {
    GameHarness::Options options;
    options.seed = "5";
    GameHarness game(options);
    TmuxSession& screen = game.Launch();
    TouchTitle(screen);
    ASSERT_TRUE(StartRun(screen, /*easier=*/1)) << screen.Capture();
    const std::string end = PlayUntil(screen, kRestart, 4000);
    ASSERT_FALSE(end.empty()) << screen.Capture();
    EXPECT_TRUE(Shows(end, "[Mine/lamp]")) << "the first scenario's game clear: " << end;
    EXPECT_TRUE(Shows(end, "Act 4")) << "the closing stage comes after the last act: " << end;
    // The account exists even though the run was practice, so the zero below is read from a real
    // account and not from a missing one.
    auto account = game.StoredAccount();
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->PlayLogs()->Count(), 0) << "a practice run is not recorded";
    // An empty log alone could also mean that the server turned a request down; a count of zero
    // shows that none was made.
    EXPECT_EQ(game.CountRequests("PqApplyPlayLogContextChange", 1), 0);
    EXPECT_FALSE(game.SavedRun().has_value());
}

}  // namespace
}  // namespace qel::testing
