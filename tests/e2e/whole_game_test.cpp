// The whole game against the loopback server, played by keys in tmux: what a player does and what
// the server keeps of it.

#include <gtest/gtest.h>

#include <string>

#include "game_harness.h"
#include "userdata/user_data_extensions.h"

namespace qel::testing {
namespace {

class WholeGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (auto reason = GameHarness::Unavailable()) GTEST_SKIP() << *reason;
    }

    // The title, then a touch: the new guest's account comes from the server.
    static std::string Enter(TmuxSession& screen) {
        EXPECT_FALSE(screen.WaitFor("화면을 누르면 시작합니다", 600).empty()) << screen.Capture();
        screen.SendKeys("Space");
        return screen.WaitFor("보석 ", 600);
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
    EXPECT_EQ(Vrel::PellanSupport::GameCommon::Model::UserDataExtensions::GetGem(*account->User()), 100);
    EXPECT_NE(game.StoredSetting("Qel:Localhost:Settings").find(R"("_text":false)"), std::string::npos)
        << game.StoredSetting("Qel:Localhost:Settings");
}

}  // namespace
}  // namespace qel::testing
