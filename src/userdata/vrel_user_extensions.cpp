/*
 * Loads accounts from bytes, judges the change set of a run, and applies change sets to an
 * account. A run's change set is checked for its kinds of change by CheckRunChangeSet and, where
 * asked for, then for its values by CheckRunChangeValues. The server's change set goes through
 * ApplyUserContextChange: old values are filled in, the changes applied, listeners told,
 * dictionaries reordered and the account's own tracker cleared, in that order. Refusals are thrown
 * as InvalidOperationError, which the two noexcept methods turn into false.
 */
#include "userdata/vrel_user_extensions.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>
#include <utility>

#include "base/base64.h"
#include "base/errors.h"
#include "base/format.h"
#include "data/eid_maker.h"
#include "data/fate_level.h"
#include "data/pellan_support/difficulty.h"
#include "data/pellan_support/eid_helper.h"
#include "data/pellan_support/game_rule.h"
#include "data/scenario.h"
#include "data/stage_event.h"
#include "platform/task/awaitables.h"
#include "userdata/detail/user_extensions_log.h"
#include "userdata/statistics_change_event_parameter.h"
#include "userdata/trackable_user_data.h"
#include "userdata/trackable_user_statistics.h"
#include "userdata/user_change_event_parameter.h"

namespace qel::Vrel {

namespace Model = PellanSupport::GameCommon::Model;
using detail::UserExtensionsLog;

namespace {

// Calls the completion exactly once: when Complete is called, or when the frame holding the
// guard is destroyed first (the task was stopped).
class CompletionGuard {
  public:
    explicit CompletionGuard(std::function<void()> onComplete) : _onComplete(std::move(onComplete)) {}
    CompletionGuard(const CompletionGuard&) = delete;
    CompletionGuard& operator=(const CompletionGuard&) = delete;
    ~CompletionGuard() {
        try {
            // Does nothing when Complete has already run. A destructor must not let an exception
            // out, so a failing completion is only logged.
            Complete();
        } catch (const std::exception& error) {
            UserExtensionsLog()->Error("ApplyUserContextChange: the completion failed", error);
        } catch (...) {
            UserExtensionsLog()->Error("ApplyUserContextChange: the completion failed");
        }
    }

    void Complete() {
        // The callback is taken out before it is called, so a completion that throws is not called
        // a second time by the destructor.
        auto onComplete = std::exchange(_onComplete, nullptr);
        if (onComplete) onComplete();
    }

  private:
    std::function<void()> _onComplete;
};

// A present sub-tracker holding a change.
template <class Tracker>
bool HasAnyChange(const std::shared_ptr<Tracker>& tracker) {
    return tracker && tracker->HasChange();
}

[[noreturn]] void RefuseRunChange(const std::string& what) {
    throw InvalidOperationError("UserExtensions: the change set " + what + ", which a run does not record");
}

[[noreturn]] void RefuseRunValue(const std::string& what) {
    throw InvalidOperationError("UserExtensions: the change set " + what + ", which the account rules do not allow");
}

// As the play-log rule keeps them.
constexpr int64_t kMaxPlayLogsPerScenario = 20;

int32_t SaturateToInt32(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

}  // namespace

// Change maps are keyed by the address of the property, so the shared descriptor is returned by
// reference and must not be copied for a lookup.
const TrackedProperty& UserExtensions::PropertyTable::User::FateLevel() {
    return Model::TrackableUserData::PropertyList().At("FateLevel");
}

const TrackedProperty& UserExtensions::PropertyTable::Statistics::FateExp() {
    return Model::TrackableUserStatistics::PropertyList().At("FateExp");
}

// --- bytes ---

std::shared_ptr<UserExtensions::Context> UserExtensions::LoadFromSnapshot(std::span<const uint8_t> bytes,
                                                                          bool withTracker) {
    try {
        auto context = UserContextIO::LoadFromBytes(bytes);
        // Attached after loading, so the new tracker starts empty and records only later changes.
        if (withTracker) context->SetTracker(std::make_shared<ContextTracker>());
        return context;
    } catch (const std::exception& error) {
        UserExtensionsLog()->WarnFormat("LoadFromSnapshot: {0} bytes do not read as an account: {1}",
                                        static_cast<int64_t>(bytes.size()), error.what());
        // The caller has to test for null; bytes that do not read are logged as a warning, not
        // thrown.
        return nullptr;
    }
}

std::vector<uint8_t> UserExtensions::ExportUserContextChanges(const Context& context) {
    // An unchanged account exports as an empty vector. A changed one must have a tracker, since it
    // is dereferenced next.
    if (!context.Changed()) return {};
    return UserContextIO::SaveTrackerToBytes(*context.Tracker());
}

bool UserExtensions::Restore(IUserContext& context, std::string_view base64) {
    const std::vector<uint8_t> bytes = Base64Decode(base64);
    return Restore(context, std::span<const uint8_t>(bytes));
}

bool UserExtensions::Restore(IUserContext& context, std::optional<std::span<const uint8_t>> bytes) {
    // Absent bytes mean there is nothing to restore, which counts as success. The method never
    // returns false: a refused or unreadable change set arrives as an exception.
    if (!bytes) return true;
    const auto tracker = UserContextIO::LoadTrackerFromBytes(*bytes);
    // Checked before applying, so a refused change set leaves the account untouched.
    CheckRunChangeSet(context, *tracker);
    tracker->ApplyTo(context);
    return true;
}

// Refuses by exception the first change that a run may not make. What passes is the play count and
// hardest cleared value of the statistics, a new value for an owned scenario, and storing or
// removing play logs.
void UserExtensions::CheckRunChangeSet(const IUserContext& context, const ContextTracker& changes) {
    if (HasAnyChange(changes.UserTracker)) RefuseRunChange("changes the user record");
    if (const auto& statistics = changes.StatisticsTracker) {
        const auto& p = Model::TrackableUserStatistics::PropertyTable();
        for (const auto& [property, change] : statistics->ChangeMap)
            if (property != &p.PlayCount && property != &p.HardestCleared)
                RefuseRunChange("changes the statistics' " + property->Name());
    }
    if (HasAnyChange(changes.CharactersTracker)) RefuseRunChange("changes the owned characters");
    if (HasAnyChange(changes.PaymentTypeTransactionCountTracker)) RefuseRunChange("changes transaction counts");
    if (HasAnyChange(changes.PackageProductStateTracker)) RefuseRunChange("changes purchased packages");
    if (HasAnyChange(changes.RewardedAdsTracker)) RefuseRunChange("changes rewarded-ad records");
    if (HasAnyChange(changes.SubscriptionsTracker)) RefuseRunChange("changes subscriptions");
    if (const auto& scenarios = changes.ScenariosTracker) {
        for (const auto& [key, change] : scenarios->ChangeMap) {
            // Find gives a pointer to the stored shared pointer, so both a missing key and a null
            // record have to be ruled out.
            const auto* owned = context.Scenarios() ? context.Scenarios()->Find(key) : nullptr;
            if (change.Operation != TrackableDictionaryOperation::Modify || owned == nullptr || *owned == nullptr ||
                change.NewValue == nullptr)
                RefuseRunChange(Format("changes the scenario {0} other than by its hardest-cleared value", key));
        }
    }
    if (const auto& playLogs = changes.PlayLogsTracker) {
        for (const auto& [key, change] : playLogs->ChangeMap) {
            const bool stores = change.Operation == TrackableDictionaryOperation::Add ||
                                change.Operation == TrackableDictionaryOperation::Modify;
            // Adding or modifying needs a value; any other operation has to be Remove.
            if (stores ? change.NewValue == nullptr : change.Operation != TrackableDictionaryOperation::Remove)
                RefuseRunChange(Format("holds a {0} of the play log {1}", change.Operation, key));
        }
    }
}

bool UserExtensions::IsRunChangeSet(const IUserContext& context, const ContextTracker& changes) noexcept {
    try {
        CheckRunChangeSet(context, changes);
        return true;
    } catch (...) {
        // Any exception counts as a no, including one that is not a refusal; since the method is
        // noexcept, letting one out would end the program.
        return false;
    }
}

void UserExtensions::CheckRunChangeValues(const IUserContext& context, const ContextTracker& changes) {
    namespace Rules = PellanSupport::GameCommon::Data;
    namespace Tables = GameCommon::Data;
    const auto& p = Model::TrackableUserStatistics::PropertyTable();
    const auto* statistics = context.Statistics().get();
    const int64_t playCountBefore = statistics ? statistics->PlayCount() : 0;
    const int64_t hardestBefore = statistics ? statistics->HardestCleared() : 0;
    int64_t playCount = playCountBefore;
    std::optional<int64_t> hardest;
    if (const auto& tracker = changes.StatisticsTracker) {
        if (const auto* change = tracker->ChangeMap.Find(&p.PlayCount)) playCount = change->NewValue.As<int32_t>();
        if (const auto* change = tracker->ChangeMap.Find(&p.HardestCleared)) hardest = change->NewValue.As<int32_t>();
    }
    // One change set covers at most one run: from 12 the count may stay at 12 or go to 13.
    if (playCount != playCountBefore && playCount != playCountBefore + 1)
        RefuseRunValue(Format("sets the play count from {0} to {1}", playCountBefore, playCount));

    // The one log a run stores, and the logs it drops.
    std::shared_ptr<const Model::UserPlayLogData> stored;
    int32_t storedKey = 0;
    std::vector<int32_t> removed;
    if (const auto& tracker = changes.PlayLogsTracker) {
        for (const auto& [key, change] : tracker->ChangeMap) {
            if (change.Operation == TrackableDictionaryOperation::Remove) {
                removed.push_back(key);
                continue;
            }
            if (stored) RefuseRunValue("stores more than one play log");
            if (change.NewValue == nullptr) RefuseRunValue(Format("stores no value under the play log {0}", key));
            stored = change.NewValue;
            storedKey = key;
        }
    }
    const auto scenarioOf = [](const Model::UserPlayLogData& log) {
        // Logs with scenario 0 and logs with the first scenario's id have to fall into the same
        // group when counted.
        return log.Scenario != 0 ? log.Scenario : Tables::EidMaker::Scenario(1);
    };
    bool cleared = false;
    if (stored) {
        // The key ties the log to the run it records: going from 12 to 13, the log must be stored
        // under 13.
        if (storedKey != playCount)
            RefuseRunValue(Format("stores a play log under {0}, not under the play count {1}", storedKey, playCount));
        // Every run counts itself before it ends, so a result applied once (its answer lost, then sent
        // again from the saved run with the new account's hashes) no longer passes.
        if (playCount != playCountBefore + 1)
            RefuseRunValue(Format("stores a play log without a new run: the play count stays at {0}", playCount));
        const int32_t scenario = scenarioOf(*stored);
        if (!Tables::Scenario::Table()->ContainsKey(scenario))
            RefuseRunValue(Format("logs the scenario {0}, which the tables do not hold", scenario));
        const auto difficulty =
            Rules::Difficulty::Table()->TryGet(Rules::EidHelper::MakeDifficultyId(stored->Difficulty));
        if (!difficulty || !difficulty->IsRecordable())
            RefuseRunValue(Format("logs the difficulty {0}, which is not recorded", stored->Difficulty));
        const auto event = Tables::StageEvent::Table()->TryGet(stored->EndingEventID);
        const auto kind = event ? static_cast<int32_t>(event->Type) : 0;
        // The event type is tested as bit flags; an event the table does not hold has kind 0 and
        // so passes only if the rules list it for giving up.
        cleared = (kind & static_cast<int32_t>(Tables::StageEventType::GameClear)) != 0;
        const bool over = (kind & static_cast<int32_t>(Tables::StageEventType::GameOver)) != 0;
        bool giveUp = false;
        if (const auto rule = Rules::GameRule::Data()) {
            for (const auto& [act, id] : rule->PlayLog.EventIdSettingByGiveupAct)
                if (id == stored->EndingEventID) giveUp = true;
        }
        if (!cleared && !over && !giveUp)
            RefuseRunValue(Format("logs the event {0}, which ends no run", stored->EndingEventID));

        // What the scenario holds afterwards: no more than the limit, and nothing dropped below it.
        int64_t count = 0;
        if (const auto& logs = context.PlayLogs()) {
            for (const auto& [key, log] : *logs) {
                const bool gone = std::find(removed.begin(), removed.end(), key) != removed.end();
                // Removed logs are left out, and so is a log under the stored key, because the new
                // one replaces it and is added below.
                if (log != nullptr && !gone && key != storedKey && scenarioOf(*log) == scenario) ++count;
            }
        }
        ++count;
        // With 20 logs, storing one without removing any gives 21 and is refused; removing one
        // gives 19 + 1 = 20 and passes.
        if (count > kMaxPlayLogsPerScenario)
            RefuseRunValue(Format("leaves {0} play logs of the scenario {1}", count, scenario));
        // With 19 logs, removing one would leave 18 + 1 = 19, so a removal that was not needed is
        // refused.
        if (!removed.empty() && count < kMaxPlayLogsPerScenario)
            RefuseRunValue(Format("removes play logs of the scenario {0} below its limit", scenario));
    }
    for (const int32_t key : removed) {
        const auto* log = context.PlayLogs() ? context.PlayLogs()->Find(key) : nullptr;
        // Each removed log has to exist and belong to the stored log's scenario; without a stored
        // log no removal is allowed.
        if (!stored || log == nullptr || *log == nullptr || scenarioOf(**log) != scenarioOf(*stored))
            RefuseRunValue(Format("removes the play log {0} other than to make room for the run's own", key));
    }

    // Without a cleared run this is the smallest 64-bit number, so every raise is above it and
    // refused.
    const int64_t clearedDifficulty = cleared ? stored->Difficulty : std::numeric_limits<int64_t>::min();
    // After clearing difficulty 3 with a best of 2, staying at 2 or going to 3 passes; 1 and 4 are
    // refused.
    if (hardest && *hardest != hardestBefore && (*hardest < hardestBefore || *hardest > clearedDifficulty))
        RefuseRunValue(Format("sets the hardest cleared difficulty from {0} to {1}", hardestBefore, *hardest));
    if (const auto& tracker = changes.ScenariosTracker) {
        for (const auto& [key, change] : tracker->ChangeMap) {
            const auto* owned = context.Scenarios() ? context.Scenarios()->Find(key) : nullptr;
            const int64_t before = owned && *owned ? (*owned)->HardestCleared : 0;
            const int64_t after = change.NewValue ? change.NewValue->HardestCleared : before;
            if (after == before) continue;
            // The order matters: stored may be null here, but then clearedDifficulty is the
            // smallest number and the second test already refuses, before scenarioOf reads stored.
            if (after < before || after > clearedDifficulty || scenarioOf(*stored) != key)
                RefuseRunValue(
                    Format("sets the scenario {0}'s hardest cleared difficulty from {1} to {2}", key, before, after));
        }
    }
}

bool UserExtensions::IsRunChangeSetWithValues(const IUserContext& context, const ContextTracker& changes) noexcept {
    try {
        CheckRunChangeSet(context, changes);
        CheckRunChangeValues(context, changes);
        return true;
    } catch (...) {
        return false;
    }
}

void UserExtensions::LogHash(std::string_view type, const Digest& hash) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(hash.size() * 2);
    for (uint8_t byte : hash) {
        // High half first: the byte 63 gives 3F.
        hex += kHex[byte >> 4];
        hex += kHex[byte & 15];
    }
    UserExtensionsLog()->TraceFormat("Hash[{0}], {1}", type, hex);
}

// --- applying the server's changes ---

platform::Task<void> UserExtensions::ApplyUserContextChange(std::shared_ptr<IUserContext> uc,
                                                            IUserContextChangeCaster* caster,
                                                            std::optional<std::vector<uint8_t>> changeData,
                                                            std::function<void()> onComplete) {
    // Made before anything can suspend or return, so that every way out of the task reports
    // completion.
    CompletionGuard completion(std::move(onComplete));
    if (!changeData) {
        completion.Complete();
        co_return;
    }
    // The caller may have moved on after this wait: uc and changeData are the task's own copies,
    // but caster is a plain pointer and must stay alive until the task ends.
    co_await platform::NextFrame();

    std::shared_ptr<ContextTracker> tracker;
    try {
        tracker = UserContextIO::LoadTrackerFromBytes(*changeData);
    } catch (const std::exception& error) {
        UserExtensionsLog()->Error(Format("ApplyUserContextChange: {0} change bytes do not read as a change set",
                                          static_cast<int64_t>(changeData->size())),
                                   error);
        completion.Complete();
        co_return;
    }
    if (uc == nullptr) {
        UserExtensionsLog()->Error("ApplyUserContextChange: there is no account to apply the change set to");
        completion.Complete();
        co_return;
    }
    try {
        // The old values have to be read before ApplyTo overwrites them, and listeners must be
        // told after it, when the account already shows the new state.
        FillOldValues(*uc, *tracker);
        tracker->ApplyTo(*uc);
        CastTrackerEvent(*uc, *tracker, caster);
        // Drops whatever the account's own tracker holds, both the changes just applied and any
        // from before, so none of them is left to export.
        if (auto own = uc->AnyTracker()) own->Clear();
    } catch (const std::exception& error) {
        UserExtensionsLog()->Error("ApplyUserContextChange: applying the change set failed", error);
    } catch (...) {
        UserExtensionsLog()->Error("ApplyUserContextChange: applying the change set failed");
    }
    // Reached after a failure as well: the completion tells that the work is over, not that it
    // succeeded.
    completion.Complete();
}

void UserExtensions::FillOldValues(const IUserContext& uc, ContextTracker& tracker) {
    // Only the fate level and fate experience get an old value; a property missing from the change
    // map is skipped, not added.
    if (tracker.UserTracker && uc.User()) {
        if (auto* change = tracker.UserTracker->ChangeMap.Find(&PropertyTable::User::FateLevel()))
            change->OldValue = uc.User()->FateLevel();
    }
    if (tracker.StatisticsTracker && uc.Statistics()) {
        if (auto* change = tracker.StatisticsTracker->ChangeMap.Find(&PropertyTable::Statistics::FateExp()))
            change->OldValue = uc.Statistics()->FateExp();
    }
}

void UserExtensions::CastTrackerEvent(IUserContext& uc, const ContextTracker& tracker,
                                      IUserContextChangeCaster* caster) {
    if (caster != nullptr && HasAnyChange(tracker.UserTracker)) {
        if (GameEvent* channel = caster->DeprecatedUserChangeEvent()) channel->Raise();
        if (ParameterizedGameEvent* channel = caster->UserChangeEvent()) {
            // The parameter lives on this stack frame, so a listener must not keep its address
            // after Raise returns.
            const UserChangeEventParameter parameter(tracker.UserTracker);
            channel->Raise(&parameter);
        }
    }
    if (caster != nullptr && HasAnyChange(tracker.StatisticsTracker)) {
        if (ParameterizedGameEvent* channel = caster->StatisticsChangeEvent()) {
            const StatisticsChangeEventParameter parameter(tracker.StatisticsTracker);
            channel->Raise(&parameter);
        }
    }
    // Runs without a caster too, since it concerns the account and not its listeners. A dictionary
    // that is unchanged or absent is skipped; otherwise EnsureOrdered gets a callback that stores
    // a reordered one through the given setter.
    auto reorder = [&](const auto& subTracker, const auto& part, auto set) {
        if (HasAnyChange(subTracker) && part)
            EnsureOrdered(*subTracker, *part, [&](auto ordered) { (uc.*set)(std::move(ordered)); });
    };
    reorder(tracker.CharactersTracker, uc.Characters(), &IUserContext::SetCharacters);
    reorder(tracker.ScenariosTracker, uc.Scenarios(), &IUserContext::SetScenarios);
    reorder(tracker.PaymentTypeTransactionCountTracker, uc.PaymentTypeTransactionCount(),
            &IUserContext::SetPaymentTypeTransactionCount);
    reorder(tracker.PackageProductStateTracker, uc.PackageProductState(), &IUserContext::SetPackageProductState);
    reorder(tracker.RewardedAdsTracker, uc.RewardedAds(), &IUserContext::SetRewardedAds);
    reorder(tracker.SubscriptionsTracker, uc.Subscriptions(), &IUserContext::SetSubscriptions);
    reorder(tracker.PlayLogsTracker, uc.PlayLogs(), &IUserContext::SetPlayLogs);
}

int32_t UserExtensions::ComputeGainedExp(const IUserContext& uc, int32_t levelBefore, int32_t expBefore) {
    const int64_t level = uc.User() ? uc.User()->FateLevel() : 0;
    int64_t gained = uc.Statistics() ? uc.Statistics()->FateExp() : 0;
    // Each fate level has one row, 9010100 + level: walking the rows visits the levels between
    // without looping over a range the caller's numbers could make huge.
    for (const auto& row : GameCommon::Data::FateLevel::Table()->Values()) {
        if (row == nullptr) continue;
        const int64_t rowLevel = static_cast<int64_t>(row->Id) - 9010100;
        // From level 2 with 30 experience to level 4 with 10, rows 2 and 3 count: if they need 100
        // and 150, the gain is 10 + 100 + 150 - 30 = 230.
        if (rowLevel >= levelBefore && rowLevel < level) gained += row->ExpToNext;
    }
    // The sum is kept in 64 bits and clamped only here, so a huge total gives 2147483647 instead
    // of wrapping.
    return SaturateToInt32(gained - expBefore);
}

}  // namespace qel::Vrel
