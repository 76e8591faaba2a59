#include <gtest/gtest.h>

#include "account_fixture.h"
#include "data/eid_maker.h"
#include "protocol/message/pq_apply_play_log_context_change.h"
#include "userdata/trackable_user_context_tracker.h"
#include "userdata/user_extensions.h"

namespace qel::test {
namespace {

namespace Model = Vrel::PellanSupport::GameCommon::Model;

class PlayLogTest : public AccountFixture {
  protected:
    // The first recordable difficulty (practice runs record nothing).
    static constexpr int32_t kDifficulty = 2;

    // The change set a run makes in its copy of the account (the client's log copy): the play
    // count of the new run and the record of its final event.
    std::vector<uint8_t> RunChanges(int32_t endingEvent, bool cleared,
                                    const std::function<void(Account&)>& alsoChange = nullptr) {
        auto log = account->Clone();
        log->SetTracker(std::make_shared<Model::TrackableUserContextTracker>());
        log->Statistics()->SetPlayCount(log->Statistics()->PlayCount() + 1);
        Model::UserExtensions::RecordPlayLog(
            *log, std::make_shared<Model::UserPlayLogData>(endingEvent, 1, 1080001, kDifficulty, false), cleared,
            &::qel::GameCommon::Data::EidMaker::Scenario);
        if (alsoChange) alsoChange(*log);
        return Vrel::UserExtensions::ComputeChanges(*log);
    }

    std::shared_ptr<Message::PqApplyPlayLogContextChange> Apply(std::vector<uint8_t> changes) {
        auto request = std::make_shared<Message::PqApplyPlayLogContextChange>();
        request->PlayLogContextChange = std::move(changes);
        request->UcHash = HashBytes(Vrel::UserExtensions::ComputeHash(account.get()));
        request->StatisticsHash = HashBytes(Vrel::UserExtensions::ComputeHash(account->Statistics().get()));
        return request;
    }
};

TEST_F(PlayLogTest, ARecordedRunComesBackWithItsFateExperience) {
    // The first scenario's clear (10100910) is worth 1000 log points: 10 fate experience.
    const auto request = Apply(RunChanges(10100910, /*cleared=*/true));
    ASSERT_EQ(Send(request), kOk);
    ASSERT_TRUE(Changed());
    EXPECT_EQ(account->Statistics()->PlayCount(), 1);
    ASSERT_TRUE(account->PlayLogs()->ContainsKey(1));
    EXPECT_EQ(account->PlayLogs()->At(1)->EndingEventID, 10100910);
    EXPECT_EQ(account->Statistics()->HardestCleared(), kDifficulty);
    EXPECT_EQ(account->Scenarios()->At(1080001)->HardestCleared, kDifficulty);
    EXPECT_GE(account->Statistics()->FateExp(), 10);
    EXPECT_EQ(account->Statistics()->DailyExpEarnCount(), 1);
    ExpectMirrorsServer();

    EXPECT_EQ(Send(request), -70001) << "a retry of a recorded result is refused for good";
    EXPECT_FALSE(Changed());
}

TEST_F(PlayLogTest, AStaleHashAppliesNothing) {
    auto request = Apply(RunChanges(10100901, /*cleared=*/false));
    request->StatisticsHash->front() ^= 0xFF;
    EXPECT_EQ(Send(request), -70001);
    request = Apply(RunChanges(10100901, false));
    request->UcHash.reset();
    EXPECT_EQ(Send(request), -70001);
    EXPECT_FALSE(Changed());
    ExpectMirrorsServer();
    EXPECT_EQ(account->Statistics()->PlayCount(), 0);
}

TEST_F(PlayLogTest, AForgedChangeSetIsRefusedAndAppliesNothing) {
    const std::vector<std::pair<std::string, std::function<void(Account&)>>> forgeries = {
        {"gems", [](Account& log) { log.User()->SetGemCash(99999); }},
        {"a character",
         [](Account& log) { log.Characters()->Add(1060003, std::make_shared<const Model::UserCharacter>()); }},
        {"fate level", [](Account& log) { log.User()->SetFateLevel(30); }},
        {"fate experience", [](Account& log) { log.Statistics()->SetFateExp(5000); }},
        {"a scenario not owned",
         [](Account& log) { log.Scenarios()->Add(1080002, std::make_shared<const Model::UserScenario>(0, 3)); }},
    };
    for (const auto& [name, forge] : forgeries) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Send(Apply(RunChanges(10100910, true, forge))), -71101);
        EXPECT_FALSE(Changed());
    }
    EXPECT_EQ(Send(Apply({0x0a, 0x05, 0x01})), -71101) << "bytes that are no change set";
    EXPECT_EQ(Send(Apply({})), -71101) << "an empty change set";
    ExpectMirrorsServer();
    EXPECT_EQ(account->Statistics()->PlayCount(), 0);
}

TEST_F(PlayLogTest, ValuesOutsideTheAccountRulesAreRefusedAndApplyNothing) {
    using Log = Model::UserPlayLogData;
    const auto store = [](int32_t key, std::shared_ptr<Log> log) {
        return [key, log](Account& run) { run.PlayLogs()->Set(key, log); };
    };
    struct Case {
        std::string name;
        int32_t endingEvent;
        bool cleared;
        std::function<void(Account&)> forge;
    };
    const std::vector<Case> cases = {
        {"the largest play count", 10100901, false, [](Account& run) { run.Statistics()->SetPlayCount(2147483647); }},
        {"a play count up by two", 10100901, false, [](Account& run) { run.Statistics()->SetPlayCount(2); }},
        {"the largest hardest cleared", 10100910, true,
         [](Account& run) { run.Statistics()->SetHardestCleared(2147483647); }},
        {"a hardest cleared without a clear", 10100901, false,
         [](Account& run) { run.Statistics()->SetHardestCleared(1); }},
        {"a scenario record raised without a clear", 10100901, false,
         [](Account& run) { run.Scenarios()->Set(1080001, std::make_shared<const Model::UserScenario>(0, 5)); }},
        {"twenty thousand play logs", 10100901, false,
         [](Account& run) {
             for (int32_t key = 2; key < 20002; ++key)
                 run.PlayLogs()->Add(key, std::make_shared<Log>(10100910, 1, 1080001, 8, false));
         }},
        {"a log under another key", 10100901, false,
         [store](Account& run) {
             run.PlayLogs()->Remove(1);
             store(7, std::make_shared<Log>(10100901, 1, 1080001, 2, false))(run);
         }},
        {"a scenario the tables do not hold", 10100901, false,
         store(1, std::make_shared<Log>(10100901, 1, 1089999, 2, false))},
        {"a difficulty the tables do not hold", 10100901, false,
         store(1, std::make_shared<Log>(10100901, 1, 1080001, 42, false))},
        {"a practice run", 10100901, false, store(1, std::make_shared<Log>(10100901, 1, 1080001, 1, false))},
        {"an event the tables do not hold", 10100901, false,
         store(1, std::make_shared<Log>(10199999, 1, 1080001, 2, false))},
        {"an event that ends no run", 10100901, false, store(1, std::make_shared<Log>(10100101, 1, 1080001, 2, false))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Send(Apply(RunChanges(c.endingEvent, c.cleared, c.forge))), -71101);
        EXPECT_FALSE(Changed());
    }
    ExpectMirrorsServer();
    EXPECT_EQ(account->Statistics()->PlayCount(), 0);
    EXPECT_EQ(account->Statistics()->HardestCleared(), 0);
    EXPECT_EQ(account->PlayLogs()->Count(), 0);

    // A give-up's event is a final event too; the run goes through.
    EXPECT_EQ(Send(Apply(RunChanges(19000912, /*cleared=*/false))), kOk);
    EXPECT_EQ(account->Statistics()->PlayCount(), 1);
}

TEST_F(PlayLogTest, AScenarioKeepsItsLimitOfLogsAndLosesNoneBelowIt) {
    for (int run = 0; run < 21; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(Send(Apply(RunChanges(10100901, /*cleared=*/false))), kOk);
    }
    EXPECT_EQ(account->PlayLogs()->Count(), 20) << "the oldest log made room for the newest";
    EXPECT_FALSE(account->PlayLogs()->ContainsKey(1));
    // Dropping more than the limit needs is refused.
    EXPECT_EQ(Send(Apply(RunChanges(10100901, false, [](Account& run) { run.PlayLogs()->Remove(5); }))), -71101);
    ExpectMirrorsServer();
}

}  // namespace
}  // namespace qel::test
