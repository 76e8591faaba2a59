/*
 * Sends packets as Base64 text in HTTP PUT requests and turns the gateway's JSON answers back into
 * packets. Request encodes the packet at once and starts a ProcessSendPacket task, whose handle is
 * kept in _exchanges so that the destructor can stop it. The task answers through AnswerOnce: with
 * the decoded packet, with an error packet carrying a result code, or with nothing when the frame
 * could not be decoded. SignUp is a separate form post that the caller awaits directly and that
 * reports through SignUpResult.
 */
#include "protocol/http_connection.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <utility>

#include "base/errors.h"
#include "base/format.h"
#include "core/log_manager.h"
#include "data/pellan_support/result_code.h"
#include "platform/device/device.h"
#include "platform/json/json.h"
#include "protocol/version.h"

namespace qel {
namespace {

using Pellan::Core::Message::Packet;
using Pellan::Core::Message::PacketType;
using Vrel::PellanSupport::GameCommon::Data::ResultCode;

// Answers with no packet unless answered before, so a stopped exchange still answers once.
class AnswerOnce {
  public:
    explicit AnswerOnce(IPacketSender::ResponseCallback callback) : _callback(std::move(callback)) {}
    // A copy would hold the callback too, and both destructors would answer.
    AnswerOnce(const AnswerOnce&) = delete;
    AnswerOnce& operator=(const AnswerOnce&) = delete;
    // Does nothing after an answer was given. When a waiting coroutine is destroyed, this is what
    // lets the other side stop waiting.
    ~AnswerOnce() { (*this)(std::nullopt); }

    void operator()(std::optional<Packet> answer) noexcept {
        if (!_callback) return;
        // Taken out before the call, so a second answer made from inside the callback finds
        // nothing to call. The explicit null is needed because a moved-from callable is not
        // certain to be empty.
        auto callback = std::move(_callback);
        _callback = nullptr;
        try {
            callback(std::move(answer));
        } catch (...) {
            // The communicator's callback does not throw; nothing may leave a destructor.
        }
    }

  private:
    IPacketSender::ResponseCallback _callback;
};

// Answer bodies hold tokens and frames, and the JSON reader's errors quote the text they stopped at, so
// the errors logged here say only what was wrong.
platform::json::Json ParseAnswer(const std::string& body) {
    platform::json::Json json;
    try {
        json = platform::json::Parse(body);
    } catch (const std::exception&) {
        throw FormatError("the answer is not JSON");
    }
    if (!json.is_object()) throw FormatError("the answer is not a JSON object");
    return json;
}

int32_t ReadStatus(const platform::json::Json& answer) {
    const auto status = answer.find("Status");
    if (status == answer.end()) throw FormatError("the answer has no \"Status\"");
    if (!status->is_number_integer()) throw FormatError("the answer's \"Status\" is not a whole number");
    const auto value = status->get<int64_t>();
    // Checked before the signed range, since 18446744073709551615 read as int64_t is -1 and would
    // pass as a valid negative status.
    if (status->is_number_unsigned() && status->get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)) {
        throw OverflowError("the answer's \"Status\" is out of range");
    }
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        throw OverflowError("the answer's \"Status\" is out of range");
    }
    return static_cast<int32_t>(value);
}

// Undoes one level of JSON string quoting; Base64 holds neither character.
std::string_view StripQuoting(std::string_view text) {
    // With the text "QUJD" still in its quotes, this leaves QUJD. Only the two ends are trimmed,
    // and the result is a view into the argument, so the source string must outlive it.
    const auto quoting = [](char c) { return c == '"' || c == '\\'; };
    while (!text.empty() && quoting(text.front())) text.remove_prefix(1);
    while (!text.empty() && quoting(text.back())) text.remove_suffix(1);
    return text;
}

// Takes the most specific text there is: the client's own message, then the name of the transport
// error, then the HTTP status for an exchange that succeeded but was refused.
std::string ErrorTextOf(const platform::HttpResponse& response) {
    if (!response.errorText.empty()) return response.errorText;
    if (!response.Succeeded()) return std::string(platform::HttpErrorName(response.error));
    return "HTTP status " + std::to_string(response.status);
}

bool Failed(const platform::HttpResponse& response) {
    // Redirects are not followed, so a 3xx answer never reached the service.
    return !response.Succeeded() || response.status >= 300;
}

}  // namespace

HttpConnection::HttpConnection(std::shared_ptr<const IServiceEndPoint> endPoint, platform::TaskOwner& owner)
    : HttpConnection(std::move(endPoint), owner, platform::HttpClient::Current(),
                     platform::Device::Current().PlatformName(), std::string(platform::Device::ApplicationVersion())) {}

HttpConnection::HttpConnection(std::shared_ptr<const IServiceEndPoint> endPoint, platform::TaskOwner& owner,
                               platform::HttpClient& client, std::string platformName, std::string applicationVersion)
    : _logger(LogManager::GetLogger("HttpConnection")),
      _endPoint(std::move(endPoint)),
      _owner(owner),
      _client(client),
      _platform(std::move(platformName)),
      _applicationVersion(std::move(applicationVersion)) {
    // Tests the member, because the parameter has already been moved from.
    if (!_endPoint) throw ArgumentNullError("endPoint");
    _errorPacket.Type = PacketType::Reply;
}

HttpConnection::~HttpConnection() {
    // Stopped here while the members still exist, because a running exchange uses the logger, the
    // client and the codec of this object.
    for (auto& exchange : _exchanges) exchange.Stop();
}

std::string HttpConnection::RequestUrl(int32_t requestId) const {
    return Format("{0}/api/{1}/{2}/{3}/request/{4}", _endPoint->GatewayUrl().value_or(""), _platform,
                  Version::Internal::AppVersion, 0, requestId);
}

// Copies the prepared reply packet and puts in the request id; the communicator ignores an answer
// whose id differs from that of its request.
Packet HttpConnection::ErrorAnswer(int32_t requestId, int32_t code) const {
    Packet answer = _errorPacket;
    answer.RequestId = requestId;
    answer.ReplyCode = code;
    return answer;
}

void HttpConnection::Request(const Packet& request, ResponseCallback onResponse) {
    // Drops the handles of finished exchanges, so the list does not grow with every request sent.
    std::erase_if(_exchanges, [](const platform::TaskHandle& handle) { return !handle.IsRunning(); });
    std::string body;
    try {
        // Encoded before the task starts, so the caller's packet need not outlive this call. If
        // encoding fails, the callback runs with no packet before Request returns.
        body = ToBase64(request);
    } catch (const std::exception& e) {
        _logger->Trace("Request Exception", e);
        AnswerOnce(std::move(onResponse))(std::nullopt);
        return;
    }
    // A task that ends before its first wait cannot be stopped any more; its answer is already given.
    _exchanges.push_back(
        platform::StartTask(_owner, ProcessSendPacket(std::move(body), std::move(onResponse), request.RequestId)));
}

// The parameters are taken by value because the coroutine keeps using them after a wait, when the
// caller's own objects may be gone.
platform::Task<void> HttpConnection::ProcessSendPacket(std::string body, ResponseCallback onResponse,
                                                       int32_t requestId) {
    // Made first, so that an exception or a stop during the wait below still gives an answer.
    AnswerOnce answer(std::move(onResponse));
    platform::HttpRequest request = platform::HttpRequest::Put(RequestUrl(requestId), std::move(body));
    // With zero or a negative value the request is sent without a timeout set here.
    if (_timeout > 0) request.WithTimeout(_timeout);
    const platform::HttpResponse response = co_await _client.Fetch(std::move(request));

    if (Failed(response)) {
        _logger->TraceFormat("ProcessSendPacket: {0} {1}", static_cast<int64_t>(response.status),
                             ErrorTextOf(response));
        answer(ErrorAnswer(requestId, static_cast<int32_t>(ResultCode::ClientSendFail)));
        co_return;
    }

    // The body is read into locals and the answer is given after the try block. The flag is set
    // last, so any exception leaves it false and yields ExceptionOccured, while a negative gateway
    // status comes back as a code of its own.
    std::optional<Packet> decoded;
    bool readable = false;
    int32_t code = 0;
    try {
        GatewayAnswer read = ReadGatewayAnswer(*this, requestId, response.body);
        code = read.code;
        decoded = std::move(read.packet);
        if (code == 0 && !decoded) _logger->Trace("ProcessSendPacket. ToPacket False");
        readable = true;
    } catch (const std::exception& e) {
        _logger->Trace("ProcessSendPacket", e);
    }

    if (!readable) {
        answer(ErrorAnswer(requestId, static_cast<int32_t>(ResultCode::ExceptionOccured)));
    } else if (code != 0) {
        answer(ErrorAnswer(requestId, code));
    } else {
        // May still be empty when the gateway's answer was well formed but its frame was not; the
        // call then ends without a reply.
        answer(std::move(decoded));
    }
}

HttpConnection::GatewayAnswer HttpConnection::ReadGatewayAnswer(Connector& codec, int32_t requestId,
                                                                const std::string& body) {
    GatewayAnswer answer;
    const platform::json::Json json = ParseAnswer(body);
    // A negative status such as -1 ends the reading here, so such an answer need not have a
    // "Reply".
    if (ReadStatus(json) < 0) {
        answer.code = static_cast<int32_t>(ResultCode::InvalidClientVersion);
        return answer;
    }
    const auto reply = json.find("Reply");
    if (reply == json.end()) throw FormatError("the answer has no \"Reply\"");
    if (!reply->is_string()) throw FormatError("the answer's \"Reply\" is not a text");
    // The result of ToPacket is not needed: on failure the lambda is not called and the packet
    // stays empty. The view passed in points into json, which lives until the return.
    codec.ToPacket(requestId, StripQuoting(reply->get_ref<const std::string&>()),
                   [&](Packet packet) { answer.packet = std::move(packet); });
    return answer;
}

// A missing or null token gives nullopt, which SignUp still reports as a success; a token of any
// other kind is an error.
std::optional<std::string> HttpConnection::ReadSignUpAnswer(const std::string& body) {
    const platform::json::Json json = ParseAnswer(body);
    const auto token = json.find("token");
    if (token != json.end() && token->is_string()) return token->get<std::string>();
    if (token != json.end() && !token->is_null()) throw FormatError("the answer's \"token\" is not a text");
    return std::nullopt;
}

platform::Task<SignUpResult> HttpConnection::SignUp() {
    // Trailing slashes are removed first, so a base ending in auth// still gives auth/signup.
    std::string url(_endPoint->GuestAuthUrl().value_or(""));
    while (!url.empty() && url.back() == '/') url.pop_back();
    url += "/signup";
    const std::vector<std::pair<std::string, std::string>> form = {{"Version", _applicationVersion}};
    platform::HttpRequest request = platform::HttpRequest::PostForm(std::move(url), form);
    const platform::HttpResponse response = co_await _client.Fetch(std::move(request));

    if (Failed(response)) {
        const std::string error = ErrorTextOf(response);
        _logger->TraceFormat("GuestAuth: {0}", error);
        co_return SignUpResult::Failure(error);
    }

    try {
        co_return SignUpResult::Success(ReadSignUpAnswer(response.body));
    } catch (const std::exception& e) {
        _logger->TraceFormat("GuestAuth: {0}", e.what());
        // Parsing errors become a failed result, so the caller checks a single value. The text is
        // fit to pass on because ParseAnswer has replaced the JSON reader's message with its own.
        co_return SignUpResult::Failure(e.what());
    }
}

}  // namespace qel
