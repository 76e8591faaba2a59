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
    // The change set a run makes in its copy of the account (the client's log copy): the play
    // count of the new run and the record of its final event.
    std::vector<uint8_t> RunChanges(int32_t endingEvent, bool cleared,
                                    const std::function<void(Account&)>& alsoChange = nullptr) {
        auto log = account->Clone();
        log->SetTracker(std::make_shared<Model::TrackableUserContextTracker>());
        log->Statistics()->SetPlayCount(log->Statistics()->PlayCount() + 1);
        Model::UserExtensions::RecordPlayLog(
            *log, std::make_shared<Model::UserPlayLogData>(endingEvent, 1, 1080001, 1, false), cleared,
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
    EXPECT_EQ(account->Statistics()->HardestCleared(), 1);
    EXPECT_EQ(account->Scenarios()->At(1080001)->HardestCleared, 1);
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

}  // namespace
}  // namespace qel::test
