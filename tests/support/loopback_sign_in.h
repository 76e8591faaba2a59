#pragma once

// The client's road into the loopback server for tests against the real server: pointed at the
// server's port, the end point's service configuration loaded, an HTTP connection behind the
// communicator, the communicator made G's request channel, a guest signed up; then guest logins and
// other requests sent on that channel. The fixture owns every part and its own way of stepping frames
// while it waits.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/g.h"
#include "platform/config.h"
#include "platform/http/http_client.h"
#include "platform/task/task_owner.h"
#include "protocol/communicator.h"
#include "protocol/http_connection.h"
#include "protocol/message/pq_login.h"
#include "protocol/server_end_point_data.h"
#include "protocol/sign_up_result.h"

namespace qel::test {

// Steps frames until `done` holds; the fixture's own pace (it throws when nothing happens).
using PumpUntil = std::function<void(const std::function<bool()>& done)>;

// The fixture's client parts; the end point and the connection are made here.
struct LoopbackClient {
    platform::Config& config;
    platform::HttpClient& http;
    // Runs the connection's tasks.
    platform::TaskOwner& owner;
    std::shared_ptr<ServerEndPointData>& endPoint;
    std::shared_ptr<HttpConnection>& connection;
    Communicator& communicator;
};

// Connects the client to the server on `port` and signs a guest up: the guest's token; none, with the
// failure recorded, when a step fails.
inline std::optional<std::string> ConnectAndSignUpGuest(const LoopbackClient& client, int port, const PumpUntil& pump) {
    client.config.SetOverride("serverEndPoints.Localhost.host", "127.0.0.1");
    client.config.SetOverride("serverEndPoints.Localhost.port", std::to_string(port));
    client.endPoint = std::make_shared<ServerEndPointData>(/*allowElevation=*/false, "Localhost", 10, client.config);
    std::optional<bool> loaded;
    auto loading =
        client.endPoint->ProcessLoadServiceConfig([&](bool ok, std::optional<std::string>) { loaded = ok; }, client.http);
    pump([&] { return loading.IsDone(); });
    if (!loaded.value_or(false)) {
        ADD_FAILURE() << "the service configuration did not load";
        return std::nullopt;
    }
    client.connection = std::make_shared<HttpConnection>(client.endPoint, client.owner, client.http, "Android", "0.1.0");
    client.communicator.SetPacketSender(client.connection);
    G::SetComm(&client.communicator);
    auto signUp = client.communicator.SignUp();
    pump([&] { return signUp.IsDone(); });
    const SignUpResult result = std::move(signUp).Result();
    if (!result.Succeeded() || !result.Token()) {
        ADD_FAILURE() << "the guest sign-up failed";
        return std::nullopt;
    }
    return *result.Token();
}

// Sends the request on G's channel and waits for its end: the reply's code, 0 without a reply.
inline int32_t SendOnChannel(Pellan::Core::Message::MessagePtr message, const PumpUntil& pump) {
    auto call = std::make_shared<Communicator::Call>(std::move(message), std::nullopt, 10);
    auto sending = G::ChannelSend(call);
    pump([&] { return sending.IsDone(); });
    return call->Reply() ? call->Reply()->Code : 0;
}

// A login of the guest as at a new start: the reply's code (1 when it succeeded).
inline int32_t LoginAsGuest(const std::string& token, const PumpUntil& pump) {
    namespace gcm = Vrel::PellanSupport::GameCommon::Message;
    auto login = std::make_shared<gcm::PqLogin>();
    login->AuthType = gcm::AuthType::Guest;
    login->AuthToken = token;
    login->LinkedGuestAuthToken = token;
    return SendOnChannel(std::move(login), pump);
}

}  // namespace qel::test
