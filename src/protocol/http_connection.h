#pragma once

// The packet sender over HTTP. Each request frame goes as the Base64 body of one PUT to
//   "{gateway}/api/{platform}/{app version}/0/request/{request id}"
// and the answer is a JSON object {"Status": int, "Reply": "<Base64 reply frame>"}. The communicator is
// answered exactly once per request:
//
//   connection error, or an HTTP status of 300 or more   error answer -108 (ClientSendFail)
//   "Status" below 0                                      error answer -30230 (InvalidClientVersion)
//   a body that is no such JSON object                    error answer -10004 (ExceptionOccured)
//   a reply frame that does not decode                    no packet (the channel makes it -108)
//   the decoded reply frame                               that packet
//
// An error answer is a Reply packet with the request's own id and no message. The guest sign-up is one
// form POST of "Version" to "{guest auth}/signup", answered with {"token": "..."}.
//
// The exchanges run as tasks of the owner given at construction (the application component); stopping
// them, or destroying the connection, still answers each pending request once, with no packet. Tokens
// and frames never reach the log: failures are logged by kind only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/http/http_client.h"
#include "platform/task/task.h"
#include "platform/task/task_owner.h"
#include "protocol/connector.h"
#include "protocol/i_packet_sender.h"
#include "protocol/i_service_end_point.h"

namespace qel {

class HttpConnection final : public Connector, public IPacketSender {
  public:
    // The process's HTTP client and device (platform name, application version).
    HttpConnection(std::shared_ptr<const IServiceEndPoint> endPoint, platform::TaskOwner& owner);
    HttpConnection(std::shared_ptr<const IServiceEndPoint> endPoint, platform::TaskOwner& owner,
                   platform::HttpClient& client, std::string platformName, std::string applicationVersion);
    ~HttpConnection() override;

    platform::Task<SignUpResult> SignUp() override;
    void Request(const Pellan::Core::Message::Packet& request, ResponseCallback onResponse) override;
    void SetTimeout(int32_t seconds) override { _timeout = seconds; }
    const std::string& EndPointName() const override { return _endPoint->Name(); }

    // The gateway address of a request.
    std::string RequestUrl(int32_t requestId) const;

    // What a gateway answer body says: a negative "Status" stands for the reply code
    // InvalidClientVersion (code), otherwise "Reply" carries the frame, decoded with the codec
    // (packet; none when the frame does not read as the request's reply). Raises when the body is
    // no answer; the errors never quote it.
    struct GatewayAnswer {
        int32_t code = 0;
        std::optional<Pellan::Core::Message::Packet> packet;
    };
    static GatewayAnswer ReadGatewayAnswer(Connector& codec, int32_t requestId, const std::string& body);
    // The guest token of a sign-up answer body; none when it has none. Raises when the body is no
    // answer or its token is not a text.
    static std::optional<std::string> ReadSignUpAnswer(const std::string& body);

  private:
    platform::Task<void> ProcessSendPacket(std::string body, ResponseCallback onResponse, int32_t requestId);
    Pellan::Core::Message::Packet ErrorAnswer(int32_t requestId, int32_t code) const;

    std::shared_ptr<ILog> _logger;
    std::shared_ptr<const IServiceEndPoint> _endPoint;
    platform::TaskOwner& _owner;
    platform::HttpClient& _client;
    std::string _platform;
    std::string _applicationVersion;
    Pellan::Core::Message::Packet _errorPacket;
    int32_t _timeout = 0;
    std::vector<platform::TaskHandle> _exchanges;
};

}  // namespace qel
