#pragma once

// The shop's requests: entering the shop, reward refreshes for gems, a free pass or an ad, the
// free-gem ad's announcement and reward, and gem-priced purchases. Each checks the hash the
// client sends against the server's copy (IntegrityFail when they differ) and the account rules
// on that copy before it changes anything.
//
// PqEnterShop       the whole account's hash; then the account is kept up (account_upkeep.h)
// PqRefreshReward   the user record's hash; a free pass must be one of the game rules' passes the
//                   account holds and acceptable, with price 0; otherwise the price must be the
//                   act's refresh price and the gems must cover it, which are then spent
// PqRefreshRewardWithAd  only from act 4 on, as the client offers it
// PqPrepareWatchingAd    a free-gem ad left for today; remembered for the reward
// PqReceiveAdReward the rewarded-ad records' hash, an announced watch, an ad left for today;
//                   grants the ad's goods and counts the watch
// PqBuyShopProduct  a gem-paid product of the shop, the next transaction count (a lower one is a
//                   purchase already made: PaymentAlreadyGiven), the price rules with the
//                   promotion; spends the gems, grants the goods, marks a package, commits the count

#include "protocol/message/pq_buy_shop_product.h"
#include "protocol/message/pq_enter_shop.h"
#include "protocol/message/pq_prepare_watching_ad.h"
#include "protocol/message/pq_receive_ad_reward.h"
#include "protocol/message/pq_refresh_reward.h"
#include "protocol/message/pq_refresh_reward_with_ad.h"
#include "session.h"

namespace qel::server {

namespace ShopMessage = Vrel::PellanSupport::GameCommon::Message;

// Seconds an announced ad watch may take before its reward is claimed.
inline constexpr int64_t kAdWatchSeconds = 15 * 60;

HandlerResult HandleEnterShop(Session& session, const ShopMessage::PqEnterShop& request);
HandlerResult HandleRefreshReward(Session& session, const ShopMessage::PqRefreshReward& request);
HandlerResult HandleRefreshRewardWithAd(Session& session, const ShopMessage::PqRefreshRewardWithAd& request);
HandlerResult HandlePrepareWatchingAd(Session& session, const ShopMessage::PqPrepareWatchingAd& request);
HandlerResult HandleReceiveAdReward(Session& session, const ShopMessage::PqReceiveAdReward& request);
HandlerResult HandleBuyShopProduct(Session& session, const ShopMessage::PqBuyShopProduct& request);

// Hash comparison of a request's digest field.
bool SameHash(const std::optional<std::vector<uint8_t>>& given, const platform::crypto::Sha256Digest& expected);

}  // namespace qel::server
