#pragma once

// The account of one player: the user record, the statistics record and seven tracked
// dictionaries. A new context holds all nine parts, empty, and no tracker. Attaching a
// TrackableUserContextTracker wires each part to its sub-tracker; replacing a part moves the
// wiring to the new part.

#include <memory>
#include <vector>

#include "userdata/i_user_context.h"
#include "userdata/trackable_user_context_tracker.h"

namespace qel::Vrel::PellanSupport::GameCommon::Model {

class TrackableUserContext final : public IUserContext {
  public:
    TrackableUserContext();
    TrackableUserContext(const TrackableUserContext&) = delete;
    TrackableUserContext& operator=(const TrackableUserContext&) = delete;

    const std::shared_ptr<TrackableUserContextTracker>& Tracker() const { return _tracker; }
    // Null detaches every part.
    void SetTracker(std::shared_ptr<TrackableUserContextTracker> tracker);

    bool Changed() const override { return _tracker != nullptr && _tracker->HasChange(); }
    std::shared_ptr<ITracker> AnyTracker() const override { return _tracker; }
    // InvalidCastError for a tracker of another kind; the old one stays attached then.
    void SetAnyTracker(std::shared_ptr<ITracker> tracker) override;

    // Clones of the nine parts (null stays null); no tracker anywhere. Dictionary clones share
    // their record values, which are immutable.
    std::shared_ptr<TrackableUserContext> Clone() const;
    std::shared_ptr<ITrackable> CloneTrackable() const override { return Clone(); }

    // The part of that name ("User", "Statistics", "Characters", …), null for any other name.
    std::shared_ptr<ITrackable> GetChildTrackable(const TrackableName& name) const override;
    // (name, part) in declaration order, leaving out null parts and, when changedOnly, parts
    // that did not change.
    std::vector<TrackableChild> GetChildTrackables(bool changedOnly) const override;

    const std::shared_ptr<TrackableUserData>& User() const override { return _user; }
    void SetUser(std::shared_ptr<TrackableUserData> value) override;
    const std::shared_ptr<TrackableUserStatistics>& Statistics() const override { return _statistics; }
    void SetStatistics(std::shared_ptr<TrackableUserStatistics> value) override;
    const std::shared_ptr<UserCharacterDictionary>& Characters() const override { return _characters; }
    void SetCharacters(std::shared_ptr<UserCharacterDictionary> value) override;
    const std::shared_ptr<UserScenarioDictionary>& Scenarios() const override { return _scenarios; }
    void SetScenarios(std::shared_ptr<UserScenarioDictionary> value) override;
    const std::shared_ptr<UserCountDictionary>& PaymentTypeTransactionCount() const override {
        return _paymentTypeTransactionCount;
    }
    void SetPaymentTypeTransactionCount(std::shared_ptr<UserCountDictionary> value) override;
    const std::shared_ptr<UserCountDictionary>& PackageProductState() const override { return _packageProductState; }
    void SetPackageProductState(std::shared_ptr<UserCountDictionary> value) override;
    const std::shared_ptr<UserRewardedAdDictionary>& RewardedAds() const override { return _rewardedAds; }
    void SetRewardedAds(std::shared_ptr<UserRewardedAdDictionary> value) override;
    const std::shared_ptr<UserSubscriptionDictionary>& Subscriptions() const override { return _subscriptions; }
    void SetSubscriptions(std::shared_ptr<UserSubscriptionDictionary> value) override;
    const std::shared_ptr<UserPlayLogDictionary>& PlayLogs() const override { return _playLogs; }
    void SetPlayLogs(std::shared_ptr<UserPlayLogDictionary> value) override;

  private:
    std::shared_ptr<TrackableUserContextTracker> _tracker;
    std::shared_ptr<TrackableUserData> _user;
    std::shared_ptr<TrackableUserStatistics> _statistics;
    std::shared_ptr<UserCharacterDictionary> _characters;
    std::shared_ptr<UserScenarioDictionary> _scenarios;
    std::shared_ptr<UserCountDictionary> _paymentTypeTransactionCount;
    std::shared_ptr<UserCountDictionary> _packageProductState;
    std::shared_ptr<UserRewardedAdDictionary> _rewardedAds;
    std::shared_ptr<UserSubscriptionDictionary> _subscriptions;
    std::shared_ptr<UserPlayLogDictionary> _playLogs;
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Model
