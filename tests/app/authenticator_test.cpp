// Sign-in without a network: the guest token's storage and the roads of the sign-in, over a
// communicator that answers sign-ups itself.
#include "protocol/login/authenticator.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app_fixture.h"
#include "platform/config.h"
#include "platform/device/device.h"
#include "platform/services/game_services.h"
#include "platform/settings/stored_settings.h"
#include "protocol/message/pr_login.h"

namespace qel {
namespace {

namespace gcm = Vrel::PellanSupport::GameCommon::Message;
using Mode = platform::services::GameServices::SignInMode;

// Numbers its tokens, so a token shows which sign-up it came from: the first gives
// "guest-token-1". The name can be changed during a test, which moves the authenticator to another
// end point without a new communicator.
class SigningUpCommunicator final : public ICommunicator {
  public:
    std::string name = "Localhost";
    int signUps = 0;
    const std::string& EndPointName() const override { return name; }
    void SetPacketSender(std::shared_ptr<IPacketSender>) override {}
    platform::Task<SignUpResult> SignUp() override {
        ++signUps;
        co_return SignUpResult::Success("guest-token-" + std::to_string(signUps));
    }
    platform::Task<void> SendRequest(ICall&) override { co_return; }
};

class AuthenticatorTest : public testing::AppTest {
  protected:
    // The device keeps its id file in the scratch data folder, and the scope makes it the current
    // device for as long as the fixture lives.
    AuthenticatorTest() : device(config, scratch.path / "data"), deviceScope(device) {
        platform::services::GameServices::Options options;
        // The platform's own sign-in is set to fail, which leaves the guest road for these tests.
        options.signIn = Mode::Failure;
        options.achievementsFile = scratch.path / "data" / "achievements.json";
        services = std::make_unique<platform::services::GameServices>(options, &ui.Loop());
    }

    // The callback writes into a local variable, so the task has to finish before this returns. If
    // the callback doesn't run, the caller gets a default result instead of a crash.
    Authenticator::AuthResult SignIn(Authenticator& authenticator) {
        std::optional<Authenticator::AuthResult> result;
        auto task = authenticator.ProcessAuthenticate([&](const Authenticator::AuthResult& r) { result = r; }, {});
        EXPECT_TRUE(ui.StepUntil([&] { return task.IsDone(); }));
        return result.value_or(Authenticator::AuthResult{});
    }

    platform::Config config;
    platform::Device device;
    platform::Device::Scope deviceScope;
    std::unique_ptr<platform::services::GameServices> services;
    SigningUpCommunicator comm;
};

TEST_F(AuthenticatorTest, AGuestSignsUpOnceAndKeepsItsTokenEncryptedPerEndPoint) {
    Authenticator authenticator(comm, services.get());
    const auto first = SignIn(authenticator);
    ASSERT_TRUE(first.success);
    EXPECT_EQ(first.authType, gcm::AuthType::Guest);
    EXPECT_EQ(first.token, "guest-token-1");
    EXPECT_EQ(first.linkedGuestToken, first.token) << "a guest sends its token in both fields";
    // The end point's name is part of the key, which is how each end point keeps a token of its
    // own.
    const std::string stored = platform::StoredSettings::Current().GetString("Qel:Localhost:GuestAuthToken");
    EXPECT_FALSE(stored.empty());
    EXPECT_EQ(stored.find("guest-token"), std::string::npos) << "stored as cipher text";

    const auto second = SignIn(authenticator);
    EXPECT_EQ(second.token, "guest-token-1");
    EXPECT_EQ(comm.signUps, 1) << "the stored token is used";

    comm.name = "Qa";
    EXPECT_EQ(Authenticator(comm, services.get()).GuestAuthToken(), "") << "another end point keeps its own";
}

TEST_F(AuthenticatorTest, TheLoginReplysGuestTokenReplacesTheStoredOneEvenWhenEmpty) {
    Authenticator authenticator(comm, services.get());
    authenticator.SetGuestAuthToken("old");
    // The three replies run one after the other on the same store: "old" becomes "new", then
    // empty, and a reply without a token leaves it empty as well.
    for (const std::optional<std::string>& token : {std::optional<std::string>("new"), std::optional<std::string>(""),
                                                    std::optional<std::string>()}) {
        auto reply = std::make_shared<gcm::PrLogin>();
        reply->GuestAuthToken = token;
        int completed = 0;
        // False means the message isn't used up, so other handlers still get it, yet the
        // completion callback must have run exactly once.
        EXPECT_FALSE(authenticator.HandleMessage(reply, [&completed] { ++completed; })) << "the game handles it too";
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(authenticator.GuestAuthToken(), token.value_or(""));
    }
    // With the token emptied, the next guest sign-in signs up again.
    SignIn(authenticator);
    EXPECT_EQ(comm.signUps, 1);
}

TEST_F(AuthenticatorTest, ATokenStoredOnAnotherDeviceDoesNotRead) {
    Authenticator(comm, services.get()).SetGuestAuthToken("mine");
    // Without its id file, a device built on the same folder takes a new id. The settings aren't
    // touched, so the cipher text is still there; it just can't be read under the other id, and
    // the result is an empty token rather than an error.
    std::filesystem::remove(scratch.path / "data" / std::string(platform::Device::IdFileName));
    platform::Device other(config, scratch.path / "data");
    platform::Device::Scope otherScope(other);
    EXPECT_EQ(Authenticator(comm, services.get()).GuestAuthToken(), "");
}

}  // namespace
}  // namespace qel
