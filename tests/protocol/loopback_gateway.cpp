/*
 * Serves three kinds of request, gateway exchanges, sign-ups and service configuration, from a
 * server thread while the test runs on its own. A handler records the request and copies the
 * chosen answer under the mutex, then answers with the lock released. The setters and Requests
 * take the same mutex, so a test can change answers between exchanges. Closing first frees the
 * handlers that are holding an answer back, then stops the server and joins its thread.
 */
#include "loopback_gateway.h"

// The test server is cpp-httplib; the build links it (and sets its flags) for the protocol tests.
#include <httplib.h>

#include <regex>

#include "base/parse.h"
#include "platform/json/json.h"

namespace qel::test {

using Pellan::Core::Message::Packet;
using Pellan::Core::Message::PacketType;

LoopbackGateway::LoopbackGateway() : _server(std::make_unique<httplib::Server>()) {
    // Goes through ReplyText, so the default answer is a real frame keyed for the request.
    _gatewayAnswer = [this](const Received& request) {
        Packet reply;
        reply.Type = PacketType::Reply;
        reply.RequestId = request.requestId;
        reply.ReplyCode = 1;
        return Answer{200, GatewayJson(0, ReplyText(reply))};
    };
    // The third group is the request id, which may be negative: /api/Android/46/0/request/40000
    // gives 40000.
    _server->Put(
        R"(/api/([^/]+)/(\d+)/0/request/(-?\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            Received received{req.method, req.path, req.body, {}, std::nullopt, 0};
            received.requestId = ParseInt32(req.matches[3].str());
            // The id from the path is needed to decode the body. If the callback does not run,
            // packet stays empty, and the request is still recorded and answered.
            _codec.ToPacket(received.requestId, req.body, [&](Packet packet) { received.packet = std::move(packet); });
            GatewayAnswer answer;
            {
                std::lock_guard lock(_mutex);
                _requests.push_back(received);
                answer = _gatewayAnswer;
            }
            // Runs without the lock: Respond locks the same mutex, and an answer function may call
            // Requests, which would deadlock.
            const Answer chosen = Respond(answer(received));
            res.status = chosen.status;
            res.set_content(chosen.body, chosen.contentType.c_str());
        });
    _server->Post(R"(.*/signup)", [this](const httplib::Request& req, httplib::Response& res) {
        Answer answer;
        {
            std::lock_guard lock(_mutex);
            _requests.push_back(
                Received{req.method, req.path, req.body, req.get_param_value("Version"), std::nullopt, 0});
            answer = _signUpAnswer;
        }
        const Answer chosen = Respond(answer);
        res.status = chosen.status;
        res.set_content(chosen.body, chosen.contentType.c_str());
    });
    _server->Get(R"(.*/ServiceConfig)", [this](const httplib::Request& req, httplib::Response& res) {
        Answer answer;
        {
            std::lock_guard lock(_mutex);
            _requests.push_back(Received{req.method, req.path, req.body, {}, std::nullopt, 0});
            answer = _serviceConfigAnswer;
        }
        const Answer chosen = Respond(answer);
        res.status = chosen.status;
        res.set_content(chosen.body, chosen.contentType.c_str());
    });
    // Binding before the thread starts means the port is known when the constructor returns.
    _port = _server->bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server->listen_after_bind(); });
}

LoopbackGateway::~LoopbackGateway() {
    {
        std::lock_guard lock(_mutex);
        // Set under the mutex, so a handler that has just tested the flag cannot miss the wake-up.
        // Without this step a held answer would keep join from returning.
        _closing = true;
    }
    _released.notify_all();
    // stop() is lost on a server whose thread has not started listening yet.
    while (!_server->is_running()) std::this_thread::yield();
    _server->stop();
    _thread.join();
}

LoopbackGateway::Answer LoopbackGateway::Respond(const Answer& answer) {
    if (answer.hang) {
        std::unique_lock lock(_mutex);
        // The condition also lets a request that arrives during closing pass straight through.
        _released.wait(lock, [this] { return _closing; });
    }
    return answer;
}

std::string LoopbackGateway::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + std::string(path);
}

void LoopbackGateway::SetGatewayAnswer(GatewayAnswer answer) {
    std::lock_guard lock(_mutex);
    _gatewayAnswer = std::move(answer);
}

void LoopbackGateway::SetSignUpAnswer(Answer answer) {
    std::lock_guard lock(_mutex);
    _signUpAnswer = std::move(answer);
}

void LoopbackGateway::SetServiceConfigAnswer(Answer answer) {
    std::lock_guard lock(_mutex);
    _serviceConfigAnswer = std::move(answer);
}

std::vector<LoopbackGateway::Received> LoopbackGateway::Requests() const {
    std::lock_guard lock(_mutex);
    return _requests;
}

std::string LoopbackGateway::GatewayJson(int status, const std::string& reply) {
    platform::json::Json json = platform::json::Json::object();
    json["Status"] = status;
    json["Reply"] = reply;
    return platform::json::Dump(json);
}

std::string LoopbackGateway::ReplyText(const Packet& reply) {
    return _codec.ToBase64(reply);
}

}  // namespace qel::test
