/*
 * Turns finished adventures into fate experience and levels, and keeps the play logs with the
 * records drawn from them. Log points come from a log's ending event and difficulty; they set the
 * experience an adventure can earn, and their mean rates a scenario. ComputeGainableFateExp only
 * reads the account, and its amount and new-day flag fit the arguments of UpdateFateExp, which
 * makes the change. Each match of a log to a scenario goes through ScenarioOf, so scenario 0 is
 * treated alike everywhere.
 */
#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "base/errors.h"
#include "base/round.h"
#include "data/pellan_support/difficulty.h"
#include "data/pellan_support/eid_helper.h"
#include "data/pellan_support/fate_level.h"
#include "data/pellan_support/game_rule.h"
#include "data/pellan_support/play_log_rule.h"
#include "data/pellan_support/value.h"
#include "userdata/detail/account_part.h"
#include "userdata/user_extensions.h"

namespace qel::Vrel::PellanSupport::GameCommon::Model {

namespace {

using Data::ResultCode;
using detail::AccountPart;
using detail::ClampToInt32;
using detail::FindRecord;

// A scenario holds at most this many logs.
constexpr int kMaxLogsPerScenario = 20;

// A log of scenario 0 belongs to the first scenario.
int32_t ScenarioOf(const UserPlayLogData& data, const UserExtensions::IdMaker& idMaker) {
    if (data.Scenario != 0) return data.Scenario;
    // The id maker is needed only for a log of scenario 0, so an empty one raises nothing for
    // other logs.
    if (!idMaker) throw ArgumentNullError("idMaker");
    return idMaker(1);
}

}  // namespace

std::shared_ptr<const UserExtensions::IFateLevel> UserExtensions::GetFateLevel(int32_t level) {
    return Data::FateLevel::Table()->TryGet(Data::EidHelper::MakeFateLevelId(level));
}

UserExtensions::FateLevelResult UserExtensions::ComputeFateLevel(int32_t level, int32_t exp, int32_t gained) {
    int64_t total = int64_t{exp} + gained;
    auto row = GetFateLevel(level);
    if (row == nullptr) return {ResultCode::GainFailedInvalidCondition, level, total};
    if (row->GetIsFinal()) return {ResultCode::GainFailedMaxFateLevel, level, total};
    // Every step needs the next level's row, so the walk ends within the table.
    while (total >= row->GetExpToNext() && level < std::numeric_limits<int32_t>::max()) {
        // With ExpToNext 100 at level 3 and 150 at level 4, a total of 270 becomes 170 at level 4,
        // then 20 at level 5. A total equal to ExpToNext also levels up and leaves 0.
        total -= row->GetExpToNext();
        ++level;
        row = GetFateLevel(level);
        // The level just reached is kept with its surplus experience. Leaving here also keeps a
        // null row from reaching the loop condition.
        if (row == nullptr || row->GetIsFinal()) break;
    }
    return {ResultCode::Ok, level, total};
}

UserExtensions::GainableFateExp UserExtensions::ComputeGainableFateExp(const IUserContext& uc,
                                                                       const UserPlayLogData& data, DateTime today,
                                                                       bool hasExpAmplifier, const IdMaker& idMaker) {
    const int32_t scenario = ScenarioOf(data, idMaker);
    // A scenario the account does not own earns nothing, whatever the day's count.
    if (FindRecord(AccountPart(uc.Scenarios(), "Scenarios"), scenario) == nullptr) return {};
    const auto& statistics = AccountPart(uc.Statistics(), "Statistics");
    // A stored date equal to or later than today is no new day, so a calendar that steps back
    // leaves the count running.
    const bool isNewDay = statistics.ExpEarnDate() < today;
    // The old count is still stored on a new day, since only UpdateFateExp resets it, hence the
    // second test. With limit 3 and count 3, the same day earns nothing and the next day earns
    // again.
    if (statistics.DailyExpEarnCount() < Data::GameRule::Data()->PlayLog.DailyExpLimit || isNewDay) {
        // Truncated first, doubled afterwards: 250 points earn 2, or 4 with the amplifier.
        int32_t exp = CalculateLogPointByLog(data) / 100;
        if (hasExpAmplifier) exp *= 2;
        return {true, exp, isNewDay};
    }
    return {};
}

void UserExtensions::UpdateFateExp(IUserContext& uc, int32_t gained, bool updateEarnDate, DateTime today) {
    auto& statistics = AccountPart(uc.Statistics(), "Statistics");
    if (updateEarnDate) {
        statistics.SetExpEarnDate(DateTime::SpecifyKind(today.Date(), DateTimeKind::Unspecified));
        // The reset has to precede the increment below, so that the first earning of a day leaves
        // a count of 1.
        statistics.SetDailyExpEarnCount(0);
    }
    statistics.SetDailyExpEarnCount(ClampToInt32(int64_t{statistics.DailyExpEarnCount()} + 1));
    // gainByShop has to be false, because a shop gain changes nothing and the experience would be
    // lost.
    GainPellanGoods(uc, Goods{Data::GoodsType::Value, Data::Value::TableId::Exp, gained}, /*gainByShop=*/false);
}

void UserExtensions::RecordPlayLog(IUserContext& uc, std::shared_ptr<const UserPlayLogData> data, bool isGameClear,
                                   const IdMaker& idMaker) {
    if (data == nullptr) throw ArgumentNullError("data");
    auto& playLogs = AccountPart(uc.PlayLogs(), "PlayLogs");
    auto& statistics = AccountPart(uc.Statistics(), "Statistics");
    const int32_t scenario = ScenarioOf(*data, idMaker);

    // Collected before the new log is stored, so the limit is tested against the earlier logs
    // alone. The null checker accepts every class.
    const PlayLogMap logs = GetScenarioPlayLog(uc, scenario, idMaker, nullptr);
    if (logs.Count() >= kMaxLogsPerScenario) {
        std::vector<int32_t> keys;
        for (const auto& [key, log] : logs) keys.push_back(key);
        // Logs are keyed by the play count at storing, so the smallest keys are taken as the
        // oldest, whatever order the map has.
        std::sort(keys.begin(), keys.end());
        // Leaves 19 logs to make room for the new one: 20 logs lose one, 23 lose four.
        const size_t drop = keys.size() - (kMaxLogsPerScenario - 1);
        for (size_t i = 0; i < drop; ++i) playLogs.Remove(keys[i]);
    }
    // PlayCount is read here but not advanced; two logs recorded under the same count would share
    // one key.
    playLogs.Set(statistics.PlayCount(), data);

    if (!isGameClear) return;
    // This account-wide record rises even when the scenario is not owned, unlike the scenario's
    // own record below.
    if (statistics.HardestCleared() < data->Difficulty) statistics.SetHardestCleared(data->Difficulty);
    if (IsNewRecordOfScenario(uc, scenario, data->Difficulty)) {
        auto& scenarios = AccountPart(uc.Scenarios(), "Scenarios");
        // The change is made on a clone and stored through Set, so it passes through the account's
        // map instead of altering the stored record in place. The lookup cannot give null, as
        // IsNewRecordOfScenario has just found the same record.
        auto record = FindRecord(scenarios, scenario)->Clone();
        record->SetHardestCleared(data->Difficulty);
        scenarios.Set(scenario, std::move(record));
    }
}

UserExtensions::PlayLogMap UserExtensions::GetScenarioPlayLog(const IUserContext& uc, int32_t tableId,
                                                              const IdMaker& idMaker,
                                                              const CharacterChecker& characterChecker) {
    PlayLogMap logs;
    for (const auto& [key, log] : AccountPart(uc.PlayLogs(), "PlayLogs")) {
        if (log == nullptr || !IsSameScenario(*log, tableId, idMaker)) continue;
        if (characterChecker && !characterChecker(log->Character)) continue;
        logs.Add(key, log);
    }
    return logs;
}

bool UserExtensions::IsSameScenario(const UserPlayLogData& data, int32_t tableId, const IdMaker& idMaker) {
    return tableId == ScenarioOf(data, idMaker);
}

bool UserExtensions::IsNewRecordOfScenario(const IUserContext& uc, int32_t tableId, int32_t difficulty) {
    const UserScenario* owned = FindRecord(AccountPart(uc.Scenarios(), "Scenarios"), tableId);
    // Clearing at the same difficulty again is no new record.
    return owned != nullptr && owned->HardestCleared < difficulty;
}

int32_t UserExtensions::ComputeMeanLogPointIfValid(const IUserContext& uc, int32_t tableId, int32_t leastPlayCount,
                                                   const IdMaker& idMaker, const CharacterChecker& characterChecker) {
    const PlayLogMap logs = GetScenarioPlayLog(uc, tableId, idMaker, characterChecker);
    // No log has no mean, whatever leastPlayCount allows.
    if (logs.Count() == 0 || logs.Count() < leastPlayCount) return -1;
    int64_t sum = 0;
    for (const auto& [key, log] : logs) sum += CalculateLogPointByLog(*log);
    // Single precision, as the shared rules compute it; halves go to the even integer.
    const float mean = static_cast<float>(sum) / static_cast<float>(logs.Count());
    // Points 100 and 101 have the mean 100.5 and give 100; 101 and 102 have 101.5 and give 102.
    return RoundHalfEvenToInt32(mean);
}

int32_t UserExtensions::CalculateLogPointByLog(const UserPlayLogData& data) {
    // A difficulty without a row still counts, with the event's base point alone.
    const auto difficulty = Data::Difficulty::Table()->TryGet(Data::EidHelper::MakeDifficultyId(data.Difficulty));
    return CalculateLogPoint(data.EndingEventID, difficulty.get());
}

int32_t UserExtensions::CalculateLogPoint(int32_t eventId, const IDifficultySpec* difficulty) {
    const auto rule = Data::GameRule::Data();
    // A negative base is raised to 0 before the extra is added: base -1 with extra 30 gives 30,
    // not 29.
    int64_t point = std::max(0, Data::PlayLogRuleExtensions::Methods::GetBaseLogPointByEventId(rule->PlayLog, eventId));
    if (difficulty != nullptr && difficulty->GetExtraPoint() > 0) point += difficulty->GetExtraPoint();
    return ClampToInt32(point);
}

}  // namespace qel::Vrel::PellanSupport::GameCommon::Model
