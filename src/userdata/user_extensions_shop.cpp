/*
 * Prices shop products, decides whether an account may buy them, and records purchased packages
 * and subscriptions. A purchase check goes from the price, through gem balance and sale state, to
 * the goods themselves, and stops at the first failure. A package is valid only when its bit in
 * PackageProductState is set and its entry in Subscriptions, if there is one, has not run out; no
 * entry means permanent. The marking methods write those two stores. Payment transaction numbers
 * are issued first and stored by a separate commit.
 */
#include <algorithm>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "base/format.h"
#include "core/clock.h"
#include "core/date_time_extensions.h"
#include "data/pellan_support/discounted_product.h"
#include "data/pellan_support/eid_helper.h"
#include "data/pellan_support/rewarded_ad.h"
#include "userdata/detail/account_part.h"
#include "userdata/detail/user_extensions_log.h"
#include "userdata/user_data_extensions.h"
#include "userdata/user_extensions.h"

namespace qel::Vrel::PellanSupport::GameCommon::Model {

namespace {

using Data::EidHelper;
using Data::ResultCode;
using Data::ShopProductType;
using detail::AccountPart;
using detail::FindRecord;

// Where a package's purchase flag lives: bit (n - 1) mod 64 of group (n - 1) / 64, n being the
// data part of the product id.
struct PackageBit {
    uint8_t Group = 0;
    uint64_t Mask = 0;
};

// None for a data part of 0 or less, which is never a package. A group beyond the byte keys of
// the account cannot be stored, so it is never bought either.
std::optional<PackageBit> PackageBitOf(int32_t productId) {
    const int32_t n = EidHelper::GetData(productId);
    if (n <= 0) return std::nullopt;
    // Data part 64 gives group 0 and bit 63, 65 gives group 1 and bit 0; 16384 is the last that
    // fits, in group 255.
    const int32_t group = (n - 1) / EidHelper::ItemsPerGroup;
    if (group > std::numeric_limits<uint8_t>::max()) return std::nullopt;
    // The 1 is 64 bits wide because the shift reaches 63, too far for an int.
    return PackageBit{static_cast<uint8_t>(group), uint64_t{1} << ((n - 1) % EidHelper::ItemsPerGroup)};
}

// IssueTransactionCount and CommitTransactionCount must build their key the same way, or an issued
// number would not follow the last committed one.
uint8_t PaymentKey(Data::PaymentType payment) {
    return static_cast<uint8_t>(static_cast<int32_t>(payment));
}

// Service time now plus duration hours, cut down to a whole second. ArgumentOutOfRangeError when
// it leaves the range of instants.
DateTime SubscriptionExpiry(int32_t durationHours) {
    // Dividing the maximum instead of multiplying the hours keeps the product in the next line
    // from overflowing 64 bits.
    if (durationHours > DateTime::MaxTicks / TimeSpan::TicksPerHour) throw ArgumentOutOfRangeError("duration");
    const TimeSpan length = TimeSpan::FromTicks(int64_t{durationHours} * TimeSpan::TicksPerHour);
    return DateTimeExtensions::TruncateMilliseconds(Clock::ServiceNow() + length);
}

// An absent expiry is a permanent purchase, which keeps no subscription entry.
void StoreSubscription(IUserContext& uc, int32_t productId, std::optional<DateTime> expiresAt) {
    auto& subscriptions = AccountPart(uc.Subscriptions(), "Subscriptions");
    if (!expiresAt) {
        // An entry left from an earlier timed purchase would make the product expire, so it has to
        // go.
        subscriptions.Remove(productId);
        return;
    }
    // The one-argument constructor sets DeferExpiration to 1, so the product stays acceptable
    // after its expiry until ConfirmExpiredSubscriptions clears that.
    subscriptions.Set(productId, std::make_shared<const UserSubscription>(*expiresAt));
}

}  // namespace

uint64_t UserExtensions::IssueTransactionCount(const IUserContext& uc, PaymentType payment) {
    const auto stored =
        AccountPart(uc.PaymentTypeTransactionCount(), "PaymentTypeTransactionCount").TryGetValue(PaymentKey(payment));
    // Nothing is stored here: with 7 committed, each call gives 8 until CommitTransactionCount
    // stores it, and an account without an entry starts at 1.
    return stored ? *stored + 1 : 1;
}

UserExtensions::ResultCode UserExtensions::CommitTransactionCount(IUserContext& uc, PaymentType payment,
                                                                  uint64_t count) {
    try {
        AccountPart(uc.PaymentTypeTransactionCount(), "PaymentTypeTransactionCount").Set(PaymentKey(payment), count);
        return ResultCode::Ok;
    } catch (const std::exception& e) {
        // The failure is logged and handed back as a result code instead of an exception, so the
        // caller has to look at it.
        Vrel::detail::UserExtensionsLog()->Warn(Format("CommitTransactionCount failed: {0}", e.what()));
        return ResultCode::ExceptionOccured;
    }
}

UserExtensions::ShopPrice UserExtensions::GetShopProductPrice(const IUserContext& uc, const ShopProduct& product,
                                                              int32_t discount) {
    if (discount == 0) return {ResultCode::Ok, product.Price};
    // Taken once, so that the promotion lookup and the period check below judge the same instant.
    const Clock::Now now = Clock::Take();
    const Clock::Now registered = Clock::Turn(AccountPart(uc.User(), "User").RegisterTime());
    // Personal entry first, then the common one: a promotion shown from the common table stays
    // buyable while the account also has a personal entry for the product.
    const auto [result, info] = Data::DiscountedProduct::FindPromotion(product.Id, discount, registered, now);
    // A failure still carries the full price, so Result has to be read before Price.
    if (result != ResultCode::Ok) return {result, product.Price};
    const DateTime line = now.DateLine();
    // The period includes Begin and excludes End: with Begin 10 and End 20, 10 and 19 are
    // accepted, 9 and 20 are not.
    if (line < info->Promotion->Begin) return {ResultCode::DiscountPromotionNotBegin, product.Price};
    if (info->Promotion->End <= line) return {ResultCode::DiscountPromotionExpired, product.Price};
    return {ResultCode::Ok, info->Price};
}

UserExtensions::ResultCode UserExtensions::CheckBuyProductCondition(const IUserContext& uc, const ShopProduct& product,
                                                                    int32_t discount) {
    return CheckBuyProductCondition(uc, product, discount, /*reportDetails=*/false);
}

UserExtensions::ResultCode UserExtensions::CheckBuyProductConditionWithDetails(const IUserContext& uc,
                                                                               const ShopProduct& product,
                                                                               int32_t discount) {
    return CheckBuyProductCondition(uc, product, discount, /*reportDetails=*/true);
}

UserExtensions::ResultCode UserExtensions::CheckBuyProductCondition(const IUserContext& uc, const ShopProduct& product,
                                                                    int32_t discount, bool reportDetails) {
    // The order of the tests decides which reason is reported: a product that is both too dear and
    // off sale gives NotEnoughGem, not NotOnSale.
    const ShopPrice price = GetShopProductPrice(uc, product, discount);
    if (price.Result != ResultCode::Ok) return price.Result;
    if (product.PaymentType == PaymentType::Gem &&
        UserDataExtensions::GetGem(AccountPart(uc.User(), "User")) < price.Price)
        return ResultCode::NotEnoughGem;
    if (!product.OnSale) return ResultCode::NotOnSale;
    return CheckGainShopProduct(uc, product, reportDetails);
}

UserExtensions::ResultCode UserExtensions::CheckGainShopProduct(const IUserContext& uc, const ShopProduct& product,
                                                                bool reportDetails) {
    // Only the first goods decides; a product without goods checks the empty goods.
    const Goods& first = product.Goods.empty() ? Goods::Empty : product.Goods.front();
    switch (product.Type) {
        case ShopProductType::Package:
            // A package whose subscription has run out passes this test and can be bought again,
            // although its bit is still set.
            if (IsPurchasedAndValidPackageProduct(uc, product.Id)) return ResultCode::PackageProductAlreadyPurchased;
            return CheckGainPellanGoods(uc, first, reportDetails);
        case ShopProductType::Gem:
        case ShopProductType::Character:
        case ShopProductType::Scenario:
            return CheckGainPellanGoods(uc, first, reportDetails);
        default:
            return ResultCode::Fail;
    }
}

const std::vector<UserExtensions::Goods>& UserExtensions::GetShopProductGoods(const IUserContext& /*uc*/,
                                                                              const ShopProduct& product) {
    return product.Goods;
}

bool UserExtensions::IsPurchasedPackageProduct(const IUserContext& uc, int32_t productId) {
    const auto bit = PackageBitOf(productId);
    if (!bit) return false;
    const auto mask = AccountPart(uc.PackageProductState(), "PackageProductState").TryGetValue(bit->Group);
    return mask && (*mask & bit->Mask) != 0;
}

bool UserExtensions::IsPermanentOrValidSubscriptionProduct(const IUserContext& uc, int32_t productId) {
    const UserSubscription* subscription = FindRecord(AccountPart(uc.Subscriptions(), "Subscriptions"), productId);
    // Also true for a product never bought, since it has no entry either; callers here combine it
    // with the purchase bit. At the very instant of ExpiresAt the subscription is already over.
    return subscription == nullptr || Clock::ServiceNow() < subscription->ExpiresAt;
}

bool UserExtensions::IsPermanentOrAcceptableSubscriptionProduct(const IUserContext& uc, int32_t productId) {
    const UserSubscription* subscription = FindRecord(AccountPart(uc.Subscriptions(), "Subscriptions"), productId);
    // A deferred expiry still counts even when ExpiresAt has passed, which is the difference from
    // IsPermanentOrValidSubscriptionProduct.
    return subscription == nullptr || subscription->DeferExpiration > 0 ||
           Clock::ServiceNow() < subscription->ExpiresAt;
}

bool UserExtensions::IsPurchasedAndValidPackageProduct(const IUserContext& uc, int32_t productId) {
    return IsPurchasedPackageProduct(uc, productId) && IsPermanentOrValidSubscriptionProduct(uc, productId);
}

bool UserExtensions::IsPurchasedAndAcceptablePackageProduct(const IUserContext& uc, int32_t productId) {
    return IsPurchasedPackageProduct(uc, productId) && IsPermanentOrAcceptableSubscriptionProduct(uc, productId);
}

void UserExtensions::MarkPackageProductPurchased(IUserContext& uc, int32_t productId, int32_t duration) {
    // A data part of 0 or less is skipped quietly; one beyond group 255 throws below.
    if (EidHelper::GetData(productId) <= 0) return;
    const auto bit = PackageBitOf(productId);
    if (!bit) throw ArgumentOutOfRangeError("productId", Format("UserExtensions: {0} is no package id.", productId));
    // The expiry first: a failure must not leave the bit set without its subscription, which
    // would read as a permanent package.
    const std::optional<DateTime> expiresAt =
        duration > 0 ? std::optional<DateTime>(SubscriptionExpiry(duration)) : std::nullopt;
    auto& state = AccountPart(uc.PackageProductState(), "PackageProductState");
    const uint64_t mask = state.TryGetValue(bit->Group).value_or(0);
    // Renewing a package finds its bit set and writes only the subscription.
    if ((mask | bit->Mask) != mask) state.Set(bit->Group, mask | bit->Mask);
    StoreSubscription(uc, productId, expiresAt);
}

void UserExtensions::MarkSubscriptionProductPurchased(IUserContext& uc, int32_t productId, int32_t duration) {
    // No bit is written for a plain subscription; a duration of 0 or less removes its entry.
    StoreSubscription(uc, productId,
                      duration > 0 ? std::optional<DateTime>(SubscriptionExpiry(duration)) : std::nullopt);
}

void UserExtensions::ConfirmExpiredSubscriptions(IUserContext& uc) {
    auto& subscriptions = AccountPart(uc.Subscriptions(), "Subscriptions");
    const DateTime now = Clock::ServiceNow();
    // Collected first: storing while walking would change the walk.
    std::vector<std::pair<int32_t, std::shared_ptr<UserSubscription>>> expired;
    for (const auto& [id, subscription] : subscriptions) {
        // The boundary fits IsPermanentOrValidSubscriptionProduct: an entry whose ExpiresAt equals
        // now is over. Entries already confirmed, with DeferExpiration 0, are left alone.
        if (subscription != nullptr && subscription->DeferExpiration > 0 && subscription->ExpiresAt <= now)
            expired.emplace_back(id, subscription->Clone());
    }
    for (auto& [id, subscription] : expired) {
        // From here on the acceptable test answers the same as the valid one for this product.
        subscription->DeferExpiration = 0;
        subscriptions.Set(id, std::move(subscription));
    }
}

int32_t UserExtensions::FindValidRefreshFreePass(const IUserContext& uc, std::span<const int32_t> freePass) {
    // The order of the list decides when several passes are valid; 0 means none is.
    for (const int32_t pass : freePass)
        if (IsPurchasedAndValidPackageProduct(uc, pass)) return pass;
    return 0;
}

bool UserExtensions::HasAcceptableRefreshFreePass(const IUserContext& uc, std::span<const int32_t> freePass,
                                                  int32_t pass) {
    // A pass outside the list is refused even if the account has bought it. An expired pass still
    // counts while its expiry is deferred, where FindValidRefreshFreePass would no longer pick it.
    if (std::find(freePass.begin(), freePass.end(), pass) == freePass.end()) return false;
    return IsPurchasedAndAcceptablePackageProduct(uc, pass);
}

int32_t UserExtensions::GetFreeGemRemainCount(const IUserContext& uc) {
    const int32_t id = EidHelper::MakeRewardedAdId(static_cast<int32_t>(Data::RewardedAd::Kind::FreeGem));
    const auto row = Data::RewardedAd::Table()->TryGet(id);
    const UserRewardedAd* record = FindRecord(AccountPart(uc.RewardedAds(), "RewardedAds"), id);
    if (row == nullptr || record == nullptr) return 0;
    // With MaxCount 5 and Count 2 this gives 3. The subtraction is done in 64 bits and then
    // clamped to an int.
    return detail::ClampToInt32(int64_t{row->MaxCount} - record->Count);
}

}  // namespace qel::Vrel::PellanSupport::GameCommon::Model
