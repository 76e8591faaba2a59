/*
 * Checks how the server treats requests made after login: the login token has to be known and
 * unexpired, and the hash sent along has to match the server's state of the account. The fixture
 * signs up a guest, logs in and keeps the account from the login snapshot. Tests then compute
 * hashes from that account, or from a deliberately different one, and compare reply codes.
 */
#include <gtest/gtest.h>

#include "database_peek.h"
#include "protocol/message/pq_apply_play_log_context_change.h"
#include "protocol/message/pq_buy_cash_product.h"
#include "protocol/message/pq_buy_cash_product_finish.h"
#include "protocol/message/pq_buy_cash_product_prepare.h"
#include "protocol/message/pq_buy_shop_product.h"
#include "protocol/message/pq_enter_shop.h"
#include "protocol/message/pq_prepare_watching_ad.h"
#include "protocol/message/pq_receive_ad_reward.h"
#include "protocol/message/pq_refresh_reward.h"
#include "protocol/message/pq_refresh_reward_with_ad.h"
#include "support/server_process.h"
#include "test_client.h"
#include "userdata/vrel_user_extensions.h"

namespace qel::test {
namespace {

constexpr int32_t kOk = 1;
constexpr int32_t kSessionNotFound = -104;
constexpr int32_t kIntegrityFail = -70001;

// The hash is computed from the account passed in, so a test can send a right or a wrong one by
// choosing the account.
std::shared_ptr<Message::PqEnterShop> EnterShop(const Account& account) {
    auto request = std::make_shared<Message::PqEnterShop>();
    const auto hash = Vrel::UserExtensions::ComputeHash(&account);
    request->UcHash = std::vector<uint8_t>(hash.begin(), hash.end());
    return request;
}

class SessionTest : public ::testing::Test {
  protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so tests can use login.account
    // and Token() without checking them again.
    void SetUp() override {
        ASSERT_TRUE(client.LoadServiceConfig());
        const auto guest = client.SignUp();
        ASSERT_TRUE(guest);
        login = client.LoginGuest(*guest);
        ASSERT_EQ(login.code, kOk);
        ASSERT_TRUE(login.Complete());
    }

    const std::string& Token() const { return *login.reply->LoginToken; }

    // The order matters: client is initialized with server.Port(), so server has to be declared
    // first. Destruction runs in reverse, so the client is gone before its server.
    ServerProcess server;
    TestClient client{server.Port()};
    Login login;
};

TEST_F(SessionTest, AcceptsAKnownTokenAndTheMatchingAccountHash) {
    const auto reply = client.SendSession(EnterShop(*login.account), Token());
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Code, kOk);
    EXPECT_FALSE(reply->AdditionalMessages) << "entering the shop changes nothing";
}

TEST_F(SessionTest, RefusesMissingUnknownAndExpiredTokens) {
    auto request = EnterShop(*login.account);
    // This has to be the first send. SendSession writes the token into the request object itself,
    // so after any of the calls below the request would no longer be without one.
    EXPECT_EQ(client.SendCode(request), kSessionNotFound) << "no token";
    EXPECT_EQ(client.SendSessionCode(request, ""), kSessionNotFound);
    EXPECT_EQ(client.SendSessionCode(request, std::string(64, 'f')), kSessionNotFound);
    // The same request succeeds with the real token, which shows that the refusals above were
    // about the token and not the content.
    EXPECT_EQ(client.SendSessionCode(request, Token()), kOk);

    // The expiry is moved in the database instead of waiting for it. The token row still exists,
    // so this differs from the unknown token case.
    Execute(server.Database(), "UPDATE login_tokens SET expires_at = 0");
    EXPECT_EQ(client.SendSessionCode(request, Token()), kSessionNotFound) << "expired";
}

TEST_F(SessionTest, EverySessionRequestNeedsAKnownToken) {
    // The requests are left at their defaults, since only the token check matters here; a new
    // session request type should be added to this list.
    const std::vector<std::shared_ptr<Message::SessionMessageBase>> requests = {
        std::make_shared<Message::PqPrepareWatchingAd>(),
        std::make_shared<Message::PqApplyPlayLogContextChange>(),
        std::make_shared<Message::PqRefreshReward>(),
        std::make_shared<Message::PqRefreshRewardWithAd>(),
        std::make_shared<Message::PqEnterShop>(),
        std::make_shared<Message::PqBuyCashProductPrepare>(),
        std::make_shared<Message::PqBuyCashProductFinish>(),
        std::make_shared<Message::PqBuyShopProduct>(),
        std::make_shared<Message::PqBuyCashProduct>(),
        std::make_shared<Message::PqReceiveAdReward>(),
    };
    for (const auto& request : requests) {
        SCOPED_TRACE(Pellan::Core::Message::GetMessageName(request.get()));
        EXPECT_EQ(client.SendSessionCode(request, std::string(64, '0')), kSessionNotFound);
        // Any other code will do. The empty PqEnterShop, for example, gets past the token check
        // and is then refused for its missing hash, as RefusesAStaleAccountHash shows.
        EXPECT_NE(client.SendSessionCode(request, Token()), kSessionNotFound);
    }
}

TEST_F(SessionTest, RefusesAStaleAccountHash) {
    // A fresh account whose GemEvent is one above the real value stands for a client that has
    // drifted from the server.
    Account changed;
    changed.User()->SetGemEvent(login.account->User()->GemEvent() + 1);
    EXPECT_EQ(client.SendSessionCode(EnterShop(changed), Token()), kIntegrityFail);
    // A request with no hash at all gets the same code as one with a wrong hash.
    auto empty = std::make_shared<Message::PqEnterShop>();
    EXPECT_EQ(client.SendSessionCode(empty, Token()), kIntegrityFail);
}

TEST_F(SessionTest, WithoutDesignTablesTheRulesRequestsAreNotServed) {
    auto refresh = std::make_shared<Message::PqRefreshReward>();
    // Act 1 at price 10 is what the sample rules in the shop tests accept, and the user hash is
    // the right one, so the refusal is not about the request's values.
    refresh->Act = 1;
    refresh->Price = 10;
    const auto hash = Vrel::UserExtensions::ComputeHash(login.account->User().get());
    refresh->UserHash = std::vector<uint8_t>(hash.begin(), hash.end());
    EXPECT_EQ(client.SendSessionCode(refresh, Token()), -10105);
}

}  // namespace
}  // namespace qel::test
