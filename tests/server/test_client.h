#pragma once

// The client's own protocol code talking to a running server: the "Localhost" end point aimed at
// the server's port, its HTTP connection and the communicator, driven frame by frame while the
// HTTP client waits for the network.
//
//   TestClient client(server.Port());
//   ASSERT_TRUE(client.LoadServiceConfig());
//   auto token = client.SignUp();
//   auto login = client.LoginGuest(*token);
//   auto reply = client.Send(enterShop);  // none: no packet came back (the channel's -108)

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/config.h"
#include "platform/http/http_client.h"
#include "platform/task/frame_loop.h"
#include "platform/task/task_owner.h"
#include "protocol/communicator.h"
#include "protocol/http_connection.h"
#include "protocol/message/pr_login.h"
#include "protocol/message/session_message_base.h"
#include "protocol/reply.h"
#include "protocol/server_end_point_data.h"
#include "userdata/trackable_user_context.h"

namespace qel::test {

namespace Message = Vrel::PellanSupport::GameCommon::Message;
using Account = Vrel::PellanSupport::GameCommon::Model::TrackableUserContext;

struct Login {
    int32_t code = 0;
    std::shared_ptr<Message::PrLogin> reply;
    std::shared_ptr<Account> account;  // from the snapshot that came with the reply

    // A login that succeeded with everything a test reads from it: check before dereferencing.
    bool Complete() const { return code == 1 && reply && reply->LoginToken && account; }
};

// The HTTP status of a cpp-httplib result; -1 when no answer came.
template <class Result>
int StatusOf(const Result& result) {
    return result ? result->status : -1;
}

class TestClient {
  public:
    explicit TestClient(int port);
    ~TestClient();

    bool LoadServiceConfig();
    const ServerEndPointData& EndPoint() const { return *_endPoint; }

    // The guest token, none when the sign-up failed.
    std::optional<std::string> SignUp();
    Login LoginGuest(const std::string& guestToken);
    Login LoginWith(Message::AuthType type, const std::string& token, const std::string& linkedGuestToken);

    // One exchange; none when the transport gave no packet.
    std::optional<Pellan::Core::Message::Reply> Send(Pellan::Core::Message::MessagePtr message, int32_t timeout = 10);
    // The reply code the request channel would report: -108 when no packet came back.
    int32_t SendCode(Pellan::Core::Message::MessagePtr message, int32_t timeout = 10);
    // Stamps the login token on a session request, as the request channel does, and sends it.
    std::optional<Pellan::Core::Message::Reply> SendSession(std::shared_ptr<Message::SessionMessageBase> message,
                                                            const std::string& loginToken, int32_t timeout = 10);
    // Its reply code: -108 when no packet came back.
    int32_t SendSessionCode(std::shared_ptr<Message::SessionMessageBase> message, const std::string& loginToken,
                            int32_t timeout = 10);

    // Applies every account change of the reply to the account, with the client's own apply step
    // (as the game component does with its keeper's account).
    void ApplyChanges(const std::shared_ptr<Account>& account, const Pellan::Core::Message::Reply& reply);

  private:
    template <class Pred>
    void Pump(Pred done);

    platform::FrameLoop _loop;
    platform::FrameLoop::Scope _scope;
    platform::HttpClient _http;
    platform::TaskOwner _owner;
    platform::Config _config;
    std::shared_ptr<ServerEndPointData> _endPoint;
    std::shared_ptr<HttpConnection> _connection;
    Communicator _communicator;
};

}  // namespace qel::test
