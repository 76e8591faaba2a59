/*
 * Supplies the shared blank watch record, built once on the first call and handed out as const.
 */
#include "userdata/user_rewarded_ad.h"

namespace qel::Vrel::PellanSupport::GameCommon::Model {

const std::shared_ptr<const UserRewardedAd>& UserRewardedAd::Empty() {
    static const std::shared_ptr<const UserRewardedAd> empty = std::make_shared<UserRewardedAd>(0, DateTime::MinValue);
    return empty;
}

}  // namespace qel::Vrel::PellanSupport::GameCommon::Model
