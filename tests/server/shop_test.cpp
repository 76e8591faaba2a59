/*
 * Checks the shop rules end to end: gem refreshes, ad rewards and gem purchases against the sample
 * rules. Request builders fill in hashes from the fixture's account, Send returns the reply code,
 * and the gem counts show that the account follows accepted changes. State carries from step to
 * step within a test, so the order of the sends and the running balance belong together. Tests
 * that touch gems or goods end with ExpectMirrorsServer, which compares the account with the
 * server's side.
 */
#include <gtest/gtest.h>

#include "account_fixture.h"
#include "protocol/message/pq_buy_shop_product.h"
#include "protocol/message/pq_enter_shop.h"
#include "protocol/message/pq_prepare_watching_ad.h"
#include "protocol/message/pq_receive_ad_reward.h"
#include "protocol/message/pq_refresh_reward.h"
#include "protocol/message/pq_refresh_reward_with_ad.h"
#include "protocol/message/pr_buy_shop_product.h"
#include "protocol/message/pr_receive_ad_reward.h"
#include "userdata/user_data_extensions.h"

namespace qel::test {
namespace {

namespace Model = Vrel::PellanSupport::GameCommon::Model;
namespace Data = Vrel::PellanSupport::GameCommon::Data;

int64_t Gems(const Account& account) {
    return Model::UserDataExtensions::GetGem(*account.User());
}

class ShopTest : public AccountFixture {
  protected:
    using AccountFixture::AccountFixture;

    // The hash is taken when the request is built. A request has to be built after the previous
    // one was applied, or it carries an outdated hash.
    std::shared_ptr<Message::PqRefreshReward> Refresh(int32_t act, int32_t price, int32_t freePass = 0) {
        auto request = std::make_shared<Message::PqRefreshReward>();
        request->Act = act;
        request->Price = price;
        request->FreePass = freePass;
        request->UserHash = HashBytes(Vrel::UserExtensions::ComputeHash(account->User().get()));
        return request;
    }
    // Covers the rewarded ads alone, unlike Refresh, which hashes the user.
    std::shared_ptr<Message::PqReceiveAdReward> AdReward() {
        auto request = std::make_shared<Message::PqReceiveAdReward>();
        request->Hash = HashBytes(Vrel::UserExtensions::ComputeHash(account->RewardedAds().get()));
        return request;
    }
    // No hash here: the transaction count is what guards a purchase against being repeated.
    std::shared_ptr<Message::PqBuyShopProduct> Buy(int32_t product, uint64_t count, int32_t promotion = 0) {
        auto request = std::make_shared<Message::PqBuyShopProduct>();
        request->ProductId = product;
        request->TransactionCount = count;
        request->DiscountPromotion = promotion;
        return request;
    }
};

TEST_F(ShopTest, EnteringTheShopChecksTheWholeAccountsHash) {
    auto enter = std::make_shared<Message::PqEnterShop>();
    enter->UcHash = HashBytes(Vrel::UserExtensions::ComputeHash(account.get()));
    EXPECT_EQ(Send(enter), kOk);
    // One flipped bit is enough to make the hash wrong while its length stays right.
    enter->UcHash->front() ^= 1;
    EXPECT_EQ(Send(enter), -70001);
}

TEST_F(ShopTest, AGemRefreshPaysTheActsPriceOnceForItsHash) {
    // The sample rules: refresh prices 10, 20, 30 for acts 1, 2 and 3 on.
    ASSERT_EQ(Gems(*account), 100);
    EXPECT_EQ(Send(Refresh(1, 10)), kOk);
    EXPECT_EQ(Gems(*account), 90);
    EXPECT_EQ(Send(Refresh(5, 30)), kOk) << "acts past the list pay the last price";
    EXPECT_EQ(Gems(*account), 60);

    auto stale = Refresh(2, 20);
    EXPECT_EQ(Send(stale), kOk);
    // The first send changed the user's gems and so the hash; the second is refused instead of
    // charging another 20.
    EXPECT_EQ(Send(stale), -70001) << "a retry after the refresh went through carries the old hash";
    EXPECT_EQ(Gems(*account), 40);

    // Act 2 costs 20, so an offer of 10 is refused even though the hash is current.
    EXPECT_EQ(Send(Refresh(2, 10)), -10003) << "not the act's price";
    EXPECT_EQ(Send(Refresh(0, 10)), -10003) << "no act";
    EXPECT_EQ(Send(Refresh(3, 30)), kOk);
    EXPECT_EQ(Send(Refresh(3, 30)), -20103) << "10 gems left";
    EXPECT_EQ(Send(Refresh(1, 0, /*freePass=*/501002)), -20701) << "a pass the account does not hold";
    // The four refusals since the balance of 40 cost nothing; only the refresh of act 3 took its
    // 30.
    EXPECT_EQ(Gems(*account), 10);
    ExpectMirrorsServer();
}

TEST_F(ShopTest, AdRefreshesStartAtActFour) {
    auto ad = std::make_shared<Message::PqRefreshRewardWithAd>();
    ad->Act = 3;
    EXPECT_EQ(Send(ad), -20421);
    ad->Act = 4;
    EXPECT_EQ(Send(ad), kOk);
    EXPECT_FALSE(Changed());
}

TEST_F(ShopTest, FreeGemAdsPayOncePerAnnouncedWatchUpToTheDailyLimit) {
    EXPECT_EQ(Send(AdReward()), -20421) << "no watch was announced";
    // The sample's free-gem ad: 10 free gems, 5 a day.
    for (int watch = 1; watch <= 5; ++watch) {
        SCOPED_TRACE(watch);
        ASSERT_EQ(Send(std::make_shared<Message::PqPrepareWatchingAd>()), kOk);
        // Each reward uses up one announcement, so the pair has to be repeated for every watch.
        ASSERT_EQ(Send(AdReward()), kOk);
        const auto reward = std::dynamic_pointer_cast<Message::PrReceiveAdReward>(last->Message);
        ASSERT_TRUE(reward && reward->Goods);
        ASSERT_EQ(reward->Goods->size(), 1u);
        EXPECT_EQ(reward->Goods->front().Type, Data::GoodsType::Value);
        EXPECT_EQ(reward->Goods->front().Value, 1010002);
        EXPECT_EQ(reward->Goods->front().ValueExtra, 10);
        // The count in the client's copy follows the server's, which also keeps the hash of the
        // next AdReward valid.
        EXPECT_EQ(account->RewardedAds()->At(600001)->Count, watch);
    }
    // The 100 gems from the start plus five rewards of 10.
    EXPECT_EQ(account->User()->GemEvent(), 150);
    EXPECT_EQ(Send(std::make_shared<Message::PqPrepareWatchingAd>()), -20422);
    // The sixth announcement was refused, so there is no watch left to claim.
    EXPECT_EQ(Send(AdReward()), -20421);

    auto stale = AdReward();
    stale->Hash->back() ^= 1;
    // No watch is open here either, yet the code is the integrity one: the hash is checked before
    // the watch.
    EXPECT_EQ(Send(stale), -70001);
    ExpectMirrorsServer();
}

class RichShopTest : public ShopTest {
  protected:
    // 2000 gems are enough for the whole run of purchases below, which spends 150 + 500 + 600 =
    // 1250.
    RichShopTest() : ShopTest(2000) {}
};

TEST_F(RichShopTest, AGemPurchaseSpendsThePriceGrantsTheGoodsAndCountsOnce) {
    // The hunter (502002, 300 gems) is 150 for a week after registering (promotion 510002).
    ASSERT_EQ(Send(Buy(502002, 1, /*promotion=*/510002)), kOk);
    const auto bought = std::dynamic_pointer_cast<Message::PrBuyShopProduct>(last->Message);
    ASSERT_TRUE(bought && bought->Goods);
    ASSERT_EQ(bought->Goods->size(), 1u);
    EXPECT_EQ(bought->Goods->front().Type, Data::GoodsType::Character);
    EXPECT_EQ(bought->Goods->front().Value, 1060002);
    EXPECT_EQ(Gems(*account), 1850);
    EXPECT_TRUE(account->Characters()->ContainsKey(1060002));

    EXPECT_EQ(Send(Buy(502002, 1)), -50003) << "the same transaction again";
    // Count 2 is the right one now, so this refusal is about the goods. It stays unused and serves
    // the next purchases of 502003 as well.
    EXPECT_EQ(Send(Buy(502002, 2)), -20221) << "owned already";
    EXPECT_EQ(Send(Buy(502003, 3)), -10003) << "a count ahead of the account's";
    EXPECT_EQ(Send(Buy(502003, 2, /*promotion=*/510003)), -20432) << "the summer sale is over: no schedule holds it";
    EXPECT_EQ(Send(Buy(502003, 2)), kOk) << "the regular price";
    // 1850 - 500.
    EXPECT_EQ(Gems(*account), 1350);
    EXPECT_EQ(Send(Buy(503202, 3, /*promotion=*/510001)), kOk);
    // 1350 - 600, with count 3 now due.
    EXPECT_EQ(Gems(*account), 750);
    EXPECT_TRUE(account->Scenarios()->ContainsKey(1080002));
    ExpectMirrorsServer();
}

TEST_F(ShopTest, GemPurchasesRefuseWhatTheRulesRefuse) {
    // The three purchases share count 1 because none goes through. Each is refused for its own
    // reason and not for its count.
    EXPECT_EQ(Send(Buy(502003, 1)), -20103) << "500 gems with 100";
    EXPECT_EQ(Send(Buy(500001, 1)), -20405) << "sold for money";
    EXPECT_EQ(Send(Buy(599999, 1)), -50007) << "no such product";
    EXPECT_FALSE(Changed());
    ExpectMirrorsServer();
}

}  // namespace
}  // namespace qel::test
