/*
 * Plays one guest account against a running server: sign-up and a first login, then an edit of the
 * stored snapshot straight in the database, then a second login whose reply is compared with the
 * planted values and with the database. The edit has to fall between the two logins, since the
 * second one is what the checks look at.
 */
#include <gtest/gtest.h>

#include "database_peek.h"
#include "support/server_process.h"
#include "test_client.h"
#include "userdata/user_context_io.h"
#include "userdata/user_rewarded_ad.h"
#include "userdata/user_subscription.h"

namespace qel::test {
namespace {

namespace Model = Vrel::PellanSupport::GameCommon::Model;

// Days pass on the server's side of an account: the test rewrites the stored account as it
// would stand after a long absence, and the next login hands it out kept up.
TEST(Upkeep, ALoginRestartsOldAdCountsAndConfirmsExpiredSubscriptions) {
    ServerProcess server;
    TestClient client(server.Port());
    ASSERT_TRUE(client.LoadServiceConfig());
    const auto guest = client.SignUp();
    ASSERT_TRUE(guest);
    ASSERT_EQ(client.LoginGuest(*guest).code, 1);

    const auto stored = QueryBlob(server.Database(), "SELECT snapshot FROM accounts");
    auto account = Vrel::UserContextIO::LoadFromBytes(stored);
    const DateTime longAgo(2020, 1, 1);
    account->RewardedAds()->Set(600001, std::make_shared<const Model::UserRewardedAd>(5, longAgo));
    auto expired = std::make_shared<Model::UserSubscription>();
    expired->DeferExpiration = 1;
    expired->ExpiresAt = longAgo;
    account->Subscriptions()->Add(501002, expired);
    // The counterpart to the expired subscription: same flag, but ending in 2999, so clearing the
    // flag on every subscription would fail the test.
    auto running = std::make_shared<Model::UserSubscription>();
    running->DeferExpiration = 1;
    running->ExpiresAt = DateTime(2999, 1, 1);
    account->Subscriptions()->Add(501003, running);
    // The statement has no WHERE clause; it relies on the fresh database holding just the guest
    // signed up above.
    ExecuteWithBlob(server.Database(), "UPDATE accounts SET snapshot = ?",
                    Vrel::UserContextIO::SaveToBytes(account.get()));

    const Login login = client.LoginGuest(*guest);
    ASSERT_EQ(login.code, 1);
    ASSERT_TRUE(login.Complete());
    const auto& ad = login.account->RewardedAds()->At(600001);
    EXPECT_EQ(ad->Count, 0);
    EXPECT_GT(ad->RewardedDay, longAgo);
    EXPECT_EQ(login.account->Subscriptions()->At(501002)->DeferExpiration, 0);
    EXPECT_EQ(login.account->Subscriptions()->At(501003)->DeferExpiration, 1);
    // Compares bytes, so saving the account from the reply must reproduce exactly what the server
    // stored.
    EXPECT_EQ(QueryBlob(server.Database(), "SELECT snapshot FROM accounts"),
              Vrel::UserContextIO::SaveToBytes(login.account.get()))
        << "the kept-up account is stored";
}

}  // namespace
}  // namespace qel::test
