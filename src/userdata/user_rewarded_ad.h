#pragma once

#include <cstdint>
#include <memory>

#include "base/date_time.h"

namespace qel::Vrel::PellanSupport::GameCommon::Model {

// The watch record of one rewarded advertisement.
class UserRewardedAd {
  public:
    UserRewardedAd() = default;
    UserRewardedAd(int32_t count, DateTime rewardedDay) : Count(count), RewardedDay(rewardedDay) {}

    // Count 0 and the smallest date-time.
    static const std::shared_ptr<const UserRewardedAd>& Empty();

    std::shared_ptr<UserRewardedAd> Clone() const { return std::make_shared<UserRewardedAd>(*this); }
    void IncreaseCount() { ++Count; }
    void Reset(DateTime date) {
        Count = 0;
        RewardedDay = date;
    }

    // Rewards received on RewardedDay.
    int32_t Count = 0;
    DateTime RewardedDay;
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Model
