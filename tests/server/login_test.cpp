#include <gtest/gtest.h>

#include <chrono>

#include "platform/services/signed_code.h"
#include "support/server_process.h"
#include "test_client.h"

namespace qel::test {
namespace {

namespace services = platform::services;
using Message::AuthType;

constexpr int32_t kOk = 1;

std::string SignInCode(const std::string& player, int64_t issuedUnix, const std::string& nonce) {
    const auto config = platform::Config::LoadFile(ServerProcess::ConfigFile());
    const auto secret = services::SigningSecret(config, services::SignedPurpose::GameServicesSignIn);
    return services::MakeSignedCode(services::SignedPurpose::GameServicesSignIn,
                                    services::SignInPayload({player, issuedUnix, nonce}), *secret);
}

int64_t NowUnix() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class LoginTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(client.LoadServiceConfig()); }

    ServerProcess server{ServerProcess::Options().WithSettings(R"({
        "serviceTimeZone": "Asia/Seoul", "utcDateLineOffsetMinutes": 240,
        "newAccount": {"scenarios": [1080001], "characters": [1060001], "gemEvent": 100, "fateLevel": 1}})")};
    TestClient client{server.Port()};
};

TEST_F(LoginTest, NewGuestGetsATokenTheClockAndItsStartingAccount) {
    const auto guest = client.SignUp();
    ASSERT_TRUE(guest);
    const Login login = client.LoginGuest(*guest);
    ASSERT_EQ(login.code, kOk);
    ASSERT_TRUE(login.Complete());
    ASSERT_TRUE(login.reply && login.account);
    EXPECT_EQ(login.reply->WithAuthType, AuthType::Guest);
    EXPECT_EQ(login.reply->GuestAuthToken, *guest);
    ASSERT_TRUE(login.reply->LoginToken);
    EXPECT_EQ(login.reply->LoginToken->size(), 64u);
    EXPECT_NE(*login.reply->LoginToken, *guest);

    const Clock::SyncData& clock = login.reply->ClockSyncData;
    EXPECT_EQ(clock.Scale, 1);
    EXPECT_EQ(clock.ServiceTimeZoneId, "Asia/Seoul");
    EXPECT_EQ(clock.ServiceTimeBaseUtcOffset, TimeSpan(9 * TimeSpan::TicksPerHour));
    EXPECT_EQ(clock.UtcDateLineOffset, TimeSpan(4 * TimeSpan::TicksPerHour));
    const auto now = DateTime::FromUnixMilliseconds(NowUnix() * 1000);
    EXPECT_LT((clock.SystemUtcNow - now).Duration(), TimeSpan(60 * TimeSpan::TicksPerSecond));

    const Account& account = *login.account;
    ASSERT_TRUE(account.User()->Tag());
    EXPECT_EQ(account.User()->Tag()->size(), 8u);
    EXPECT_EQ(account.User()->GemEvent(), 100);
    EXPECT_EQ(account.User()->FateLevel(), 1);
    EXPECT_TRUE(account.Scenarios()->ContainsKey(1080001));
    EXPECT_TRUE(account.Characters()->ContainsKey(1060001));
    ASSERT_TRUE(account.RewardedAds()->ContainsKey(600001));
    EXPECT_EQ(account.RewardedAds()->At(600001)->Count, 0);
}

TEST_F(LoginTest, ReturningGuestGetsTheSameAccountAndANewLoginToken) {
    const auto guest = client.SignUp();
    ASSERT_TRUE(guest);
    const Login first = client.LoginGuest(*guest);
    const Login second = client.LoginGuest(*guest);
    ASSERT_EQ(first.code, kOk);
    ASSERT_TRUE(first.Complete());
    ASSERT_EQ(second.code, kOk);
    ASSERT_TRUE(second.Complete());
    EXPECT_EQ(*first.account->User()->Tag(), *second.account->User()->Tag());
    EXPECT_NE(*first.reply->LoginToken, *second.reply->LoginToken);
}

TEST_F(LoginTest, RefusesUnknownCredentialsAndUnservedAuthTypes) {
    EXPECT_EQ(client.LoginGuest(std::string(64, 'a')).code, -30001);  // SaNoUser
    EXPECT_EQ(client.LoginGuest("").code, -30001);
    EXPECT_EQ(client.LoginWith(AuthType::None, "x", "").code, -10003);        // ParameterFail
    EXPECT_EQ(client.LoginWith(AuthType::GameCenter, "x", "").code, -10105);  // FeatureNotSupported
    EXPECT_EQ(client.LoginWith(AuthType::Bot, "x", "").code, -10105);
}

TEST_F(LoginTest, PlatformSignInTakesOverTheLinkedGuestAccountOnce) {
    const auto guest = client.SignUp();
    ASSERT_TRUE(guest);
    const std::string guestTag = *client.LoginGuest(*guest).account->User()->Tag();

    const Login platform = client.LoginWith(AuthType::PlayGamesSignIn, SignInCode("player-1", NowUnix(), "n1"), *guest);
    ASSERT_EQ(platform.code, kOk);
    ASSERT_TRUE(platform.Complete());
    EXPECT_EQ(platform.reply->WithAuthType, AuthType::PlayGamesSignIn);
    EXPECT_EQ(platform.reply->GuestAuthToken, *guest);
    EXPECT_EQ(*platform.account->User()->Tag(), guestTag);

    // The same player later, from a device with no guest token: the same account.
    const Login again = client.LoginWith(AuthType::PlayGamesSignIn, SignInCode("player-1", NowUnix(), "n2"), "");
    ASSERT_EQ(again.code, kOk);
    ASSERT_TRUE(again.Complete());
    EXPECT_EQ(*again.account->User()->Tag(), guestTag);
    EXPECT_EQ(again.reply->GuestAuthToken, "");

    // Another player cannot take the guest account that player-1 holds.
    const Login other = client.LoginWith(AuthType::PlayGamesSignIn, SignInCode("player-2", NowUnix(), "n3"), *guest);
    ASSERT_EQ(other.code, kOk);
    ASSERT_TRUE(other.Complete());
    EXPECT_NE(*other.account->User()->Tag(), guestTag);
}

TEST_F(LoginTest, RefusesSignInCodesThatAreForgedExpiredOrUsed) {
    const std::string code = SignInCode("player-9", NowUnix(), "once");
    ASSERT_EQ(client.LoginWith(AuthType::PlayGamesSignIn, code, "").code, kOk);
    EXPECT_EQ(client.LoginWith(AuthType::PlayGamesSignIn, code, "").code, -30000) << "a code counts once";

    const std::string forged =
        services::MakeSignedCode(services::SignedPurpose::GameServicesSignIn,
                                 services::SignInPayload({"player-9", NowUnix(), "forged"}), "not the shared secret!");
    EXPECT_EQ(client.LoginWith(AuthType::PlayGamesSignIn, forged, "").code, -30000);
    EXPECT_EQ(client.LoginWith(AuthType::PlayGamesSignIn, SignInCode("player-9", NowUnix() - 3600, "old"), "").code,
              -30000);
    EXPECT_EQ(client.LoginWith(AuthType::PlayGamesSignIn, SignInCode("player-9", NowUnix() + 3600, "future"), "").code,
              -30000);
    EXPECT_EQ(client.LoginWith(AuthType::PlayGamesSignIn, "garbage", "").code, -30000);
}

}  // namespace
}  // namespace qel::test
