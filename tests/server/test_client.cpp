/*
 * Drives the client's protocol code against a real server without a game loop. Each operation
 * creates a task and hands control to Pump, which waits for the network and ticks the frame loop
 * until the task is done, so callers see plain blocking calls. LoadServiceConfig has to succeed
 * before anything else is sent, because it creates the connection and gives it to the
 * communicator. LoginWith builds an account from the reply's snapshot, and ApplyChanges later
 * brings such an account up to date.
 */
#include "test_client.h"

#include <chrono>
#include <stdexcept>

#include "protocol/message/pc_user_context_change.h"
#include "protocol/message/pc_user_context_overwrite.h"
#include "protocol/message/pq_login.h"
#include "support/server_process.h"
#include "userdata/vrel_user_extensions.h"

namespace qel::test {

TestClient::TestClient(int port)
    : _scope(_loop), _http(_loop), _config(platform::Config::LoadFile(ServerProcess::ConfigFile())) {
    // The overrides go in before the end point is built, so it is built from a config that already
    // names the port of this test's server.
    _config.SetOverride("serverEndPoints.Localhost.host", "127.0.0.1");
    _config.SetOverride("serverEndPoints.Localhost.port", std::to_string(port));
    _endPoint = std::make_shared<ServerEndPointData>(/*allowElevation=*/false, "Localhost", 10, _config);
}

TestClient::~TestClient() {
    // The connection was given this owner and the HTTP client, so the tasks are stopped while all
    // of them still exist; the members are destroyed only after this body.
    _owner.StopAllTasks();
    _connection.reset();
}

template <class Pred>
void TestClient::Pump(Pred done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The condition is tested before waiting, so a task that is already done costs no frame.
    while (!done()) {
        // The deadline uses real time. A server that hangs ends the test with an exception instead
        // of blocking the run.
        if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("TestClient: no answer in 60 s");
        _http.WaitForActivity(0.05);
        // Each turn counts as one frame of 1/60 s, however long the wait above took.
        _loop.Tick(1.0 / 60, 1.0 / 60);
    }
}

bool TestClient::LoadServiceConfig() {
    std::optional<bool> result;
    auto task = _endPoint->ProcessLoadServiceConfig([&](bool ok, std::optional<std::string>) { result = ok; }, _http);
    Pump([&] { return task.IsDone(); });
    // If the task ends without calling back, result is still empty and counts as a failure.
    if (!result.value_or(false)) return false;
    _connection = std::make_shared<HttpConnection>(_endPoint, _owner, _http, "Android", "0.1.0");
    _communicator.SetPacketSender(_connection);
    return true;
}

std::optional<std::string> TestClient::SignUp() {
    auto task = _communicator.SignUp();
    Pump([&] { return task.IsDone(); });
    if (!task.IsDone()) return std::nullopt;
    const SignUpResult result = std::move(task).Result();
    if (!result.Succeeded()) return std::nullopt;
    return result.Token();
}

std::optional<Pellan::Core::Message::Reply> TestClient::Send(Pellan::Core::Message::MessagePtr message,
                                                             int32_t timeout) {
    // The call object receives the answer, so it has to outlive the task; Pump makes sure the task
    // is done before the reply is read.
    Communicator::Call call(std::move(message), std::nullopt, timeout);
    auto task = _communicator.SendRequest(call);
    Pump([&] { return task.IsDone(); });
    return call.Reply();
}

int32_t TestClient::SendCode(Pellan::Core::Message::MessagePtr message, int32_t timeout) {
    const auto reply = Send(std::move(message), timeout);
    return reply ? reply->Code : -108;
}

std::optional<Pellan::Core::Message::Reply> TestClient::SendSession(
    std::shared_ptr<Message::SessionMessageBase> message, const std::string& loginToken, int32_t timeout) {
    // This changes the caller's object, which keeps the token after the call. Sending the same
    // request again without a token needs a new one.
    message->LoginToken = loginToken;
    return Send(std::move(message), timeout);
}

int32_t TestClient::SendSessionCode(std::shared_ptr<Message::SessionMessageBase> message, const std::string& loginToken,
                                    int32_t timeout) {
    const auto reply = SendSession(std::move(message), loginToken, timeout);
    return reply ? reply->Code : -108;
}

Login TestClient::LoginWith(Message::AuthType type, const std::string& token, const std::string& linkedGuestToken) {
    auto request = std::make_shared<Message::PqLogin>();
    request->AuthType = type;
    request->AuthToken = token;
    request->LinkedGuestAuthToken = linkedGuestToken;
    Login login;
    const auto reply = Send(request);
    login.code = reply ? reply->Code : -108;
    // Without a reply the login carries code -108 and null pointers, so Complete() is false.
    if (!reply) return login;
    login.reply = std::dynamic_pointer_cast<Message::PrLogin>(reply->Message);
    if (reply->AdditionalMessages) {
        // The account comes with the additional messages and not with the login reply. If there
        // were several snapshots, the last would win; with none, account stays null.
        for (const auto& message : *reply->AdditionalMessages) {
            if (auto snapshot = std::dynamic_pointer_cast<Message::PcUserContextOverwrite>(message);
                snapshot && snapshot->UserContext)
                login.account = Vrel::UserExtensions::LoadFromSnapshot(*snapshot->UserContext, /*withTracker=*/false);
        }
    }
    return login;
}

Login TestClient::LoginGuest(const std::string& guestToken) {
    // The guest token serves both as the credential and as the linked guest token.
    return LoginWith(Message::AuthType::Guest, guestToken, guestToken);
}

}  // namespace qel::test

namespace qel::test {

void TestClient::ApplyChanges(const std::shared_ptr<Account>& account, const Pellan::Core::Message::Reply& reply) {
    // The reply's own message comes first, then the additional ones in the order they arrived,
    // since changes build on each other.
    std::vector<Pellan::Core::Message::MessagePtr> messages;
    if (reply.Message) messages.push_back(reply.Message);
    if (reply.AdditionalMessages)
        messages.insert(messages.end(), reply.AdditionalMessages->begin(), reply.AdditionalMessages->end());
    for (const auto& message : messages) {
        const auto change = std::dynamic_pointer_cast<Message::PcUserContextChange>(message);
        // Other message types, such as the reply to a purchase, hold no account change and are
        // passed over.
        if (!change) continue;
        bool done = false;
        auto task = Vrel::UserExtensions::ApplyUserContextChange(account, nullptr, change->UserContextChange,
                                                                 [&done] { done = true; });
        // Waits for each change to finish before the next begins. It also keeps done alive, which
        // the callback holds by reference.
        Pump([&] { return done; });
    }
}

}  // namespace qel::test
