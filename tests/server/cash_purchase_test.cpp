#include <gtest/gtest.h>

#include "account_fixture.h"
#include "platform/services/signed_code.h"
#include "protocol/message/pq_buy_cash_product.h"
#include "protocol/message/pq_buy_cash_product_finish.h"
#include "protocol/message/pq_buy_cash_product_prepare.h"
#include "protocol/message/pq_refresh_reward.h"
#include "protocol/message/pr_buy_cash_product.h"
#include "protocol/message/pr_buy_cash_product_prepare.h"

namespace qel::test {
namespace {

namespace services = platform::services;
using Message::MarketType;

// A receipt of the simulated store, signed with the shared store secret unless told otherwise.
Message::ReceiptInfo Receipt(const std::string& orderId, const std::string& storeProduct, int32_t state = 0,
                             std::optional<std::string> secret = std::nullopt) {
    const auto config = platform::Config::LoadFile(ServerProcess::ConfigFile());
    const std::string key = secret.value_or(*services::SigningSecret(config, services::SignedPurpose::StoreReceipt));
    Message::ReceiptInfo receipt;
    receipt.Market = MarketType::GoogleStore;
    receipt.Price = 1200;
    receipt.ReceiptKey = orderId;
    receipt.ReceiptJson = services::ReceiptPayload({orderId, storeProduct, 1700000000000, state, "token-" + orderId});
    receipt.ReceiptEncrypted = services::Sign(services::SignedPurpose::StoreReceipt, *receipt.ReceiptJson, key);
    receipt.StoreProductId = storeProduct;
    return receipt;
}

std::shared_ptr<Message::PqBuyCashProduct> Redeem(int32_t product, Message::ReceiptInfo receipt) {
    auto request = std::make_shared<Message::PqBuyCashProduct>();
    request->ProductId = product;
    request->ReceiptInfo = std::move(receipt);
    return request;
}

std::shared_ptr<Message::PqBuyCashProductPrepare> Prepare(int32_t product) {
    auto request = std::make_shared<Message::PqBuyCashProductPrepare>();
    request->ProductId = product;
    request->Market = MarketType::GoogleStore;
    request->LanguageCode = "ko";
    request->PlatformId = "";
    return request;
}

std::shared_ptr<Message::PqBuyCashProductFinish> Finish(int32_t product, bool consumed) {
    auto request = std::make_shared<Message::PqBuyCashProductFinish>();
    request->ProductId = product;
    request->Market = MarketType::GoogleStore;
    request->IsSuccess = consumed;
    return request;
}

using CashPurchaseTest = AccountFixture;

TEST_F(CashPurchaseTest, AReceiptIsGrantedExactlyOnce) {
    ASSERT_EQ(Send(Prepare(500001)), kOk);
    ASSERT_TRUE(last);
    EXPECT_TRUE(std::dynamic_pointer_cast<Message::PrBuyCashProductPrepare>(last->Message));

    const auto receipt = Receipt("GPA.0001", "qel.gem.100");
    ASSERT_EQ(Send(Redeem(500001, receipt)), kOk);
    const auto granted = std::dynamic_pointer_cast<Message::PrBuyCashProduct>(last->Message);
    ASSERT_TRUE(granted && granted->Goods);
    EXPECT_EQ(granted->Goods->front().Value, 1010001);
    EXPECT_EQ(granted->Goods->front().ValueExtra, 100);
    EXPECT_EQ(account->User()->GemCash(), 100);
    EXPECT_EQ(Send(Finish(500001, true)), kOk);
    EXPECT_EQ(Send(Finish(500001, true)), -50002) << "nothing left to finish";

    EXPECT_EQ(Send(Redeem(500001, receipt)), -50003) << "a replay is already processed";
    EXPECT_FALSE(Changed());
    EXPECT_EQ(account->User()->GemCash(), 100);
    ExpectMirrorsServer();
}

TEST_F(CashPurchaseTest, AReplayFromAnotherAccountGrantsNothingEither) {
    const auto receipt = Receipt("GPA.0002", "qel.gem.100");
    ASSERT_EQ(Send(Redeem(500001, receipt)), kOk);

    const auto other = client.SignUp();
    ASSERT_TRUE(other);
    const Login thief = client.LoginGuest(*other);
    ASSERT_EQ(thief.code, kOk);
    ASSERT_TRUE(thief.Complete());
    EXPECT_EQ(client.SendSessionCode(Redeem(500001, receipt), *thief.reply->LoginToken), -50003);
    EXPECT_EQ(client.LoginGuest(*other).account->User()->GemCash(), 0);
}

TEST_F(CashPurchaseTest, RefusesReceiptsThatDoNotHold) {
    struct Case {
        std::string name;
        int32_t product;
        Message::ReceiptInfo receipt;
        int32_t code;
    };
    auto otherKey = Receipt("GPA.0010", "qel.gem.100");
    otherKey.ReceiptKey = "GPA.0011";
    auto apple = Receipt("GPA.0012", "qel.gem.100");
    apple.Market = MarketType::AppleStore;
    auto unsigned_ = Receipt("GPA.0013", "qel.gem.100");
    unsigned_.ReceiptEncrypted.reset();
    Message::ReceiptInfo garbage = Receipt("GPA.0014", "qel.gem.100");
    garbage.ReceiptJson = "not json";
    garbage.ReceiptEncrypted =
        services::Sign(services::SignedPurpose::StoreReceipt, "not json",
                       *services::SigningSecret(platform::Config::LoadFile(ServerProcess::ConfigFile()),
                                                services::SignedPurpose::StoreReceipt));
    const std::vector<Case> cases = {
        {"signed with another secret", 500001, Receipt("GPA.0003", "qel.gem.100", 0, "0123456789abcdefXYZ"), -50001},
        {"unsigned", 500001, unsigned_, -50001},
        {"an order id that is not the receipt's key", 500001, otherKey, -50001},
        {"another market", 500001, apple, -50001},
        {"signed data that do not read", 500001, garbage, -50005},
        {"another product's receipt", 500002, Receipt("GPA.0004", "qel.gem.100"), -50007},
        {"a cancelled purchase", 500001, Receipt("GPA.0005", "qel.gem.100", 1), -50006},
        {"a pending purchase", 500001, Receipt("GPA.0006", "qel.gem.100", 2), -50000},
        {"a product paid with gems", 502002, Receipt("GPA.0007", "qel.gem.100"), -20405},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Send(Redeem(c.product, c.receipt)), c.code);
        EXPECT_FALSE(Changed());
    }
    auto none = std::make_shared<Message::PqBuyCashProduct>();
    none->ProductId = 500001;
    EXPECT_EQ(Send(none), -50001) << "no receipt at all";
    EXPECT_EQ(account->User()->GemCash(), 0);
    ExpectMirrorsServer();
}

TEST_F(CashPurchaseTest, APackageIsMarkedAndNotSoldTwiceWhileValid) {
    ASSERT_EQ(Send(Prepare(501001)), kOk);
    ASSERT_EQ(Send(Redeem(501001, Receipt("GPA.0100", "qel.pack.starter"))), kOk);
    EXPECT_EQ(Send(Prepare(501001)), -20409);
    ASSERT_EQ(Send(Redeem(501002, Receipt("GPA.0101", "qel.pack.blessing30"))), kOk);
    ASSERT_TRUE(account->Subscriptions()->ContainsKey(501002)) << "a 30-day package";
    EXPECT_EQ(Send(Prepare(502002)), -20405) << "sold for gems";
    ExpectMirrorsServer();
}

TEST_F(CashPurchaseTest, ABoughtFreePassMakesRewardRefreshesFree) {
    auto refresh = [&] {
        auto request = std::make_shared<Message::PqRefreshReward>();
        request->Act = 2;
        request->FreePass = 501002;
        request->UserHash = HashBytes(Vrel::UserExtensions::ComputeHash(account->User().get()));
        return request;
    };
    EXPECT_EQ(Send(refresh()), -20701);
    ASSERT_EQ(Send(Redeem(501002, Receipt("GPA.0200", "qel.pack.blessing30"))), kOk);
    EXPECT_EQ(Send(refresh()), kOk);
    EXPECT_FALSE(Changed()) << "free";
    auto priced = refresh();
    priced->Price = 20;
    EXPECT_EQ(Send(priced), -10003) << "a free pass with a price";
}

}  // namespace
}  // namespace qel::test
