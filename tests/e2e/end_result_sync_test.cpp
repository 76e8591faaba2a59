// The end of a run is recorded by the server exactly once, whatever happens to the sync: the
// server failing (the retry question), the player answering no (saved, the game quits) and the
// game being killed while it asks.

#include <gtest/gtest.h>

#include <string>

#include "game_harness.h"

namespace qel::testing {
namespace {

constexpr const char* kRetryQuestion = "모험 결과 기록에 실패했습니다.";
constexpr const char* kPendingResult = "기록에 실패한 모혐 결과가 있습니다.";

TEST(EndResultSyncTest, AResultTheServerFailedIsKeptThroughANoAndAKillAndRecordedOnce) {
    if (auto reason = GameHarness::Unavailable()) GTEST_SKIP() << *reason;
    GameHarness::Options options;
    options.faults = R"({"rules": [{"endpoint": "gateway", "message": "PqApplyPlayLogContextChange",
                                    "fault": "httpStatus", "httpStatus": 503, "count": 2}]})";
    GameHarness game(options);
    TmuxSession* screen = &game.Launch();
    TouchTitle(*screen);
    ASSERT_TRUE(StartRun(*screen)) << screen->Capture();

    // The run ends; the server fails the first attempt; "no" saves the run with its result and quits.
    ASSERT_FALSE(PlayUntil(*screen, kRetryQuestion).empty()) << screen->Capture();
    screen->SendKeys("n");
    ASSERT_FALSE(screen->WaitFor("exit 0", 300).empty()) << screen->Capture();
    auto saved = game.SavedRun();
    ASSERT_TRUE(saved);
    EXPECT_TRUE((*saved)["AdventureContext"].contains("EndResult")) << saved->dump(1);
    auto account = game.StoredAccount();
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->Statistics()->PlayCount(), 0);

    // The next start sends it again; the server fails again and the game is killed at the question.
    screen = &game.Launch();
    TouchTitle(*screen);
    ASSERT_FALSE(screen->WaitFor(kPendingResult, 600).empty()) << screen->Capture();
    screen->SendKeys("Enter");
    ASSERT_FALSE(screen->WaitFor(kRetryQuestion, 300).empty()) << screen->Capture();
    ASSERT_TRUE(game.KillGame());
    saved = game.SavedRun();
    ASSERT_TRUE(saved);
    EXPECT_TRUE((*saved)["AdventureContext"].contains("EndResult"));

    // The start after that records it, once, and the restart goes back to the title.
    screen = &game.Launch();
    TouchTitle(*screen);
    ASSERT_FALSE(screen->WaitFor(kPendingResult, 600).empty()) << screen->Capture();
    screen->SendKeys("Enter");
    ASSERT_FALSE(screen->WaitUntil([&](const std::string&) { return !game.SavedRun(); }).empty())
        << "the recorded run's save goes: " << screen->Capture();
    account = game.StoredAccount();
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->Statistics()->PlayCount(), 1);
    EXPECT_EQ(account->PlayLogs()->Count(), 1);
    EXPECT_EQ(game.CountRequests("PqApplyPlayLogContextChange", 1), 1);
    ASSERT_FALSE(PlayUntil(*screen, "시나리오 선택").empty()) << "a new run can start: " << screen->Capture();
}

}  // namespace
}  // namespace qel::testing
