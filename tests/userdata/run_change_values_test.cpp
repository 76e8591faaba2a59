/*
 * Records runs on a clone of a small account and checks whether the resulting change set is
 * accepted as one honest run. The fixture account starts with one scenario, one play log under key
 * 1 and a play count of 1. Check clones it, attaches an empty tracker, lets the case edit the
 * clone, and passes the untouched account with the tracker to the set check and then the value
 * check. Their refusal comes back as text, empty when both accept, so a case names only the part
 * of the text it expects. The last test skips the clone and fills trackers by hand to reach states
 * an edited account would not give.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/errors.h"
#include "data/eid_maker.h"
#include "data/pellan_support/difficulty.h"
#include "data/scenario.h"
#include "data/stage_event.h"
#include "userdata/user_extensions.h"
#include "userdata/user_extensions_fixture.h"
#include "userdata/vrel_user_extensions.h"

namespace qel::Vrel::PellanSupport::GameCommon::Model::testing {
namespace {

using Checks = ::qel::Vrel::UserExtensions;
using ::qel::GameCommon::Data::EidMaker;

constexpr int32_t kScenario = 1080001;
constexpr int32_t kOver = 10100901;
constexpr int32_t kClear = 10100910;
// Has no row in the StageEvent table that SetUp loads; it counts as a run's end only through the
// give-up rule set there.
constexpr int32_t kGiveUp = 19000911;
// The default difficulty of Log. A clear with it raises the hardest cleared record from 0 to 2,
// which the expected texts below rely on.
constexpr int32_t kHard = 2;

// An account that owns the first scenario and has played once; each case records a run on a
// tracked copy and checks the change set against the account.
class RunChangeValuesTest : public UserExtensionsTest {
  protected:
    void SetUp() override {
        UserExtensionsTest::SetUp();
        SetRule([](Data::GameRule& rule) { rule.PlayLog.EventIdSettingByGiveupAct.Add(1, kGiveUp); });
        _tables.Load<::qel::GameCommon::Data::Scenario>(R"([{"Id": 1080001}, {"Id": 1080002}])");
        _tables.Load<Data::Difficulty>(R"([{"Id": 2030001}, {"Id": 2030002}, {"Id": 2030003}])");
        // The Boss row gives a known event that ends no run, beside 10199999, which has no row at
        // all. Both must be refused.
        _tables.Load<::qel::GameCommon::Data::StageEvent>(
            R"([{"Id": 10100901, "Type": "GameOver"}, {"Id": 10100910, "Type": "GameClear"},
                {"Id": 10100101, "Type": "Boss"}])");
        // The log's key equals the play count, so the next run has to set the count to 2 and store
        // its log under key 2.
        Uc().Scenarios()->Add(kScenario, std::make_shared<UserScenario>(1, 0));
        Uc().PlayLogs()->Add(1, Log(kOver));
        Statistics().SetPlayCount(1);
    }

    // The defaults describe a log that is accepted, so that a case changes just the field it is
    // about.
    static std::shared_ptr<const UserPlayLogData> Log(int32_t event, int32_t difficulty = kHard,
                                                      int32_t scenario = kScenario) {
        return std::make_shared<const UserPlayLogData>(event, 1, scenario, difficulty, false);
    }

    // The run as the adventure records it: the play count, then the log of its final event.
    static void Run(IUserContext& run, std::shared_ptr<const UserPlayLogData> log, bool cleared) {
        // The count goes up before the log is recorded, because the new log has to lie under the
        // new count: from 1 it becomes 2, and the log belongs under key 2.
        run.Statistics()->SetPlayCount(run.Statistics()->PlayCount() + 1);
        UserExtensions::RecordPlayLog(run, std::move(log), cleared, &EidMaker::Scenario);
    }

    // "" when the values hold, else the refusal's text.
    std::string Check(const std::function<void(IUserContext&)>& record) {
        // The tracker is attached after cloning, so it holds nothing but what record does, and
        // Uc() keeps the old values that the checks compare with.
        auto run = Uc().Clone();
        auto tracker = std::make_shared<TrackableUserContextTracker>();
        run->SetTracker(tracker);
        record(*run);
        try {
            // The set check runs first, so a change set that breaks both checks is reported with
            // this one's text. Errors of other types are not caught here and fail the test.
            Checks::CheckRunChangeSet(Uc(), *tracker);
            Checks::CheckRunChangeValues(Uc(), *tracker);
        } catch (const InvalidOperationError& error) {
            return error.what();
        }
        return {};
    }
};

TEST_F(RunChangeValuesTest, ARunsOwnValuesHoldAndForgedOnesAreNamed) {
    struct Case {
        std::string name;
        std::function<void(IUserContext&)> record;
        std::string refusal;  // a part of the refusal's text; empty: accepted
    };
    const std::vector<Case> cases = {
        {"a game over", [](IUserContext& run) { Run(run, Log(kOver), false); }, ""},
        {"a clear raising both records", [](IUserContext& run) { Run(run, Log(kClear), true); }, ""},
        {"a give-up", [](IUserContext& run) { Run(run, Log(kGiveUp), false); }, ""},
        {"a run that is not over yet", [](IUserContext& run) { run.Statistics()->SetPlayCount(2); }, ""},
        {"the play count up by two", [](IUserContext& run) { run.Statistics()->SetPlayCount(3); },
         "sets the play count from 1 to 3"},
        {"the play count down", [](IUserContext& run) { run.Statistics()->SetPlayCount(0); },
         "sets the play count from 1 to 0"},
        {"two logs",
         [](IUserContext& run) {
             // The run itself is valid; the extra log under key 9 is what gets it refused.
             Run(run, Log(kOver), false);
             run.PlayLogs()->Add(9, Log(kOver));
         },
         "stores more than one play log"},
        {"a log under an old key",
         [](IUserContext& run) {
             // The count moves to 2 while the log overwrites key 1, so an old run would be
             // rewritten instead of a new one stored.
             run.Statistics()->SetPlayCount(2);
             run.PlayLogs()->Set(1, Log(kClear));
         },
         "not under the play count 2"},
        {"a log without a new run", [](IUserContext& run) { run.PlayLogs()->Set(1, Log(kClear)); },
         "the play count stays at 1"},
        {"a practice run", [](IUserContext& run) { Run(run, Log(kOver, 1), false); }, "is not recorded"},
        {"an unknown difficulty", [](IUserContext& run) { Run(run, Log(kOver, 7), false); }, "is not recorded"},
        {"an unknown scenario", [](IUserContext& run) { Run(run, Log(kOver, kHard, 1089999), false); },
         "the scenario 1089999"},
        {"an event that ends no run", [](IUserContext& run) { Run(run, Log(10100101), false); }, "ends no run"},
        {"an unknown event", [](IUserContext& run) { Run(run, Log(10199999), false); }, "ends no run"},
        {"a clear recorded for a game over", [](IUserContext& run) { Run(run, Log(kOver), true); },
         "hardest cleared difficulty from 0 to 2"},
        {"a record above the cleared difficulty",
         [](IUserContext& run) {
             // The clear already raises the record to 2. The second store folds into the same
             // change, which is why the refusal speaks of 0 to 3 and not of 2 to 3.
             Run(run, Log(kClear), true);
             run.Statistics()->SetHardestCleared(3);
         },
         "hardest cleared difficulty from 0 to 3"},
        {"a scenario record without a clear",
         [](IUserContext& run) {
             // The run counts as not cleared, so the scenario's record has to be raised by hand
             // here.
             Run(run, Log(kOver), false);
             run.Scenarios()->Set(kScenario, std::make_shared<UserScenario>(1, 2));
         },
         "the scenario 1080001's hardest cleared"},
        {"a log removed without need",
         [](IUserContext& run) {
             // After the run the scenario has two logs, far below the limit of 25, so nothing had
             // to make room.
             Run(run, Log(kOver), false);
             run.PlayLogs()->Remove(1);
         },
         "below its limit"},
        {"a log removed alone", [](IUserContext& run) { run.PlayLogs()->Remove(1); }, "removes the play log 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string refusal = Check(c.record);
        if (c.refusal.empty()) {
            EXPECT_EQ(refusal, "");
        } else {
            // An accepted case gives an empty text, in which no expected part is found, so a
            // missing refusal fails here too.
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
        }
    }
}

TEST_F(RunChangeValuesTest, AFullScenarioDropsItsOldestLogsDownToTheLimit) {
    // With key 1 from SetUp this makes 25 logs of kScenario, exactly the limit. One more run gives
    // 26, so its recording has to drop one old log.
    for (int32_t key = 2; key <= 25; ++key) Uc().PlayLogs()->Add(key, Log(kOver));
    Uc().PlayLogs()->Add(26, Log(kOver, kHard, 1080002));  // another scenario's log stays out of the count
    // Has to match the newest key, so that the next run is number 27.
    Statistics().SetPlayCount(26);
    EXPECT_EQ(Check([](IUserContext& run) { Run(run, Log(kOver), false); }), "");
    // Keeping the logs past the limit, or dropping another scenario's log, is refused.
    EXPECT_NE(Check([](IUserContext& run) {
                  // Recorded by hand instead of through Run, so that no old log is dropped and 25
                  // + 1 = 26 remain.
                  run.Statistics()->SetPlayCount(27);
                  run.PlayLogs()->Add(27, Log(kOver));
              }).find("leaves 26 play logs of the scenario 1080001"),
              std::string::npos);
    EXPECT_NE(Check([](IUserContext& run) {
                  // Run has already made the room it needs; key 26 belongs to the other scenario
                  // and must stay.
                  Run(run, Log(kOver), false);
                  run.PlayLogs()->Remove(26);
              }).find("removes the play log 26"),
              std::string::npos);
}

TEST_F(RunChangeValuesTest, TheValueCheckAloneRefusesANullLogAndAHardestClearedWithoutALog) {
    TrackableUserContextTracker tracker;
    // An Add without a new value, under the key the next run would use. The throwing check and the
    // one that returns a bool must agree on it.
    tracker.PlayLogsTracker->ChangeMap.Add(2, {TrackableDictionaryOperation::Add, nullptr, nullptr});
    EXPECT_THROW(Checks::CheckRunChangeValues(Uc(), tracker), InvalidOperationError);
    EXPECT_FALSE(Checks::IsRunChangeSetWithValues(Uc(), tracker));

    TrackableUserContextTracker scenarios;
    // Raises the scenario's record to 3 while the tracker holds no play log that could justify it.
    scenarios.ScenariosTracker->ChangeMap.Add(
        kScenario, {TrackableDictionaryOperation::Modify, nullptr, std::make_shared<const UserScenario>(1, 3)});
    EXPECT_THROW(Checks::CheckRunChangeValues(Uc(), scenarios), InvalidOperationError);
}

}  // namespace
}  // namespace qel::Vrel::PellanSupport::GameCommon::Model::testing
