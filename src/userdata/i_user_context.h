#pragma once

// The account as the account rules see it: two tracked records and seven tracked dictionaries.
// Dictionary values are shared, immutable records, and a value read from outside bytes may be
// null; every reader treats a null record as absent.

#include <cstdint>
#include <memory>

#include "userdata/i_trackable.h"
#include "userdata/trackable_dictionary.h"
#include "userdata/trackable_user_data.h"
#include "userdata/trackable_user_statistics.h"
#include "userdata/user_character.h"
#include "userdata/user_play_log_data.h"
#include "userdata/user_rewarded_ad.h"
#include "userdata/user_scenario.h"
#include "userdata/user_subscription.h"

namespace qel::Vrel::PellanSupport::GameCommon::Model {

// Owned characters by character row id.
using UserCharacterDictionary = TrackableDictionary<int32_t, std::shared_ptr<const UserCharacter>>;
// Owned scenarios by scenario row id.
using UserScenarioDictionary = TrackableDictionary<int32_t, std::shared_ptr<const UserScenario>>;
// Transaction counts by payment type, package flag groups by group number.
using UserCountDictionary = TrackableDictionary<uint8_t, uint64_t>;
// Watch records by rewarded-ad row id.
using UserRewardedAdDictionary = TrackableDictionary<int32_t, std::shared_ptr<const UserRewardedAd>>;
// Subscriptions by shop-product id.
using UserSubscriptionDictionary = TrackableDictionary<int32_t, std::shared_ptr<const UserSubscription>>;
// Play logs by the adventure's play count.
using UserPlayLogDictionary = TrackableDictionary<int32_t, std::shared_ptr<const UserPlayLogData>>;

using UserCharacterDictionaryTracker = TrackableDictionaryTracker<int32_t, std::shared_ptr<const UserCharacter>>;
using UserScenarioDictionaryTracker = TrackableDictionaryTracker<int32_t, std::shared_ptr<const UserScenario>>;
using UserCountDictionaryTracker = TrackableDictionaryTracker<uint8_t, uint64_t>;
using UserRewardedAdDictionaryTracker = TrackableDictionaryTracker<int32_t, std::shared_ptr<const UserRewardedAd>>;
using UserSubscriptionDictionaryTracker = TrackableDictionaryTracker<int32_t, std::shared_ptr<const UserSubscription>>;
using UserPlayLogDictionaryTracker = TrackableDictionaryTracker<int32_t, std::shared_ptr<const UserPlayLogData>>;

class IUserContext : public ITrackableContainer {
  public:
    virtual const std::shared_ptr<TrackableUserData>& User() const = 0;
    virtual void SetUser(std::shared_ptr<TrackableUserData> value) = 0;
    virtual const std::shared_ptr<TrackableUserStatistics>& Statistics() const = 0;
    virtual void SetStatistics(std::shared_ptr<TrackableUserStatistics> value) = 0;
    virtual const std::shared_ptr<UserCharacterDictionary>& Characters() const = 0;
    virtual void SetCharacters(std::shared_ptr<UserCharacterDictionary> value) = 0;
    virtual const std::shared_ptr<UserScenarioDictionary>& Scenarios() const = 0;
    virtual void SetScenarios(std::shared_ptr<UserScenarioDictionary> value) = 0;
    virtual const std::shared_ptr<UserCountDictionary>& PaymentTypeTransactionCount() const = 0;
    virtual void SetPaymentTypeTransactionCount(std::shared_ptr<UserCountDictionary> value) = 0;
    // Group number -> 64-bit mask of purchased packages.
    virtual const std::shared_ptr<UserCountDictionary>& PackageProductState() const = 0;
    virtual void SetPackageProductState(std::shared_ptr<UserCountDictionary> value) = 0;
    virtual const std::shared_ptr<UserRewardedAdDictionary>& RewardedAds() const = 0;
    virtual void SetRewardedAds(std::shared_ptr<UserRewardedAdDictionary> value) = 0;
    virtual const std::shared_ptr<UserSubscriptionDictionary>& Subscriptions() const = 0;
    virtual void SetSubscriptions(std::shared_ptr<UserSubscriptionDictionary> value) = 0;
    virtual const std::shared_ptr<UserPlayLogDictionary>& PlayLogs() const = 0;
    virtual void SetPlayLogs(std::shared_ptr<UserPlayLogDictionary> value) = 0;
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Model
