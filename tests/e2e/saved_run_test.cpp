// A saved run is outside input: one edited on disk is refused, and the player starts over.

#include <gtest/gtest.h>

#include <string>

#include "game_harness.h"

namespace qel::testing {
namespace {

TEST(SavedRunTest, ARunWhoseChangeSetWasEditedIsRefusedAndTheRunStartsOver) {
    if (auto reason = GameHarness::Unavailable()) GTEST_SKIP() << *reason;
    GameHarness game;
    TmuxSession* screen = &game.Launch();
    TouchTitle(*screen);
    ASSERT_TRUE(StartRun(*screen)) << screen->Capture();
    ASSERT_FALSE(PlayUntil(*screen, "늙은 광부의 충고를 듣는다").empty()) << screen->Capture();
    ASSERT_TRUE(game.KillGame());

    auto run = game.SavedRun();
    ASSERT_TRUE(run);
    // Bytes that are no change set, in place of the play-log changes the run made.
    (*run)["LogUcContextChanges"] = "CgUB";
    game.WriteSavedRun(*run);

    screen = &game.Launch();
    TouchTitle(*screen);
    ASSERT_FALSE(screen->WaitFor("문제가 발생하여 모험을 이어서 진행할 수 없습니다.", 600).empty()) << screen->Capture();
    screen->SendKeys("Enter");
    TouchTitle(*screen);
    ASSERT_FALSE(screen->WaitFor("시나리오 선택", 600).empty()) << screen->Capture();
    EXPECT_FALSE(game.SavedRun()) << "the refused run is deleted";
    EXPECT_EQ(game.CountRequests("PqApplyPlayLogContextChange", 1), 0);
    auto account = game.StoredAccount();
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->Statistics()->PlayCount(), 0) << "nothing of the refused run reached the account";
}

}  // namespace
}  // namespace qel::testing
