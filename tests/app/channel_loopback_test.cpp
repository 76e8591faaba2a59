// The request channel against the real loopback server: the client's own end point, HTTP
// connection and communicator behind G::ChannelSend.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/application_component.h"
#include "app/g.h"
#include "app/game_component.h"
#include "app_fixture.h"
#include "platform/config.h"
#include "platform/http/http_client.h"
#include "platform/task/task_owner.h"
#include "platform/ui/node.h"
#include "protocol/communicator.h"
#include "protocol/http_connection.h"
#include "protocol/message/pc_user_context_overwrite.h"
#include "protocol/message/pq_enter_shop.h"
#include "protocol/message/pq_login.h"
#include "protocol/message/pr_login.h"
#include "protocol/sign_up_result.h"
#include "protocol/server_end_point_data.h"
#include "support/login_keeping_game.h"
#include "support/server_process.h"
#include "userdata/vrel_user_extensions.h"

namespace qel {
namespace {

namespace gcm = Vrel::PellanSupport::GameCommon::Message;
using Pellan::Core::Message::MessagePtr;

constexpr int32_t kOk = 1;
constexpr int32_t kSessionNotFound = -104;
// The channel puts this code on a call it refuses, so it arrives without a round trip to the
// server.
constexpr int32_t kQueueFull = -109;

// Members are declared in the order they depend on each other, with the server first. Destruction
// runs backwards, so the server process outlives the HTTP client, the connection and the
// communicator that talk to it.
class ChannelLoopbackTest : public testing::AppTest {
  protected:
    // The port is known once the server member exists, so the Localhost entry of the server's own
    // config file is overridden here, before the end point is built from that config.
    ChannelLoopbackTest() : http(ui.Loop()), config(platform::Config::LoadFile(test::ServerProcess::ConfigFile())) {
        config.SetOverride("serverEndPoints.Localhost.host", "127.0.0.1");
        config.SetOverride("serverEndPoints.Localhost.port", std::to_string(server.Port()));
        endPoint = std::make_shared<ServerEndPointData>(/*allowElevation=*/false, "Localhost", 10, config);
        platform::ui::Node& root = platform::ui::Node::Create("Globals");
        app = &root.AddComponent<ApplicationComponent>();
        game = &root.AddComponent<test::LoginKeepingGame>();
        G::SetApplicationComponent(app);
        G::SetGameComponent(game);
    }
    ~ChannelLoopbackTest() override {
        // Tasks stop first, while the connection and HTTP client they may be using still exist.
        // The pointers in G are cleared next, before the members they refer to are destroyed.
        owner.StopAllTasks();
        G::Clear();
        connection.reset();
    }

    // Alternates between waiting briefly for network activity and stepping one frame, because a
    // reply needs both to get through. The predicate is tested first, so a finished task costs no
    // frame. A timeout throws, since ASSERT macros cannot be used in the helpers that return a
    // value.
    template <class Pred>
    void Pump(Pred done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("no answer in 60 s");
            http.WaitForActivity(0.05);
            ui.StepFrames(1);
        }
    }

    void Connect() {
        // Stays empty if the callback is not run, which then counts as a failed load just like an
        // explicit false.
        std::optional<bool> loaded;
        auto task = endPoint->ProcessLoadServiceConfig([&](bool ok, std::optional<std::string>) { loaded = ok; }, http);
        Pump([&] { return task.IsDone(); });
        ASSERT_TRUE(loaded.value_or(false));
        connection = std::make_shared<HttpConnection>(endPoint, owner, http, "Android", "0.1.0");
        communicator.SetPacketSender(connection);
        G::SetComm(&communicator);
    }

    // Goes straight to the communicator and not through G::ChannelSend, so the login is the first
    // request that can give the channel a token.
    std::string SignUp() {
        auto task = communicator.SignUp();
        Pump([&] { return task.IsDone(); });
        if (!task.IsDone()) throw std::runtime_error("sign-up did not finish");
        const SignUpResult result = std::move(task).Result();
        if (!result.Succeeded() || !result.Token()) throw std::runtime_error("sign-up failed");
        return *result.Token();
    }

    std::shared_ptr<gcm::PqEnterShop> EnterShop() {
        auto request = std::make_shared<gcm::PqEnterShop>();
        // Before the login there is no account and the hash stays unset. Afterwards it is computed
        // from the account held at that moment, so a request has to be built after the snapshot it
        // should match.
        if (game->account) {
            const auto hash = Vrel::UserExtensions::ComputeHash(game->account.get());
            request->UcHash = std::vector<uint8_t>(hash.begin(), hash.end());
        }
        return request;
    }

    int32_t Send(MessagePtr message) {
        auto call = std::make_shared<Communicator::Call>(std::move(message), std::nullopt, 10);
        auto task = G::ChannelSend(call);
        Pump([&] { return task.IsDone(); });
        // A call that ended without a reply yields 0, which differs from the codes the test
        // expects: 1, -104 and -109.
        return call->Reply() ? call->Reply()->Code : 0;
    }

    test::ServerProcess server;
    platform::HttpClient http;
    platform::TaskOwner owner;
    platform::Config config;
    std::shared_ptr<ServerEndPointData> endPoint;
    std::shared_ptr<HttpConnection> connection;
    Communicator communicator;
    // The Globals node holds both components; the fixture merely points at them.
    ApplicationComponent* app = nullptr;
    test::LoginKeepingGame* game = nullptr;
};

// The same kind of request is sent before and after the login, so the change from -104 to 1 comes
// from what the login left behind in the game component.
TEST_F(ChannelLoopbackTest, SessionRequestsCarryTheTokenOfTheLoginThatWentThroughTheChannel) {
    Connect();
    const std::string guest = SignUp();
    EXPECT_EQ(Send(EnterShop()), kSessionNotFound) << "before the login the request carries no token";

    auto login = std::make_shared<gcm::PqLogin>();
    login->AuthType = gcm::AuthType::Guest;
    login->AuthToken = guest;
    login->LinkedGuestAuthToken = guest;
    auto loginCall = std::make_shared<Communicator::Call>(login, std::nullopt, 10);
    auto loggingIn = G::ChannelSend(loginCall);
    // While the login is on the wire, nothing else gets in.
    auto other = std::make_shared<Communicator::Call>(EnterShop(), std::nullopt, 10);
    // No frame is stepped between this send and the check, so the refusal has to be complete when
    // ChannelSend returns.
    auto refused = G::ChannelSend(other);
    EXPECT_TRUE(refused.IsDone());
    ASSERT_TRUE(other->Reply());
    EXPECT_EQ(other->Reply()->Code, kQueueFull);
    Pump([&] { return loggingIn.IsDone(); });
    ASSERT_TRUE(loginCall->Reply());
    ASSERT_EQ(loginCall->Reply()->Code, kOk);
    // The token comes from the login reply and the account from the snapshot behind it. Both are
    // in place as soon as the login task is done, with no further frames.
    ASSERT_TRUE(game->LoginToken());
    ASSERT_TRUE(game->account) << "the snapshot after the login reply reached the game component";

    EXPECT_EQ(Send(EnterShop()), kOk);
    EXPECT_FALSE(app->IsChannelBusy());
}

}  // namespace
}  // namespace qel
