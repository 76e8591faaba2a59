#pragma once

// The change set of a whole account: one tracker per part. Every operation walks the parts in
// declaration order and skips a null sub-tracker.

#include <memory>
#include <string>

#include "userdata/i_tracker.h"
#include "userdata/i_user_context.h"
#include "userdata/trackable_poco_tracker.h"

namespace qel::Vrel::PellanSupport::GameCommon::Model {

class TrackableUserContextTracker final : public IContainerTracker {
  public:
    // All nine sub-trackers, empty.
    TrackableUserContextTracker();

    bool HasChange() const override;
    // Clears every sub-tracker; the tracked data is untouched.
    void Clear() override;

    // Replays every part's changes onto the account: record changes through its setters,
    // dictionary changes by the dictionary tracker's rules.
    void ApplyTo(IUserContext& context) const;
    // Merges this change set into another, which then holds both.
    void ApplyTo(TrackableUserContextTracker& other) const;
    // InvalidCastError unless the tracker is a TrackableUserContextTracker.
    void ApplyTo(ITracker& other) const;
    void RollbackTo(IUserContext& context) const;
    void RollbackTo(TrackableUserContextTracker& other) const;
    void RollbackTo(ITracker& other) const;

    // Subscribing to the first-change event of the whole set is not supported: both raise
    // NotImplementedError.
    void AddHasChangeSet(TrackerHasChangeSet handler);
    void RemoveHasChangeSet(TrackerHasChangeSet handler);

    // "{ User:{ GemCash:0->5 }, PlayLogs:{ +3: } }": the changed parts only.
    std::string ToString() const;

    std::shared_ptr<TrackablePocoTracker<IUserData>> UserTracker;
    std::shared_ptr<TrackablePocoTracker<IUserStatistics>> StatisticsTracker;
    std::shared_ptr<UserCharacterDictionaryTracker> CharactersTracker;
    std::shared_ptr<UserScenarioDictionaryTracker> ScenariosTracker;
    std::shared_ptr<UserCountDictionaryTracker> PaymentTypeTransactionCountTracker;
    std::shared_ptr<UserCountDictionaryTracker> PackageProductStateTracker;
    std::shared_ptr<UserRewardedAdDictionaryTracker> RewardedAdsTracker;
    std::shared_ptr<UserSubscriptionDictionaryTracker> SubscriptionsTracker;
    std::shared_ptr<UserPlayLogDictionaryTracker> PlayLogsTracker;
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Model
