/*
 * Checks how play logs turn into points, records and fate experience: the walk through the fate
 * levels, the mean of a scenario's logs, the limit on kept logs, the hardest-cleared records and
 * the daily earning limit. SetUp puts small rules and difficulty rows in place, and the tests
 * build logs with Log, store them in the fixture's account and call the static rules of
 * UserExtensions. Results are read from the return value, the account or the tracker. Whatever is
 * set before Track() goes unrecorded, so a test that checks changes must prepare its account
 * first.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "base/errors.h"
#include "data/eid_maker.h"
#include "data/pellan_support/difficulty.h"
#include "data/pellan_support/fate_level.h"
#include "userdata/user_extensions.h"
#include "userdata/user_extensions_fixture.h"

namespace qel::Vrel::PellanSupport::GameCommon::Model::testing {
namespace {

using ::qel::GameCommon::Data::EidMaker;

constexpr int32_t kFirst = 1080001;  // EidMaker::Scenario(1)
constexpr int32_t kSecond = 1080002;
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

// Passed to the rules that match scenarios, which use it to turn a log's scenario 0 into 1080001,
// the id of the first scenario.
const UserExtensions::IdMaker kIdMaker = &EidMaker::Scenario;

class UserExtensionsFateTest : public UserExtensionsTest {
  protected:
    // The base step must come first: it installs a rule object of its own, which would replace the
    // one set here.
    void SetUp() override {
        UserExtensionsTest::SetUp();
        // An event's id is its base point, except 200 (counted as 120) and 101 (a negative base).
        SetRule([](Data::GameRule& rule) {
            // With a limit of 5, a count of 4 still allows an earning on the same day and a count
            // of 5 does not.
            rule.PlayLog.DailyExpLimit = 5;
            for (int32_t point : {10, 15, 17, 99, 120, 250}) rule.PlayLog.EarningPointByEventId.Add(point, point);
            // A negative base lets the point test show that the result stops at 0 instead of going
            // below it.
            rule.PlayLog.EarningPointByEventId.Add(101, -5);
            rule.PlayLog.EventIdReplacements.Add(200, 120);
        });
        // Logs name a difficulty by its short number: 2 finds row 2030002 with its bonus of 30,
        // and 9 finds no row.
        _tables.Load<Data::Difficulty>(R"([{"Id": 2030001}, {"Id": 2030002, "ExtraPoint": 30},
                                           {"Id": 2030003, "ExtraPoint": -10}])");
    }

    // Levels 1 to 3 need 100, 200 and 300 to move on. The flag decides whether level 3 is the end
    // of the walk or leads on to level 4, which has no row.
    void LoadFateLevels(bool thirdIsFinal) {
        _tables.Load<Data::FateLevel>(
            std::string(R"([{"Id": 9010101, "ExpToNext": 100}, {"Id": 9010102, "ExpToNext": 200},
                            {"Id": 9010103, "ExpToNext": 300, "IsFinal": )") +
            (thirdIsFinal ? "true" : "false") + "}]");
    }

    // The defaults give a log worth 10 points with no difficulty bonus. The event id picks the
    // points, so a test that needs 17 points passes event 17.
    static std::shared_ptr<const UserPlayLogData> Log(int32_t scenario, int32_t eventId = 10, int32_t character = 1,
                                                      int32_t difficulty = 1) {
        return std::make_shared<const UserPlayLogData>(eventId, character, scenario, difficulty, false);
    }

    std::vector<int32_t> Keys() {
        std::vector<int32_t> keys;
        for (const auto& [key, log] : *Uc().PlayLogs()) keys.push_back(key);
        return keys;
    }
};

// A level-up subtracts the row's ExpToNext and carries the rest over, so one gain can pass several
// levels.
TEST_F(UserExtensionsFateTest, ComputeFateLevelWalksTheRows) {
    struct Case {
        bool thirdIsFinal;
        int32_t level, exp, gained;
        ResultCode result;
        int32_t newLevel;
        // Wider than the inputs because the sum of two int32 maxima has to be stored whole.
        int64_t newExp;
    };
    // 90 + 330 makes 420; less 100 and 200 that is level 3 with 120, too little for the next 300.
    // 90 + 1000 makes 1090, and less 100, 200 and 300 it leaves 490 at level 4.
    const Case cases[] = {
        {false, 1, 90, 30, ResultCode::Ok, 2, 20},
        {false, 1, 90, 330, ResultCode::Ok, 3, 120},
        {true, 1, 90, 330, ResultCode::Ok, 3, 120},
        {true, 3, 120, 5, ResultCode::GainFailedMaxFateLevel, 3, 125},
        // The table ends without a final row: the walk stops at the first level without one.
        {false, 1, 90, 1000, ResultCode::Ok, 4, 490},
        {false, 4, 10, 5, ResultCode::GainFailedInvalidCondition, 4, 15},
        {false, 0, 10, 5, ResultCode::GainFailedInvalidCondition, 0, 15},
        // Beyond the int range without wrapping.
        {false, 1, kIntMax, kIntMax, ResultCode::Ok, 4, 2 * int64_t{kIntMax} - 600},
        {false, 2, 10, -30, ResultCode::Ok, 2, -20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.level << " " << c.exp << " + " << c.gained << " final " << c.thirdIsFinal);
        LoadFateLevels(c.thirdIsFinal);
        // A refusal still reports the full sum: level 3 with 120 + 5 gives 125 beside the
        // max-level result. A caller must therefore look at Result and not judge by Exp.
        const auto result = UserExtensions::ComputeFateLevel(c.level, c.exp, c.gained);
        EXPECT_EQ(result.Result, c.result);
        EXPECT_EQ(result.Level, c.newLevel);
        EXPECT_EQ(result.Exp, c.newExp);
    }
    EXPECT_EQ(UserExtensions::GetFateLevel(2)->GetExpToNext(), 200);
    // Lookup goes by level number, and a level without a row gives null, which callers have to
    // test for.
    EXPECT_EQ(UserExtensions::GetFateLevel(5), nullptr);
}

// The replacement is applied before the base is looked up, and the bonus is added last. Event 200
// becomes 120, and with the extra 30 it gives 150. Event 300 has no base and counts as 0, so the
// same difficulty gives 30. An ExtraPoint of -10 takes nothing away.
TEST_F(UserExtensionsFateTest, LogPointIsTheReplacedEventsBasePlusAPositiveBonus) {
    // These two handles stay in scope for the whole test because the cases keep only raw pointers
    // obtained from them.
    const auto hard = Data::Difficulty::Table()->TryGet(2030002);
    const auto penalty = Data::Difficulty::Table()->TryGet(2030003);
    struct Case {
        int32_t eventId;
        const Data::IDifficultySpec* difficulty;
        int32_t expected;
    };
    const Case cases[] = {
        {120, nullptr, 120},    {200, nullptr, 120},   {300, nullptr, 0},         {101, nullptr, 0},
        {120, hard.get(), 150}, {300, hard.get(), 30}, {120, penalty.get(), 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eventId);
        EXPECT_EQ(UserExtensions::CalculateLogPoint(c.eventId, c.difficulty), c.expected);
    }
    // The form that takes a log finds the difficulty row itself: event 200 counts as 120, and
    // difficulty 2 adds 30.
    EXPECT_EQ(UserExtensions::CalculateLogPointByLog(*Log(kFirst, 200, 1, 2)), 150);
    // A difficulty without a row gives no bonus.
    EXPECT_EQ(UserExtensions::CalculateLogPointByLog(*Log(kFirst, 200, 1, 9)), 120);
}

// The result -1 means that there are too few logs for a mean.
TEST_F(UserExtensionsFateTest, MeanLogPointRoundsHalvesToEvenAndNeedsEnoughLogs) {
    struct Case {
        std::vector<int32_t> points;
        int32_t leastPlayCount, expected;
    };
    // The mean of 10 and 15 is 12.5 and goes down to 12, while 10 and 17 give 13.5, which goes up
    // to 14; rounding halves up would give 13 for the first. Nine logs miss a least count of 10.
    // The tenth brings the sum to 105, and 10.5 rounds to 10.
    const Case cases[] = {
        {{10, 15}, 1, 12},
        {{10, 17}, 1, 14},
        {{10, 10, 10, 10, 10, 10, 10, 10, 10}, 10, -1},
        {{10, 10, 10, 10, 10, 10, 10, 10, 10, 15}, 10, 10},
        // No log has no mean, even when no least count is asked.
        {{}, 0, -1},
        {{}, -3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.points.size() << " logs, least " << c.leastPlayCount);
        // The keys start again at 1 in each case, so the logs of the case before must be gone.
        Uc().PlayLogs()->Clear();
        int32_t key = 0;
        for (const int32_t point : c.points) Uc().PlayLogs()->Add(++key, Log(kFirst, point));
        EXPECT_EQ(UserExtensions::ComputeMeanLogPointIfValid(Uc(), kFirst, c.leastPlayCount, kIdMaker, nullptr),
                  c.expected);
    }
}

// The selection keeps the order of insertion, 7, 3, 4, and does not sort by key. Log 5 drops out
// for its scenario and log 9 for its null record.
TEST_F(UserExtensionsFateTest, ScenarioLogsAreSelectedByScenarioAndCharacterInTheAccountsOrder) {
    auto& logs = *Uc().PlayLogs();
    logs.Add(7, Log(kFirst, 10, 1));
    logs.Add(3, Log(0, 17, 1));  // scenario 0 is the first scenario
    logs.Add(5, Log(kSecond, 99, 1));
    logs.Add(4, Log(kFirst, 250, 2));
    logs.Add(9, nullptr);  // a null record counts as absent

    const auto all = UserExtensions::GetScenarioPlayLog(Uc(), kFirst, kIdMaker, nullptr);
    EXPECT_EQ((std::vector<int32_t>(all.Keys().begin(), all.Keys().end())), (std::vector<int32_t>{7, 3, 4}));
    // The predicate narrows the selection by character, and passing nullptr instead admits them
    // all. Log 4 belongs to character 2 and is dropped here.
    const auto firstClass =
        UserExtensions::GetScenarioPlayLog(Uc(), kFirst, kIdMaker, [](int32_t character) { return character == 1; });
    EXPECT_EQ((std::vector<int32_t>(firstClass.Keys().begin(), firstClass.Keys().end())), (std::vector<int32_t>{7, 3}));
    // The selection shares the stored records rather than copying them, so the pointers are equal.
    EXPECT_EQ(firstClass.At(3), logs.At(3));
    // Only logs 7 and 3 count, with 10 and 17 points: 13.5 rounds to 14. Log 4 with its 250 points
    // would raise the mean far above that.
    EXPECT_EQ(UserExtensions::ComputeMeanLogPointIfValid(Uc(), kFirst, 1, kIdMaker,
                                                         [](int32_t character) { return character == 1; }),
              14);
    EXPECT_EQ(UserExtensions::ComputeMeanLogPointIfValid(Uc(), kSecond, 1, kIdMaker, nullptr), 99);
    EXPECT_TRUE(UserExtensions::IsSameScenario(*Log(0), kFirst, kIdMaker));
    // Only the log's scenario is translated, not the id it is compared with, so callers must pass
    // a full id and never 0.
    EXPECT_FALSE(UserExtensions::IsSameScenario(*Log(0), 0, kIdMaker));
}

TEST_F(UserExtensionsFateTest, RecordingKeepsTheLastTwentyLogsOfTheScenario) {
    struct Case {
        const char* name;
        int32_t count;      // logs of the first scenario already held
        int32_t scenario;   // of the recorded log
        int32_t firstKept;  // smallest key left of the first scenario
    };
    // With 25 held the new log makes 26, so keys 1 to 6 go and 7 is the smallest left. Those six
    // removals and the one addition make seven recorded changes, which is why firstKept also
    // serves as the expected change count. With 19 held nothing is removed and the single change
    // is the addition.
    const Case cases[] = {
        {"19 held", 19, kFirst, 1},
        {"20 held", 20, kFirst, 2},
        {"25 held", 25, kFirst, 7},
        {"scenario 0 counts as the first", 20, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Detached while the case is prepared; otherwise clearing and refilling the logs would be
        // counted among the changes of the recording.
        Uc().SetTracker(nullptr);
        Uc().PlayLogs()->Clear();
        // Inserted newest first, so the oldest are not the first enumerated; every third a log
        // of scenario 0, and logs of another scenario in between that must stay.
        for (int32_t key = c.count; key >= 1; --key) Uc().PlayLogs()->Add(key, Log(key % 3 == 0 ? 0 : kFirst));
        for (int32_t key = 101; key <= 105; ++key) Uc().PlayLogs()->Add(key, Log(kSecond));
        // The play count becomes the key of the recorded log. 200 lies above the prepared keys, so
        // the new log meets none of them.
        Statistics().SetPlayCount(200);
        // The tracker is shared by all the cases and still holds the changes of the previous one.
        _tracker->Clear();
        Track();

        const auto log = Log(c.scenario);
        UserExtensions::RecordPlayLog(Uc(), log, /*isGameClear=*/false, kIdMaker);

        const auto kept = UserExtensions::GetScenarioPlayLog(Uc(), kFirst, kIdMaker, nullptr);
        EXPECT_EQ(kept.Count(), std::min(c.count + 1, 20));
        int32_t smallest = kIntMax;
        for (const auto& [key, value] : kept) smallest = std::min(smallest, key);
        EXPECT_EQ(smallest, c.firstKept);
        // The limit applies to one scenario at a time, so the five logs of the second scenario are
        // neither counted nor removed.
        EXPECT_EQ(UserExtensions::GetScenarioPlayLog(Uc(), kSecond, kIdMaker, nullptr).Count(), 5);
        EXPECT_EQ(Uc().PlayLogs()->At(200), log);
        // The oldest removed, then the new one added.
        EXPECT_EQ(_tracker->PlayLogsTracker->ChangeMap.Count(), c.firstKept);
        EXPECT_FALSE(_tracker->StatisticsTracker->HasChange());
        EXPECT_FALSE(_tracker->ScenariosTracker->HasChange());
    }
}

TEST_F(UserExtensionsFateTest, AClearRaisesTheHardestClearedRecords) {
    Statistics().SetHardestCleared(2);
    Statistics().SetPlayCount(1);
    // Owned four times, with 1 as the hardest difficulty cleared so far.
    Uc().Scenarios()->Add(kFirst, std::make_shared<const UserScenario>(4, 1));
    Uc().Scenarios()->Add(kSecond, nullptr);
    // Holds on to the record from before the clear, to show later that it was replaced by a new
    // one and not changed in place.
    const auto owned = Uc().Scenarios()->At(kFirst);
    Track();

    // A game over or give-up records the log alone.
    UserExtensions::RecordPlayLog(Uc(), Log(kFirst, 10, 1, 5), /*isGameClear=*/false, kIdMaker);
    EXPECT_EQ(Ops(*_tracker->PlayLogsTracker), "+1");
    EXPECT_FALSE(_tracker->StatisticsTracker->HasChange());
    EXPECT_FALSE(_tracker->ScenariosTracker->HasChange());
    // A null record can't be beaten, whatever the difficulty, because it counts as a scenario the
    // account doesn't own.
    EXPECT_FALSE(UserExtensions::IsNewRecordOfScenario(Uc(), kSecond, 9));

    // Moves the key on, so the next log is stored under 2 beside the one under 1.
    Statistics().SetPlayCount(2);
    // The log names scenario 0, yet the record of 1080001 is the one that rises, from 1 to 3,
    // while its count of 4 is kept. The account's own figure goes from 2 to 3.
    UserExtensions::RecordPlayLog(Uc(), Log(0, 10, 1, 3), /*isGameClear=*/true, kIdMaker);
    EXPECT_EQ(Statistics().HardestCleared(), 3);
    EXPECT_EQ(Uc().Scenarios()->At(kFirst)->HardestCleared, 3);
    EXPECT_EQ(Uc().Scenarios()->At(kFirst)->Count, 4);
    EXPECT_EQ(owned->HardestCleared, 1);
    EXPECT_EQ(Ops(*_tracker->ScenariosTracker), "=1080001");

    // An easier clear, a clear of a scenario the account does not own and one whose record is null
    // change no record.
    _tracker->Clear();
    Statistics().SetPlayCount(3);
    UserExtensions::RecordPlayLog(Uc(), Log(kFirst, 10, 1, 2), /*isGameClear=*/true, kIdMaker);
    UserExtensions::RecordPlayLog(Uc(), Log(kSecond, 10, 1, 6), /*isGameClear=*/true, kIdMaker);
    UserExtensions::RecordPlayLog(Uc(), Log(1080003, 10, 1, 6), /*isGameClear=*/true, kIdMaker);
    // The account-wide figure needs no owned scenario, so it rises to 6 while the scenario records
    // stay as they were.
    EXPECT_EQ(Statistics().HardestCleared(), 6);
    EXPECT_FALSE(_tracker->ScenariosTracker->HasChange());
    EXPECT_EQ(Uc().Scenarios()->At(kSecond), nullptr);

    EXPECT_THROW(UserExtensions::RecordPlayLog(Uc(), nullptr, true, kIdMaker), ArgumentNullError);
}

// 250 points are worth 2 experience and 99 points none; the amplifier doubles the amount, so 250
// gives 4 and 99 still 0. An earning with 0 experience is nevertheless allowed.
TEST_F(UserExtensionsFateTest, GainableExperienceFollowsThePointsAndTheDailyLimit) {
    const DateTime today(2024, 3, 2);
    // Earning requires the scenario to be owned.
    Uc().Scenarios()->Add(kFirst, std::make_shared<const UserScenario>(1));
    struct Case {
        int32_t eventId;
        bool amplifier;
        int32_t earnCount;
        DateTime earnDate;
        UserExtensions::GainableFateExp expected;
    };
    // A count of 5 is refused today but allowed when the last earning was yesterday, since a new
    // day sets the old count aside. A default date, as for an account that has not earned yet,
    // also counts as another day.
    const Case cases[] = {
        {250, false, 0, today, {true, 2, false}},
        {250, true, 4, today, {true, 4, false}},
        {99, true, 0, today, {true, 0, false}},
        {250, false, 5, today, {false, 0, false}},
        {250, false, 5, today.AddDays(-1), {true, 2, true}},
        {250, true, 7, DateTime(), {true, 4, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.eventId << " count " << c.earnCount);
        Statistics().SetDailyExpEarnCount(c.earnCount);
        Statistics().SetExpEarnDate(c.earnDate);
        // A log of scenario 0 earns for the first scenario.
        for (const int32_t scenario : {kFirst, 0}) {
            const auto gain =
                UserExtensions::ComputeGainableFateExp(Uc(), *Log(scenario, c.eventId), today, c.amplifier, kIdMaker);
            EXPECT_EQ(gain.Allowed, c.expected.Allowed);
            EXPECT_EQ(gain.Exp, c.expected.Exp);
            EXPECT_EQ(gain.IsNewDay, c.expected.IsNewDay);
        }
    }
    // The last case left a date from another day, under which an owned scenario could earn, so the
    // refusal here comes from the missing ownership.
    const auto unowned = UserExtensions::ComputeGainableFateExp(Uc(), *Log(kSecond, 250), today, false, kIdMaker);
    EXPECT_FALSE(unowned.Allowed);
}

TEST_F(UserExtensionsFateTest, UpdateFateExpCountsTheEarningAndGainsTheExperience) {
    LoadFateLevels(/*thirdIsFinal=*/true);
    User().SetFateLevel(1);
    Statistics().SetFateExp(90);
    Statistics().SetDailyExpEarnCount(5);
    Statistics().SetExpEarnDate(DateTime(2024, 3, 1));
    Track();

    // A new day restarts the count at 1, dated at midnight without a kind.
    UserExtensions::UpdateFateExp(Uc(), 30, /*updateEarnDate=*/true,
                                  DateTime(2024, 3, 2, 15, 30, 0, DateTimeKind::Utc));
    EXPECT_EQ(Statistics().DailyExpEarnCount(), 1);
    EXPECT_EQ(Statistics().ExpEarnDate(), DateTime(2024, 3, 2));
    EXPECT_EQ(Statistics().ExpEarnDate().Kind(), DateTimeKind::Unspecified);
    // 90 + 30 makes 120, which pays the 100 for level 2 and leaves 20.
    EXPECT_EQ(User().FateLevel(), 2);
    EXPECT_EQ(Statistics().FateExp(), 20);

    // Without updateEarnDate the passed day is ignored: the count goes from 1 to 2 and the stored
    // date stays at 2 March.
    UserExtensions::UpdateFateExp(Uc(), 10, /*updateEarnDate=*/false, DateTime(2024, 3, 9));
    EXPECT_EQ(Statistics().DailyExpEarnCount(), 2);
    EXPECT_EQ(Statistics().ExpEarnDate(), DateTime(2024, 3, 2));
    EXPECT_EQ(Statistics().FateExp(), 30);
    // Both updates merge into one change per field, from the value before the first to the value
    // after the last. The count therefore reads 5->2, with no trace of the 1 in between.
    EXPECT_EQ(Changes(),
              "{ User:{ FateLevel:1->2 }, Statistics:{ ExpEarnDate:2024-03-01T00:00:00.0000000->"
              "2024-03-02T00:00:00.0000000, DailyExpEarnCount:5->2, FateExp:90->30 } }");
}

}  // namespace
}  // namespace qel::Vrel::PellanSupport::GameCommon::Model::testing
