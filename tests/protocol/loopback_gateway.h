#pragma once

// A game-server peer for the transport tests: cpp-httplib on a free loopback port, on its own thread.
// It reads request frames and writes reply frames with the same protocol code the client uses, the way
// the loopback server does:
//
//   Connector codec;                                   // the server's own codec
//   codec.ToPacket(requestId, body, [&](Packet request) { ... });
//   reply.RequestId = requestId;  reply.Type = PacketType::Reply;  reply.ReplyCode = 1;
//   std::string text = codec.ToBase64(reply);          // keyed with the request id
//
// Each test chooses the answers; the gateway records what it received.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "protocol/connector.h"
#include "protocol/packet.h"
#include "support/closed_port.h"

namespace httplib {
class Server;
}

namespace qel::test {

class LoopbackGateway {
  public:
    struct Answer {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
        // Holds the answer back until the gateway is closed (a peer that never answers in time).
        bool hang = false;
    };
    struct Received {
        std::string method;
        std::string path;
        std::string body;
        // The form field "Version" of a sign-up.
        std::string version;
        // The decoded request frame of a gateway request, when it decoded.
        std::optional<Pellan::Core::Message::Packet> packet;
        int32_t requestId = 0;
    };
    // The answer to a gateway request; the default is a reply frame with code 1 and no message.
    using GatewayAnswer = std::function<Answer(const Received& request)>;

    LoopbackGateway();
    ~LoopbackGateway();
    LoopbackGateway(const LoopbackGateway&) = delete;
    LoopbackGateway& operator=(const LoopbackGateway&) = delete;

    int Port() const { return _port; }
    std::string Url(std::string_view path = "") const;

    void SetGatewayAnswer(GatewayAnswer answer);
    // The answers of "…/signup" and of "…/ServiceConfig" (any path ending so).
    void SetSignUpAnswer(Answer answer);
    void SetServiceConfigAnswer(Answer answer);

    std::vector<Received> Requests() const;

    // The JSON answer of a gateway: {"Status": status, "Reply": text}.
    static std::string GatewayJson(int status, const std::string& reply);
    // A reply frame for the request, as the server writes it.
    std::string ReplyText(const Pellan::Core::Message::Packet& reply);
    // Frames with the server's own codec; only inside an answer function (the gateway's thread).
    Connector& Codec() { return _codec; }

  private:
    Answer Respond(const Answer& answer);

    std::unique_ptr<httplib::Server> _server;
    Connector _codec;
    int _port = 0;
    std::thread _thread;
    mutable std::mutex _mutex;
    std::condition_variable _released;
    bool _closing = false;
    GatewayAnswer _gatewayAnswer;
    Answer _signUpAnswer;
    Answer _serviceConfigAnswer;
    std::vector<Received> _requests;
};

}  // namespace qel::test
