/*
 * Answers the shop's requests on the account held in the session. Handlers that change the account
 * first compare what the client sent with the server's own values and return a refusal code at the
 * first mismatch. An ad reward takes two requests, joined by the time that HandlePrepareWatchingAd
 * stores in the transaction and HandleReceiveAdReward takes back. Some refusals come after a
 * change; they rely on the gateway keeping changes only for Ok.
 */
#include "shop_handlers.h"

#include <algorithm>

#include "account_upkeep.h"
#include "data/pellan_support/game_rule.h"
#include "data/pellan_support/rewarded_ad.h"
#include "data/pellan_support/shop_product.h"
#include "new_account.h"
#include "protocol/message/pr_buy_shop_product.h"
#include "protocol/message/pr_receive_ad_reward.h"
#include "userdata/user_data_extensions.h"
#include "userdata/user_extensions.h"
#include "userdata/user_rewarded_ad.h"
#include "userdata/vrel_user_extensions.h"

namespace qel::server {
namespace {

namespace Data = Vrel::PellanSupport::GameCommon::Data;
namespace Model = Vrel::PellanSupport::GameCommon::Model;
using Rules = Model::UserExtensions;

// The act's refresh price as the client computes it: acts past the list pay the last price;
// none for act 0 or an empty list.
std::optional<int32_t> RefreshPrice(const Data::GameRule& rule, int32_t act) {
    const auto& prices = rule.Reward.RefreshPrice;
    // With three prices, act 2 gives index 1 and act 9 gives index 2, the last one; act 0 or an
    // empty list gives -1. In 64 bits the subtraction cannot overflow, even for the lowest
    // int32_t.
    const int64_t index = std::min<int64_t>(act, static_cast<int64_t>(prices.size())) - 1;
    if (index < 0) return std::nullopt;
    return prices[static_cast<size_t>(index)];
}

}  // namespace

// A missing digest never matches. The sizes are compared first because std::equal reads as many
// bytes from given as expected holds.
bool SameHash(const std::optional<std::vector<uint8_t>>& given, const platform::crypto::Sha256Digest& expected) {
    return given && given->size() == expected.size() && std::equal(expected.begin(), expected.end(), given->begin());
}

HandlerResult HandleEnterShop(Session& session, const ShopMessage::PqEnterShop& request) {
    if (!SameHash(request.UcHash, Vrel::UserExtensions::ComputeHash(&session.account)))
        return ResultCode::IntegrityFail;
    // Must follow the hash check: the client hashed the account without this upkeep, so a change
    // made here first could make a good hash fail.
    KeepUp(session.account, ServiceDay());
    return ResultCode::Ok;
}

HandlerResult HandleRefreshReward(Session& session, const ShopMessage::PqRefreshReward& request) {
    Account& account = session.account;
    if (!account.User() || !SameHash(request.UserHash, Vrel::UserExtensions::ComputeHash(account.User().get())))
        return ResultCode::IntegrityFail;
    const auto rule = Data::GameRule::Data();
    if (!rule) return ResultCode::FeatureNotSupported;
    if (request.Act < 1) return ResultCode::ParameterFail;
    // A pass replaces the payment, so the request must name price 0. Nothing is spent or used up
    // here: the handler only confirms that the pass is acceptable.
    if (request.FreePass != 0) {
        if (request.Price != 0) return ResultCode::ParameterFail;
        if (!Rules::HasAcceptableRefreshFreePass(account, rule->Reward.FreePass, request.FreePass))
            return ResultCode::NotPermitted;
        return ResultCode::Ok;
    }
    const auto price = RefreshPrice(*rule, request.Act);
    // The client's price is only compared, never trusted as the amount; the last test also refuses
    // a negative table price that both sides agree on, which would otherwise get past the gem
    // check.
    if (!price || *price != request.Price || request.Price < 0) return ResultCode::ParameterFail;
    if (Model::UserDataExtensions::GetGem(*account.User()) < request.Price) return ResultCode::NotEnoughGem;
    Rules::SpendGem(account, request.Price);
    return ResultCode::Ok;
}

HandlerResult HandleRefreshRewardWithAd(Session&, const ShopMessage::PqRefreshRewardWithAd& request) {
    // The ad refresh is offered from act 4 on; the watched ad itself changes nothing here.
    return request.Act > 3 ? ResultCode::Ok : ResultCode::AdsRewardFailInvalidRequest;
}

HandlerResult HandlePrepareWatchingAd(Session& session, const ShopMessage::PqPrepareWatchingAd& request) {
    Account& account = session.account;
    // The shop sends no hash; one that is sent must hold.
    if (request.Hash && !SameHash(request.Hash, Vrel::UserExtensions::ComputeHash(account.RewardedAds().get())))
        return ResultCode::IntegrityFail;
    if (!Data::RewardedAd::Table()->TryGet(FreeGemRewardedAdId())) return ResultCode::FeatureNotSupported;
    KeepUp(account, ServiceDay());
    if (Rules::GetFreeGemRemainCount(account) <= 0) return ResultCode::AdsRewardFailMaxCount;
    session.tx.SetAdPrepared(session.accountId, NowUnix());
    return ResultCode::Ok;
}

HandlerResult HandleReceiveAdReward(Session& session, const ShopMessage::PqReceiveAdReward& request) {
    Account& account = session.account;
    if (!account.RewardedAds() ||
        !SameHash(request.Hash, Vrel::UserExtensions::ComputeHash(account.RewardedAds().get())))
        return ResultCode::IntegrityFail;
    const int32_t adId = FreeGemRewardedAdId();
    const auto ad = Data::RewardedAd::Table()->TryGet(adId);
    if (!ad) return ResultCode::FeatureNotSupported;
    // An announcement exactly 900 seconds old still passes, one of 901 does not. Any refusal from
    // here on is not Ok, so the gateway does not keep what was taken.
    const auto prepared = session.tx.TakeAdPrepared(session.accountId);
    if (!prepared || NowUnix() - *prepared > kAdWatchSeconds) return ResultCode::AdsRewardFailInvalidRequest;

    // One value of the day serves both the upkeep and the record, so a claim that runs across the
    // change of day cannot mix two days.
    const DateTime today = ServiceDay();
    KeepUp(account, today);
    if (Rules::GetFreeGemRemainCount(account) <= 0) return ResultCode::AdsRewardFailMaxCount;
    const ResultCode gain = Rules::CheckGainPellanGoods(account, ad->Goods);
    if (gain != ResultCode::Ok) return gain;
    Rules::GainPellanGoods(account, ad->Goods, /*gainByShop=*/false);

    const auto* record = account.RewardedAds()->Find(adId);
    // A first watch has no record and starts from a new one. Otherwise a clone is changed and put
    // back with Set, so the stored record is replaced whole and not edited in place.
    auto counted = record && *record ? (*record)->Clone() : std::make_shared<Model::UserRewardedAd>();
    counted->IncreaseCount();
    counted->RewardedDay = today;
    account.RewardedAds()->Set(adId, std::move(counted));

    auto reply = std::make_shared<ShopMessage::PrReceiveAdReward>();
    reply->Goods = ad->Goods;
    return {ResultCode::Ok, reply};
}

HandlerResult HandleBuyShopProduct(Session& session, const ShopMessage::PqBuyShopProduct& request) {
    Account& account = session.account;
    const auto product = Data::ShopProduct::Table()->TryGet(request.ProductId);
    if (!product) return ResultCode::PaymentInvalidProduct;
    if (product->PaymentType != Data::PaymentType::Gem) return ResultCode::PaymentOptionInvalid;
    // With 8 expected, 7 is answered as already given, 9 is refused and only 8 goes on, so a
    // purchase sent twice is not charged twice.
    const uint64_t expected = Rules::IssueTransactionCount(account, Data::PaymentType::Gem);
    // A count already committed is the retry of a purchase that went through.
    if (request.TransactionCount < expected) return ResultCode::PaymentAlreadyGiven;
    if (request.TransactionCount > expected) return ResultCode::ParameterFail;

    const ResultCode check = Rules::CheckBuyProductConditionWithDetails(account, *product, request.DiscountPromotion);
    if (check != ResultCode::Ok) return check;
    const auto price = Rules::GetShopProductPrice(account, *product, request.DiscountPromotion);
    if (price.Result != ResultCode::Ok) return price.Result;
    Rules::SpendGem(account, price.Price);
    const auto& goods = Rules::GetShopProductGoods(account, *product);
    Rules::GainPellanGoods(account, goods, /*gainByShop=*/true);
    if (product->Type == Data::ShopProductType::Package)
        Rules::MarkPackageProductPurchased(account, product->Id, product->Duration);
    // Committed last, with the gems spent and the goods granted. If it fails, its code must be
    // returned as it is: the gateway then drops all of these changes together, while Ok would keep
    // them without the new count.
    const ResultCode committed =
        Rules::CommitTransactionCount(account, Data::PaymentType::Gem, request.TransactionCount);
    if (committed != ResultCode::Ok) return committed;

    auto reply = std::make_shared<ShopMessage::PrBuyShopProduct>();
    reply->Goods = goods;
    return {ResultCode::Ok, reply};
}

}  // namespace qel::server
