#pragma once

// Faults on purpose: a JSON file of rules that make the server answer wrongly, so client tests
// can reach every failure path over real sockets.
//
//   {"rules": [
//     {"endpoint": "gateway", "message": "PqLogin", "fault": "httpStatus", "httpStatus": 503},
//     {"endpoint": "gateway", "message": "PqEnterShop", "fault": "status", "status": -1, "count": 2},
//     {"endpoint": "gateway", "fault": "replyCode", "replyCode": -71101},
//     {"endpoint": "gateway", "fault": "badCheckValue", "afterHandling": true},
//     {"endpoint": "serviceConfig", "fault": "drop"},
//     {"endpoint": "signUp", "delayMs": 1500}
//   ]}
//
// endpoint: "serviceConfig", "signUp", "gateway", "assets" or "any" (the default).
// message: the request's message type (gateway only); a rule without one matches every request.
// fault: what the answer becomes —
//   "httpStatus"      an empty answer with that HTTP status
//   "status"          gateway: the JSON "Status" member set to that value, "Reply" empty
//   "notBase64"       gateway: a "Reply" that is not Base64
//   "badCheckValue"   gateway: the reply frame with its check value broken
//   "wrongRequestId"  gateway: the reply frame numbered for another request id
//   "replyCode"       gateway: a reply frame with that code and no message
//   "drop"            the connection is closed before an answer is complete
//   absent            no fault: the request is answered normally (after the delay)
// delayMs: a wait before answering (up to 60 s).
// afterHandling: the request is handled (and its changes kept) before the answer is replaced;
//   otherwise the faulty answer takes the place of handling and nothing changes.
// count: how many matching requests the rule takes (default 1; -1 for every one).
// Rules are tried in order; the first one that matches and has matches left is used.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel::server {

enum class Endpoint { ServiceConfig, SignUp, Gateway, Assets };

std::string_view EndpointName(Endpoint endpoint);

enum class FaultKind { None, HttpStatus, Status, NotBase64, BadCheckValue, WrongRequestId, ReplyCode, Drop };

struct FaultRule {
    std::optional<Endpoint> endpoint;  // none: any
    std::optional<std::string> message;
    FaultKind kind = FaultKind::None;
    int32_t value = 0;  // the HTTP status, "Status" value or reply code
    std::chrono::milliseconds delay{0};
    bool afterHandling = false;
    int64_t count = 1;  // -1: unlimited
};

class FaultPlan {
  public:
    FaultPlan() = default;
    explicit FaultPlan(std::vector<FaultRule> rules) : _rules(std::move(rules)) {}
    // Moves the rules; a plan is moved only before the server shares it.
    FaultPlan(FaultPlan&& other) noexcept : _rules(std::move(other._rules)) {}

    // std::runtime_error naming the file and the rule.
    static FaultPlan LoadFile(const std::filesystem::path& file);
    static FaultPlan Parse(std::string_view text, const std::string& source);

    // The first rule for this request that has matches left, counting the match. messageName
    // is empty when the request carries no readable message.
    std::optional<FaultRule> Take(Endpoint endpoint, std::string_view messageName);

    bool Empty() const { return _rules.empty(); }

  private:
    std::mutex _mutex;
    std::vector<FaultRule> _rules;
};

}  // namespace qel::server
