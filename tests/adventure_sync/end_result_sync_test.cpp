/*
 * Checks how the result of a finished or abandoned run reaches the server once, although requests
 * fail, answers are lost or the game stops midway. Start sets up a server that can be told to fail
 * certain requests, a run is handed to the sync, and Pump steps until the task or the title screen
 * is reached. Queued answers press the message boxes, and the list of seen texts records their
 * order. The saved run ties the steps together: it holds the unsent result across a new Login and
 * is deleted once the server has accepted the result or refused it for good.
 */
#include "adventure/end_result_sync.h"

#include <gtest/gtest.h>

#include "platform/task/awaitables.h"
#include "protocol/message/pq_refresh_reward.h"
#include "sync_fixture.h"
#include "userdata/user_extensions.h"

namespace qel::Vrel::Game::synctest {
namespace {

using Value = MessageBox::ResultValue;
using Rules = PellanSupport::GameCommon::Model::UserExtensions;

// These texts are compared as a whole with what the boxes showed, so a change to the wording in
// the game must be repeated here.
const std::string kBlocker = "점수를 기록하는 중입니다.";
const std::string kRetry = "모험 결과 기록에 실패했습니다.\n다시 시도할까요?\n(아니오를 누르면 앱이 종료됩니다.)";
const std::string kPending = "기록에 실패한 모혐 결과가 있습니다.\n기록을 다시 시도합니다.";

// The argument may hold several rules joined by commas, since it is placed as it is inside the
// array.
std::string Fault(const std::string& rule) {
    return R"({"rules": [)" + rule + "]}";
}
// Limits a fault to the request that carries a run's result, so logins and other messages still
// work. The argument is a list of JSON members without braces.
std::string ResultFault(const std::string& what) {
    return R"({"endpoint": "gateway", "message": "PqApplyPlayLogContextChange", )" + what + "}";
}

// The run with its result is saved before the request leaves, and the save is deleted only after
// the answer. An interruption between the two can therefore not lose the result.
TEST_F(SyncTest, ARecordedResultIsKeptWhileInFlightThenTheSaveIsDeleted) {
    // A slow answer shows what holds while the request is on the wire.
    Start(Fault(ResultFault(R"("delayMs": 400)")));
    auto run = GameOverRun();
    int completed = 0;
    std::function<void()> onComplete = [&completed] { ++completed; };
    auto task = sync->EnsureEndResultSyncedOrExitGame(run, onComplete, /*saveWhenExit=*/true, /*playLogChanged=*/true);
    // Two frames are far less than the 400 ms delay, so the checks below see the state before the
    // answer.
    ui.StepFrames(2);
    ASSERT_NE(OpenBox(), nullptr);
    EXPECT_EQ(OpenBox()->_message->GetText(), kBlocker);
    EXPECT_TRUE(sync->IsSyncing());
    const auto [kept, accepted] = saved.LoadSavedAdventure(&G::RemoteKeeper());
    ASSERT_TRUE(accepted) << "the run was saved before the first attempt";
    ASSERT_TRUE(kept->AdventureContext->EndResult);
    // The save must hold the same change set that is being sent, or a later start would send
    // something else.
    EXPECT_EQ(kept->AdventureContext->EndResult->PlayLogContextChange,
              run->AdventureContext->EndResult->PlayLogContextChange);

    Pump([&] { return task.IsDone(); });
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(sync->IsSyncing());
    EXPECT_EQ(OpenBox(), nullptr) << "the blocker closed";
    EXPECT_EQ(seen, std::vector<std::string>{kBlocker}) << "no question";
    // The result is also taken off the run in memory, not only out of the save.
    EXPECT_FALSE(run->AdventureContext->EndResult);
    EXPECT_FALSE(saved.SavedGameExists());
    EXPECT_EQ(G::RemoteKeeper().TrackableUserContext()->Statistics()->PlayCount(), 1)
        << "the server's change reached the keeper";
    const auto account = ServerAccount();
    EXPECT_EQ(account->Statistics()->PlayCount(), 1);
    ASSERT_TRUE(account->PlayLogs()->ContainsKey(1));
    EXPECT_EQ(account->PlayLogs()->At(1)->EndingEventID, 10100901);
    // The slow answer did not lead to a second request.
    EXPECT_EQ(ResultRequests(), 1);
}

// A refusal that a retry cannot change is treated as finished: no question, no quit, and the save
// is deleted.
TEST_F(SyncTest, RefusalsForGoodEndTheSyncLikeSuccess) {
    // Each rule is used up by one request, so the first case meets the first code and the second
    // case the other.
    Start(Fault(ResultFault(R"("fault": "replyCode", "replyCode": -70001)") + ", " +
                ResultFault(R"("fault": "replyCode", "replyCode": -71101)")));
    struct Case {
        const char* name;
        std::optional<std::string> changeSet;  // a pending result read back from a save
        int requests;
    };
    // The counts add up over the cases, because the server starts once. The third stays at 2: a
    // change set that cannot be decoded is dropped before anything is sent.
    const Case cases[] = {
        {"integrity", std::nullopt, 1},
        {"not acceptable", std::nullopt, 2},
        {"a change set that is not Base64", std::string("%%not Base64%%"), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        auto run = GameOverRun();
        if (c.changeSet) {
            // The result is put in place beforehand, as it would be after loading a save, so the
            // sync finds this change set on the run.
            run->AdventureContext->EndResult = std::make_shared<EndResult>();
            run->AdventureContext->EndResult->PlayLogContextChange = c.changeSet;
        }
        // The returned count is the number of completions: a refusal completes the sync exactly
        // once.
        EXPECT_EQ(SyncFinalEvent(run), 1);
        EXPECT_EQ(seen, std::vector<std::string>{kBlocker});
        EXPECT_FALSE(run->AdventureContext->EndResult);
        EXPECT_FALSE(saved.SavedGameExists());
        EXPECT_EQ(quits, 0);
        EXPECT_EQ(ResultRequests(), c.requests);
    }
    EXPECT_EQ(ServerAccount()->Statistics()->PlayCount(), 0) << "nothing was applied";
}

// The retry keeps the run's result but computes the account's hash again. With the hash of the
// first attempt the server would compare against an account that has changed since.
TEST_F(SyncTest, YesRetriesTheSameResultWithTheAccountHashedAnew) {
    Start(Fault(ResultFault(R"("fault": "drop")")));
    auto run = GameOverRun();
    int completed = 0;
    std::function<void()> onComplete = [&completed] { ++completed; };
    auto task = sync->EnsureEndResultSyncedOrExitGame(run, onComplete, /*saveWhenExit=*/true, /*playLogChanged=*/true);
    // No answer is queued yet, so the question stays open while the account changes.
    Pump([&] { return OpenBox() != nullptr && OpenBox()->_message->GetText() == kRetry; });
    const auto first = run->AdventureContext->EndResult->PlayLogContextChange;

    // While the question is open the account changes on the server (a paid refresh) and in the keeper.
    auto refresh = std::make_shared<gcm::PqRefreshReward>();
    refresh->Act = 1;
    refresh->Price = 10;
    // The refresh must carry the hash of the account as it is before the change, so it is computed
    // from the keeper's current user.
    const auto userHash = UserExtensions::ComputeHash(G::RemoteKeeper().TrackableUserContext()->User().get());
    refresh->UserHash = std::vector<uint8_t>(userHash.begin(), userHash.end());
    ASSERT_EQ(Send(refresh), 1);
    // The retry reads the account from the keeper, so the price of 10 has to arrive there before
    // the question is answered.
    Pump([&] { return G::RemoteKeeper().TrackableUserContext()->User()->GemEvent() == 90; });

    answers.push_back(Value::Yes);
    Pump([&] { return task.IsDone(); });
    EXPECT_EQ(completed, 1);
    // The second blocker belongs to the retry.
    EXPECT_EQ(seen, (std::vector<std::string>{kBlocker, kRetry, kBlocker}));
    EXPECT_FALSE(saved.SavedGameExists());
    // The dropped request counts as well: one dropped, one recorded.
    EXPECT_EQ(ResultRequests(), 2);
    const auto account = ServerAccount();
    EXPECT_EQ(account->Statistics()->PlayCount(), 1) << "recorded: the retry carried the new account's hashes";
    EXPECT_EQ(account->User()->GemEvent(), 90);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->empty());
}

// Answering No keeps the result in the save and quits. Each later start offers it again until the
// server has taken it.
TEST_F(SyncTest, NoSavesAndQuitsAndTheNextStartSendsTheResultOnce) {
    // The first attempt and the first re-send fail; the second re-send goes through.
    Start(Fault(ResultFault(R"("fault": "httpStatus", "httpStatus": 503, "count": 2)")));
    auto run = GameOverRun();
    // Queued before the sync begins, so the question is answered as soon as it opens.
    answers.push_back(Value::No);
    EXPECT_EQ(SyncFinalEvent(run), 1) << "onComplete after a quit too";
    EXPECT_EQ(quits, 1);
    ASSERT_TRUE(run->AdventureContext->EndResult) << "kept for the next start";
    // The raw stored text is kept, so the check after a refused start can show that the save was
    // not touched at all.
    const std::string stored = settings.GetString(saved.GameContextKey());
    ASSERT_FALSE(stored.empty());

    // The next start, refused again: nothing is saved anew.
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        Login();
        seen.clear();
        auto [pending, accepted] = saved.LoadSavedAdventure(&G::RemoteKeeper());
        ASSERT_TRUE(accepted);
        ASSERT_TRUE(pending->AdventureContext->EndResult);
        EXPECT_EQ(pending->AdventureContext->EndResult->PlayLogContextChange,
                  run->AdventureContext->EndResult->PlayLogContextChange);
        answers.push_back(Value::Ok);
        // Only the first start meets a failure and gets the retry question. An extra answer in the
        // second one would stay in the queue.
        if (start == 1) answers.push_back(Value::No);
        auto resend = sync->ResendPendingEndResult(pending);
        Pump([&] { return resend.IsDone(); });
        resend.Result();
        if (start == 1) {
            EXPECT_EQ(seen, (std::vector<std::string>{kPending, kBlocker, kRetry, kBlocker}));
            EXPECT_EQ(settings.GetString(saved.GameContextKey()), stored);
            // The quits add up: one from the final event and one from the refused start.
            EXPECT_EQ(quits, 2);
        } else {
            EXPECT_EQ(seen, (std::vector<std::string>{kPending, kBlocker}));
            EXPECT_FALSE(saved.SavedGameExists());
        }
    }
    // Each re-send ends in the restart; the refused one too, since the quit hook has quit at once.
    Pump([&] { return titles == 2; });
    EXPECT_EQ(ad.runs, 2);
    EXPECT_EQ(titleUis, 2);

    const auto account = ServerAccount();
    EXPECT_EQ(account->Statistics()->PlayCount(), 1);
    EXPECT_EQ(account->PlayLogs()->Count(), 1) << "recorded once";
    // One request at the final event and one at each start; the first two got the 503.
    EXPECT_EQ(ResultRequests(), 3);
    EXPECT_FALSE(saved.SavedGameExists()) << "a third start has nothing to send";
}

// Here the server stores the result but its answer never arrives, so the client must still treat
// it as unsent.
TEST_F(SyncTest, AResultRecordedWhoseAnswerWasLostIsNotRecordedAgainAtTheNextStart) {
    Start(Fault(ResultFault(R"("fault": "drop", "afterHandling": true)")));
    auto run = GameOverRun();
    answers.push_back(Value::No);
    SyncFinalEvent(run);
    // Seen from the client this is an ordinary failure, so the save stays.
    ASSERT_TRUE(saved.SavedGameExists());

    Login();  // the account the server holds now carries the result
    auto [pending, accepted] = saved.LoadSavedAdventure(&G::RemoteKeeper());
    ASSERT_TRUE(accepted);
    answers.push_back(Value::Ok);
    auto resend = sync->ResendPendingEndResult(pending);
    Pump([&] { return resend.IsDone(); });
    EXPECT_FALSE(saved.SavedGameExists()) << "refused for good, and dropped";
    const auto account = ServerAccount();
    EXPECT_EQ(account->Statistics()->PlayCount(), 1);
    EXPECT_EQ(account->PlayLogs()->Count(), 1);
    // The change set covers more than the play count, so each part that a second application would
    // raise is checked.
    EXPECT_EQ(account->Statistics()->DailyExpEarnCount(), 1) << "its fate experience was earned once";
    EXPECT_EQ(ResultRequests(), 2);
}

TEST_F(SyncTest, AKillDuringTheSyncLeavesTheResultForTheNextStart) {
    Start(Fault(ResultFault(R"("fault": "httpStatus", "httpStatus": 503, "delayMs": 500)")));
    auto run = GameOverRun();
    std::function<void()> onComplete = [] {};
    auto task = sync->EnsureEndResultSyncedOrExitGame(run, onComplete, /*saveWhenExit=*/true, /*playLogChanged=*/true);
    ui.StepFrames(2);
    // Resetting the handle destroys the suspended coroutine, so nothing after its wait runs: no
    // question, no completion and no deletion of the save.
    task.Reset();  // the process ends while the request is on the wire
    EXPECT_FALSE(sync->IsSyncing());
    // The request outlives the task, so the channel must be free before the next login uses it.
    Pump([&] { return !app->IsChannelBusy(); });

    Login();
    auto [pending, accepted] = saved.LoadSavedAdventure(&G::RemoteKeeper());
    ASSERT_TRUE(accepted) << "the game over is not undone: the run holds its result";
    ASSERT_TRUE(pending->AdventureContext->EndResult);
    answers.push_back(Value::Ok);
    auto resend = sync->ResendPendingEndResult(pending);
    Pump([&] { return resend.IsDone() && titles == 1; });
    const auto account = ServerAccount();
    // The first request was answered with a 503 and changed nothing, so this one play comes from
    // the re-send.
    EXPECT_EQ(account->Statistics()->PlayCount(), 1);
    EXPECT_EQ(account->PlayLogs()->Count(), 1);
    EXPECT_FALSE(saved.SavedGameExists());
}

// The order is the point: the running adventure stops, then the give-up is recorded, then the game
// restarts.
TEST_F(SyncTest, AGiveUpStopsTheRunFirstThenRecordsTheActsGiveUpAndRestarts) {
    Start();
    auto context = MakeRun(/*act=*/2);
    saved.SaveAdventureNow(*context);
    int frames = 0;
    // This loop stands for the adventure and ends only when it is stopped. The counter comes in as
    // a reference parameter, so the coroutine needs nothing from the lambda object itself.
    const auto runLoop = [](int& count) -> platform::Task<void> {
        while (true) {
            ++count;
            co_await platform::NextFrame();
        }
    };
    platform::TaskHandle run = platform::StartTask(screenTasks, runLoop(frames));
    ui.StepFrames(2);

    platform::TaskHandle giveUp = sync->OnRequestRestart_ByUser(context, run);
    EXPECT_FALSE(run.IsRunning()) << "the old run ends before anything of the give-up";
    const int framesAtGiveUp = frames;
    // The first give-up has not been pumped to its end yet, so the second call returns a handle
    // that is not running.
    EXPECT_FALSE(sync->OnRequestRestart_ByUser(context, run).IsRunning()) << "a second give-up is refused";
    Pump([&] { return !giveUp.IsRunning() && titles == 1; });
    // An unchanged count over the whole give-up shows that the loop never ran again.
    EXPECT_EQ(frames, framesAtGiveUp);
    EXPECT_EQ(ad.runs, 1);
    EXPECT_FALSE(saved.SavedGameExists());

    const auto account = ServerAccount();
    ASSERT_TRUE(account->PlayLogs()->ContainsKey(1));
    EXPECT_EQ(account->PlayLogs()->At(1)->EndingEventID, 19000912) << "act 2's give-up event";
}

// A practice run and an act without a give-up event have nothing to record, yet both still delete
// the save and restart.
TEST_F(SyncTest, AGiveUpThatRecordsNothingSendsNothingAndAFreePassSkipsTheAd) {
    Start();
    struct Case {
        const char* name;
        int32_t act;
        Kind difficulty;
        bool freePass;
        int ads;
    };
    // Both cases share one server and one account, so the free pass comes last: the purchase would
    // also remove the ad from a case after it.
    const Case cases[] = {
        {"practice", 1, Kind::Practice, false, 1},
        {"an act without a give-up event, with a free pass", 4, Kind::Hard, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ad.runs = 0;
        titles = 0;
        if (c.freePass) Rules::MarkPackageProductPurchased(*G::RemoteKeeper().TrackableUserContext(), 501003, 0);
        auto context = MakeRun(c.act, c.difficulty);
        saved.SaveAdventureNow(*context);
        // The empty handle means that there is no running adventure to stop.
        platform::TaskHandle giveUp = sync->OnRequestRestart_ByUser(context, {});
        Pump([&] { return !giveUp.IsRunning() && titles == 1; });
        EXPECT_EQ(sync->CheckFreePass(), c.freePass);
        EXPECT_EQ(ad.runs, c.ads);
        EXPECT_FALSE(saved.SavedGameExists());
        EXPECT_EQ(ResultRequests(), 0);
    }
}

// The blocker keeps the application between the request to quit and the actual quit, the state in
// which a restart must do nothing.
TEST_F(SyncTest, NoRestartWhileTheApplicationIsQuitting) {
    platform::ui::Component& holder = platform::ui::Node::Create("Holder").AddComponent<platform::ui::Component>();
    app->AddQuitBlocker(holder);
    sync->ExitGame();
    ASSERT_TRUE(app->IsExiting());
    auto restart = sync->RestartGame();
    ui.StepFrames(3);
    // The restart ends quickly instead of waiting, and the counters below show that it played no
    // ad and opened no title.
    EXPECT_TRUE(restart.IsDone());
    EXPECT_EQ(ad.runs, 0);
    EXPECT_EQ(titles, 0);
    EXPECT_EQ(quits, 0);
    app->RemoveQuitBlocker(holder);
    ui.StepFrames(2);
    // The quit was only held back: it goes through once, after its blocker is removed.
    EXPECT_EQ(quits, 1);
}

}  // namespace
}  // namespace qel::Vrel::Game::synctest
