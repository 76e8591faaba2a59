/*
 * Checks the shop rules of UserExtensions: how a bought package is remembered, how long a
 * subscription lasts, what a product costs and which condition stops a purchase. A purchase is
 * kept in two places, a bit in PackageProductState and, when it is limited in time, a record in
 * Subscriptions; the later questions combine the two. Time comes from two settable clocks:
 * subscriptions follow SetServiceNow and promotions follow SetDateLineNow, so a test sets the
 * clock before the call that reads it. Track() starts the recording shown by _tracker, so changes
 * made before it are not counted.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/errors.h"
#include "data/pellan_support/discount_promotion.h"
#include "data/pellan_support/discounted_product.h"
#include "data/pellan_support/fate_level.h"
#include "data/pellan_support/rewarded_ad.h"
#include "userdata/user_extensions.h"
#include "userdata/user_extensions_fixture.h"

namespace qel::Vrel::PellanSupport::GameCommon::Model::testing {
namespace {

using Data::PaymentType;
using Data::ShopProduct;
using Data::ShopProductType;

class UserExtensionsShopTest : public UserExtensionsTest {
  protected:
    // Builds a product in memory instead of loading a table row, so a test can combine type, goods
    // and price freely. The defaults describe something on sale for 100 gems; fields not set here
    // keep the defaults of ShopProduct.
    static ShopProduct Product(int32_t id, ShopProductType type, std::vector<Goods> goods,
                               PaymentType payment = PaymentType::Gem, int32_t price = 100, bool onSale = true) {
        ShopProduct product;
        product.Id = id;
        product.Type = type;
        product.PaymentType = payment;
        product.Price = price;
        product.OnSale = onSale;
        product.Goods = std::move(goods);
        return product;
    }

    // Answers null both for a missing entry and for an entry that holds a null record. The
    // dictionary owns the record, and marking or confirming can replace it, so look it up again
    // after such a call instead of keeping the pointer.
    const UserSubscription* Subscription(int32_t id) {
        const auto* stored = Uc().Subscriptions()->Find(id);
        return stored ? stored->get() : nullptr;
    }
};

// The id's distance from 500000, less one, is split by 64 into group and bit. 500003 gives 2, so
// group 0, bit 2; 500065 gives 64, so group 1, bit 0; 509999 gives 9998 = 156 * 64 + 14, so group
// 156, bit 14. 500064 and 500128 hit the top bit of a group, where being off by one would land in
// the next group.
TEST_F(UserExtensionsShopTest, APackageIsOneBitOfAFlagGroup) {
    struct Case {
        int32_t productId;
        uint8_t group;
        uint64_t mask;
    };
    for (const Case c : {Case{500003, 0, 1u << 2}, Case{500065, 1, 1}, Case{500064, 0, uint64_t{1} << 63},
                         Case{500128, 1, uint64_t{1} << 63}, Case{509999, 156, uint64_t{1} << 14}}) {
        SCOPED_TRACE(c.productId);
        // Starting each case from an empty state lets the count of 1 below prove that a mark
        // writes to a single group.
        Uc().PackageProductState()->Clear();
        EXPECT_FALSE(UserExtensions::IsPurchasedPackageProduct(Uc(), c.productId));
        UserExtensions::MarkPackageProductPurchased(Uc(), c.productId, 0);
        EXPECT_EQ(Uc().PackageProductState()->Count(), 1);
        EXPECT_EQ(Uc().PackageProductState()->At(c.group), c.mask);
        EXPECT_TRUE(UserExtensions::IsPurchasedPackageProduct(Uc(), c.productId));
        // Marked with 0 hours, so there is no subscription record and the set bit alone makes the
        // package valid.
        EXPECT_TRUE(UserExtensions::IsPurchasedAndValidPackageProduct(Uc(), c.productId));
        EXPECT_FALSE(UserExtensions::IsPurchasedPackageProduct(Uc(), c.productId + 1));
    }

    // A data part of 0 or less is never a package.
    Uc().PackageProductState()->Clear();
    // With all 64 bits of group 0 set, a wrongly computed bit for these ids would read as bought,
    // so the refusal has to come from the id itself.
    Uc().PackageProductState()->Add(0, ~uint64_t{0});
    Track();
    for (const int32_t id : {500000, 0, -500003}) {
        SCOPED_TRACE(id);
        // For a real package, 24 hours would write a subscription too, so the unchanged tracker
        // below covers both stores.
        UserExtensions::MarkPackageProductPurchased(Uc(), id, 24);
        EXPECT_FALSE(UserExtensions::IsPurchasedPackageProduct(Uc(), id));
    }
    EXPECT_FALSE(_tracker->HasChange());
}

TEST_F(UserExtensionsShopTest, MarkingASetBitStoresNothingButRenewsTheSubscription) {
    SetServiceNow(DateTime(2024, 5, 1, 10, 0, 0));
    UserExtensions::MarkPackageProductPurchased(Uc(), 500003, 24);
    Track();
    // The second purchase at 20:00 on 1 May runs to 20:00 on 2 May. Adding 24 hours to the first
    // expiry, 10:00 on 2 May, would have given 10:00 on 3 May.
    SetServiceNow(DateTime(2024, 5, 1, 20, 0, 0));
    UserExtensions::MarkPackageProductPurchased(Uc(), 500003, 24);
    EXPECT_FALSE(_tracker->PackageProductStateTracker->HasChange());
    // In the text from Ops, "=" marks a replaced entry and "+" an added one, followed by the key.
    EXPECT_EQ(Ops(*_tracker->SubscriptionsTracker), "=500003");
    // Restarted from now, not added to the old expiry.
    EXPECT_EQ(Subscription(500003)->ExpiresAt, DateTime(2024, 5, 2, 20, 0, 0));
}

TEST_F(UserExtensionsShopTest, ASubscriptionExpiresToTheSecondAndStaysAcceptableUntilConfirmed) {
    // The 700 milliseconds are dropped: 10:00:00.700 plus 24 hours is stored as 10:00:00 on the
    // next day. The check below compares ticks, so a leftover fraction would show.
    SetServiceNow(DateTime(2024, 5, 1, 10, 0, 0, 700));
    UserExtensions::MarkPackageProductPurchased(Uc(), 500003, 24);
    UserExtensions::MarkPackageProductPurchased(Uc(), 500004, 48);
    // The package bit of 500005 is left unset on purpose of the last check:
    // IsPermanentOrValidSubscriptionProduct looks at the subscription side alone, while
    // IsPurchasedAndValidPackageProduct asks for the bit as well.
    Uc().Subscriptions()->Add(500005, nullptr);
    ASSERT_NE(Subscription(500003), nullptr);
    EXPECT_EQ(Subscription(500003)->ExpiresAt.Ticks(), DateTime(2024, 5, 2, 10, 0, 0).Ticks());
    EXPECT_EQ(Subscription(500003)->DeferExpiration, 1);

    struct Step {
        DateTime serviceNow;
        bool confirm, valid, acceptable;
    };
    // The steps share one account, so their order matters. Confirming one second before the expiry
    // changes nothing, since the third step is still acceptable. At exactly 10:00:00 validity
    // ends, so the expiry is an exclusive end; confirming then clears the deferral and ends
    // acceptance as well. In the last step the deferral is still cleared, but being valid is
    // enough to be acceptable.
    const Step steps[] = {
        {DateTime(2024, 5, 2, 9, 59, 59), false, true, true}, {DateTime(2024, 5, 2, 9, 59, 59), true, true, true},
        {DateTime(2024, 5, 2, 10, 0, 0), false, false, true}, {DateTime(2024, 5, 2, 10, 0, 0), true, false, false},
        {DateTime(2024, 5, 2, 9, 0, 0), false, true, true},  // the clock going back makes it valid again
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << s.serviceNow.ToIsoString() << " confirm " << s.confirm);
        SetServiceNow(s.serviceNow);
        if (s.confirm) UserExtensions::ConfirmExpiredSubscriptions(Uc());
        EXPECT_EQ(UserExtensions::IsPurchasedAndValidPackageProduct(Uc(), 500003), s.valid);
        EXPECT_EQ(UserExtensions::IsPurchasedAndAcceptablePackageProduct(Uc(), 500003), s.acceptable);
        EXPECT_TRUE(UserExtensions::IsPurchasedAndValidPackageProduct(Uc(), 500004));
    }
    // This one runs until 10:00 on 3 May, so neither confirmation reached it.
    EXPECT_EQ(Subscription(500004)->DeferExpiration, 1);
    // A null record counts as no subscription: a permanent package once its bit is set.
    EXPECT_TRUE(UserExtensions::IsPermanentOrValidSubscriptionProduct(Uc(), 500005));
}

// A record changes when its deferral is not 0 and its expiry is not after now. 500001 meets both;
// 500002 has no deferral left; 500003 expires a day later; 500004 expires at this very instant,
// which counts as expired, and its deferral of 2 is treated like a 1.
TEST_F(UserExtensionsShopTest, ConfirmingTouchesOnlyDeferredExpiredSubscriptions) {
    SetServiceNow(DateTime(2024, 5, 1));
    Uc().Subscriptions()->Add(500001, std::make_shared<const UserSubscription>(1, DateTime(2024, 4, 30)));
    Uc().Subscriptions()->Add(500002, std::make_shared<const UserSubscription>(0, DateTime(2024, 4, 30)));
    Uc().Subscriptions()->Add(500003, std::make_shared<const UserSubscription>(1, DateTime(2024, 5, 2)));
    Uc().Subscriptions()->Add(500004, std::make_shared<const UserSubscription>(2, DateTime(2024, 5, 1)));
    // Keeps the old record alive to prove that confirming stores a new one instead of editing it.
    // Whoever holds a record, as here, goes on seeing the old values.
    const auto before = Uc().Subscriptions()->At(500001);
    Track();
    UserExtensions::ConfirmExpiredSubscriptions(Uc());
    EXPECT_EQ(Ops(*_tracker->SubscriptionsTracker), "=500001 =500004");
    EXPECT_EQ(Subscription(500001)->DeferExpiration, 0);
    EXPECT_EQ(Subscription(500001)->ExpiresAt, DateTime(2024, 4, 30));
    EXPECT_EQ(before->DeferExpiration, 1);
}

// Marking with 0 hours removes the record and leaves the bit, which reads as a permanent package.
// The bit says whether it was bought, the record how long it lasts.
TEST_F(UserExtensionsShopTest, APermanentPurchaseDropsTheSubscription) {
    SetServiceNow(DateTime(2024, 5, 1));
    UserExtensions::MarkPackageProductPurchased(Uc(), 500003, 24);
    UserExtensions::MarkPackageProductPurchased(Uc(), 500003, 0);
    EXPECT_EQ(Subscription(500003), nullptr);
    SetServiceNow(DateTime(2090, 1, 1));
    EXPECT_TRUE(UserExtensions::IsPurchasedAndValidPackageProduct(Uc(), 500003));

    Track();
    // With 0 hours and no record there is nothing to remove, and no change may be recorded for it.
    UserExtensions::MarkSubscriptionProductPurchased(Uc(), 500009, 0);
    EXPECT_FALSE(_tracker->HasChange());
}

TEST_F(UserExtensionsShopTest, AnExpiryOutOfRangeFailsBeforeTheBitIsSet) {
    SetServiceNow(DateTime(2024, 5, 1));
    Track();
    // Hours whose ticks overflow 64 bits, and hours that only pass the last instant.
    for (const int32_t duration : {std::numeric_limits<int32_t>::max(), 80'000'000}) {
        SCOPED_TRACE(duration);
        EXPECT_THROW(UserExtensions::MarkPackageProductPurchased(Uc(), 500003, duration), ArgumentOutOfRangeError);
        EXPECT_THROW(UserExtensions::MarkSubscriptionProductPurchased(Uc(), 500003, duration), ArgumentOutOfRangeError);
    }
    // The expiry has to be worked out before anything is written. In the other order a failure
    // would leave the bit set without a record, and that combination reads as a permanent package.
    EXPECT_FALSE(_tracker->HasChange());
    EXPECT_FALSE(UserExtensions::IsPurchasedPackageProduct(Uc(), 500003));
}

// Loads two promotions for product 500010, whose regular price is 100. One sells at 70 on fixed
// dates; the other, with IsRegisterTimeBase, sells at 50 for a span counted from the registration.
// The three prices differ, so the price tells which rule was used.
class UserExtensionsPriceTest : public UserExtensionsShopTest {
  protected:
    void SetUp() override {
        UserExtensionsShopTest::SetUp();
        _tables.Load<Data::DiscountPromotion>(R"([
            {"Id": 510001, "Name": "Sale", "Begin": "2024-05-01T00:00:00", "End": "2024-05-08T00:00:00",
             "Products": {"1": {"ProductId": 500010, "Price": 70}}},
            {"Id": 510002, "Name": "Welcome", "IsRegisterTimeBase": true, "Begin": "2020-01-01T00:00:00",
             "End": "2020-01-08T00:00:00", "Products": {"1": {"ProductId": 500010, "Price": 50}}}])");
        Data::DiscountedProduct::Load(DateTime(2024, 4, 1));
    }

    // Moves the date line clock, and later calls in the same test see the new time. When the
    // promotion does not apply, the result carries the reason together with the regular price.
    UserExtensions::ShopPrice PriceAt(DateTime dateLine, int32_t discount, int32_t productId = 500010) {
        SetDateLineNow(dateLine);
        return UserExtensions::GetShopProductPrice(Uc(), Product(productId, ShopProductType::Gem, {}), discount);
    }
};

TEST_F(UserExtensionsPriceTest, APromotionAppliesFromItsBeginToJustBeforeItsEnd) {
    // Registered long ago: the welcome offer is over.
    User().SetRegisterTime(DateTime(2021, 1, 1, 0, 0, 0, DateTimeKind::Utc));
    struct Case {
        DateTime dateLine;
        ResultCode result;
        int32_t price;
    };
    // Begin is included and End is not: one tick before 8 May still sells at 70, and 8 May itself
    // is expired.
    const Case cases[] = {
        {DateTime(2024, 4, 30, 23, 59, 59), ResultCode::DiscountPromotionNotBegin, 100},
        {DateTime(2024, 5, 1), ResultCode::Ok, 70},
        {DateTime(2024, 5, 8).AddTicks(-1), ResultCode::Ok, 70},
        {DateTime(2024, 5, 8), ResultCode::DiscountPromotionExpired, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dateLine.ToIsoString());
        const auto price = PriceAt(c.dateLine, 510001);
        EXPECT_EQ(price.Result, c.result);
        EXPECT_EQ(price.Price, c.price);
        // Discount id 0 asks for no promotion, so the regular price comes back as Ok on each of
        // these dates.
        const auto regular = PriceAt(c.dateLine, 0);
        EXPECT_EQ(regular.Result, ResultCode::Ok);
        EXPECT_EQ(regular.Price, 100);
    }
    // The promotion is running but has no entry for 500011, which gets its own result, apart from
    // that of an unknown promotion.
    const auto noSchedule = PriceAt(DateTime(2024, 5, 2), 510001, 500011);
    EXPECT_EQ(noSchedule.Result, ResultCode::DiscountPromotionProductNotExist);
    EXPECT_EQ(noSchedule.Price, 100);
    // LoadPersonalTable is not called in this test, and 510002 is answered as not existing. The
    // next test makes that call and finds the same offer, or reports it as expired once its days
    // are over.
    const auto noPromotion = PriceAt(DateTime(2024, 5, 2), 510002);
    EXPECT_EQ(noPromotion.Result, ResultCode::DiscountPromotionNotExist);
    EXPECT_EQ(noPromotion.Price, 100);
}

TEST_F(UserExtensionsPriceTest, ACommonPromotionCanBeBoughtBesideAPersonalOne) {
    SetDateLineNow(DateTime(2024, 5, 3));
    // Taken from the clock set just above, so that line has to come first: the registration lands
    // one day before 3 May, within the days of the welcome offer.
    const DateTime registered = Clock::UtcNow().AddDays(-1);
    User().SetRegisterTime(registered);
    Data::DiscountedProduct::LoadPersonalTable(Clock::Take(), Clock::Turn(registered));

    const auto common = PriceAt(DateTime(2024, 5, 3), 510001);
    EXPECT_EQ(common.Result, ResultCode::Ok);
    EXPECT_EQ(common.Price, 70);
    const auto personal = PriceAt(DateTime(2024, 5, 3), 510002);
    EXPECT_EQ(personal.Result, ResultCode::Ok);
    EXPECT_EQ(personal.Price, 50);
    // Six days after the registration the welcome offer has one day left; after seven it is over.
    EXPECT_EQ(PriceAt(DateTime(2024, 5, 7), 510002).Result, ResultCode::Ok);
    EXPECT_EQ(PriceAt(DateTime(2024, 5, 10), 510002).Result, ResultCode::DiscountPromotionExpired);
}

TEST_F(UserExtensionsPriceTest, BuyConditionsAreCheckedInOrder) {
    // Makes fate level 1, the account's level, the final one. This is what lets the strict check
    // refuse the exp goods below.
    _tables.Load<Data::FateLevel>(R"([{"Id": 9010101, "IsFinal": true}])");
    User().SetFateLevel(1);
    SetDateLineNow(DateTime(2024, 5, 3));
    Uc().Characters()->Add(1060002, std::make_shared<const UserCharacter>(1));
    UserExtensions::MarkPackageProductPurchased(Uc(), 500030, 0);

    const std::vector<Goods> character = {{GoodsType::Character, 1060001, 1}};
    const std::vector<Goods> owned = {{GoodsType::Character, 1060002, 1}};
    // The first entry fails the strict check alone, and the second is a character already owned.
    // The lenient Ok shows that the second entry is not looked at.
    const std::vector<Goods> exp = {{GoodsType::Value, 1010004, 10}, {GoodsType::Character, 1060002, 1}};
    struct Case {
        const char* name;
        ShopProduct product;
        int32_t gems;
        int32_t discount;
        ResultCode lenient, strict;
    };
    // Several cases break more than one condition, and the reported code shows which check comes
    // first. "price first" has an unknown promotion, no gems and no sale, and reports the
    // promotion; "gems before sale" is one gem short and not on sale, and reports the gems.
    // "bought package" has empty goods too, yet reports the purchase, while 500031, not bought,
    // gets as far as the goods. "discounted price" passes with 70 gems because the gems are
    // compared with the reduced price, not with 100.
    const Case cases[] = {
        {"enough gems", Product(500010, ShopProductType::Character, character), 100, 0, ResultCode::Ok, ResultCode::Ok},
        {"gems before sale", Product(500010, ShopProductType::Character, character, PaymentType::Gem, 100, false), 99,
         0, ResultCode::NotEnoughGem, ResultCode::NotEnoughGem},
        {"not on sale", Product(500010, ShopProductType::Character, character, PaymentType::Gem, 100, false), 100, 0,
         ResultCode::NotOnSale, ResultCode::NotOnSale},
        {"discounted price", Product(500010, ShopProductType::Character, character), 70, 510001, ResultCode::Ok,
         ResultCode::Ok},
        {"price first", Product(500010, ShopProductType::Character, character, PaymentType::Gem, 100, false), 0, 519999,
         ResultCode::DiscountPromotionNotExist, ResultCode::DiscountPromotionNotExist},
        {"cash needs no gems", Product(500010, ShopProductType::Character, character, PaymentType::Cash), 0, 0,
         ResultCode::Ok, ResultCode::Ok},
        {"owned", Product(500010, ShopProductType::Character, owned), 100, 0, ResultCode::GainFailedAlreadyHasGoods,
         ResultCode::GainFailedAlreadyHasGoods},
        {"first goods only, with details", Product(500010, ShopProductType::Gem, exp), 100, 0, ResultCode::Ok,
         ResultCode::GainFailedMaxFateLevel},
        {"bought package", Product(500030, ShopProductType::Package, {}), 100, 0,
         ResultCode::PackageProductAlreadyPurchased, ResultCode::PackageProductAlreadyPurchased},
        {"package without goods", Product(500031, ShopProductType::Package, {}), 100, 0,
         ResultCode::GainFailedInvalidGoods, ResultCode::GainFailedInvalidGoods},
        {"no shop type", Product(500010, ShopProductType::None, character), 100, 0, ResultCode::Fail, ResultCode::Fail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        User().SetGemCash(c.gems);
        // The two checks give the same answer except for the exp goods at the final fate level.
        EXPECT_EQ(UserExtensions::CheckBuyProductCondition(Uc(), c.product, c.discount), c.lenient);
        EXPECT_EQ(UserExtensions::CheckBuyProductConditionWithDetails(Uc(), c.product, c.discount), c.strict);
    }
}

TEST_F(UserExtensionsShopTest, FreePassesMustBeBoughtAndInForce) {
    SetServiceNow(DateTime(2024, 5, 1));
    UserExtensions::MarkPackageProductPurchased(Uc(), 500022, 24);
    UserExtensions::MarkPackageProductPurchased(Uc(), 500023, 0);
    // 500021 is not bought and 500022 runs for 24 hours; 500023, bought for good, is left out of
    // this list.
    const std::vector<int32_t> passes = {500021, 500022};
    EXPECT_EQ(UserExtensions::FindValidRefreshFreePass(Uc(), passes), 500022);
    // Both passes are valid here and the one listed first is returned. The 0 in the next checks
    // means that no listed pass is valid.
    EXPECT_EQ(UserExtensions::FindValidRefreshFreePass(Uc(), std::vector<int32_t>{500023, 500022}), 500023);
    EXPECT_EQ(UserExtensions::FindValidRefreshFreePass(Uc(), std::vector<int32_t>{500021}), 0);
    EXPECT_EQ(UserExtensions::FindValidRefreshFreePass(Uc(), {}), 0);

    // Not bought, even without a subscription entry; bought but not in the list.
    EXPECT_FALSE(UserExtensions::HasAcceptableRefreshFreePass(Uc(), passes, 500021));
    EXPECT_FALSE(UserExtensions::HasAcceptableRefreshFreePass(Uc(), passes, 500023));
    EXPECT_FALSE(UserExtensions::HasAcceptableRefreshFreePass(Uc(), {}, 500022));

    // Past its expiry: no longer valid, still acceptable until confirmed.
    SetServiceNow(DateTime(2024, 5, 3));
    EXPECT_EQ(UserExtensions::FindValidRefreshFreePass(Uc(), passes), 0);
    EXPECT_TRUE(UserExtensions::HasAcceptableRefreshFreePass(Uc(), passes, 500022));
    UserExtensions::ConfirmExpiredSubscriptions(Uc());
    EXPECT_FALSE(UserExtensions::HasAcceptableRefreshFreePass(Uc(), passes, 500022));
}

TEST_F(UserExtensionsShopTest, FreeGemAdsLeftAreTheRowsMaximumLessTheAccountsCount) {
    _tables.Load<Data::RewardedAd>(R"([{"Id": 600001, "MaxCount": 5, "Goods": ["V:1010002:10"]}])");
    // Without an account entry the answer is 0, not the row's maximum of 5. An entry with a count
    // of 0 is what gives 5.
    EXPECT_EQ(UserExtensions::GetFreeGemRemainCount(Uc()), 0);
    // The result is not held at 0: a count of 7 against a maximum of 5 gives -2, so a caller
    // cannot test for 0 alone to learn that none are left.
    for (const auto& [count, remain] : {std::pair{2, 3}, std::pair{7, -2}, std::pair{0, 5}}) {
        SCOPED_TRACE(count);
        Uc().RewardedAds()->Set(600001, std::make_shared<const UserRewardedAd>(count, DateTime()));
        EXPECT_EQ(UserExtensions::GetFreeGemRemainCount(Uc()), remain);
    }
    Uc().RewardedAds()->Set(600001, nullptr);
    EXPECT_EQ(UserExtensions::GetFreeGemRemainCount(Uc()), 0);

    _tables.Load<Data::RewardedAd>(R"([{"Id": 600002, "MaxCount": 5}])");
    Uc().RewardedAds()->Set(600001, std::make_shared<const UserRewardedAd>(1, DateTime()));
    // If row 600001 were still in the table, the answer would be 5 - 1 = 4. The new row 600002 has
    // neither goods nor an account entry.
    EXPECT_EQ(UserExtensions::GetFreeGemRemainCount(Uc()), 0);
}

// Issuing gives the last committed number plus one, or 1 when nothing was committed for that type.
// It stores nothing: the one recorded operation is the add made by the commit, so asking twice
// without a commit gives the same number.
TEST_F(UserExtensionsShopTest, TransactionCountsArePerPaymentType) {
    EXPECT_EQ(UserExtensions::IssueTransactionCount(Uc(), PaymentType::Gem), 1u);
    Track();
    EXPECT_EQ(UserExtensions::CommitTransactionCount(Uc(), PaymentType::Gem, 7), ResultCode::Ok);
    EXPECT_EQ(UserExtensions::IssueTransactionCount(Uc(), PaymentType::Gem), 8u);
    EXPECT_EQ(UserExtensions::IssueTransactionCount(Uc(), PaymentType::Cash), 1u);
    EXPECT_EQ(Ops(*_tracker->PaymentTypeTransactionCountTracker), "+2");

    // A failing store is reported, not raised.
    Uc().SetPaymentTypeTransactionCount(nullptr);
    EXPECT_EQ(UserExtensions::CommitTransactionCount(Uc(), PaymentType::Gem, 8), ResultCode::ExceptionOccured);
}

}  // namespace
}  // namespace qel::Vrel::PellanSupport::GameCommon::Model::testing
