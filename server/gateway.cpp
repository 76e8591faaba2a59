/*
 * Turns one HTTP request into one game reply: Handle parses the request id and version, decodes
 * the body, dispatches the packet and encodes the reply, all under the same request id. Decoding
 * comes before the fault plan is asked, because a fault is chosen by endpoint and message name.
 * Dispatch sends a login to Login and session messages to SessionRequest; each opens a store
 * transaction and commits it before building an Ok reply. The codec is shared by all requests on a
 * thread, so its wrap key is set again before each use.
 */
#include "gateway.h"

#include <chrono>
#include <functional>
#include <thread>
#include <typeindex>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "base/base64.h"
#include "base/parse.h"
#include "login_handler.h"
#include "protocol/connector.h"
#include "protocol/memory_stream.h"
#include "protocol/message/pc_user_context_change.h"
#include "protocol/message/session_message_base.h"
#include "session_handlers.h"
#include "userdata/vrel_user_extensions.h"

namespace qel::server {
namespace {

namespace Core = Pellan::Core::Message;
namespace Message = Vrel::PellanSupport::GameCommon::Message;
using Model = Vrel::PellanSupport::GameCommon::Model::TrackableUserContextTracker;

int32_t Code(ResultCode code) {
    return static_cast<int32_t>(code);
}

// The codec keeps its masking keys in fields: one per server thread.
Connector& ThreadCodec() {
    thread_local Connector codec;
    return codec;
}

// Holds either a packet or an error name: Decode fills one and leaves the other empty.
struct Decoded {
    std::optional<Core::Packet> packet;
    std::string error;
};

Decoded Decode(int32_t requestId, std::string_view body) {
    Decoded decoded;
    auto bytes = TryBase64Decode(body);
    if (!bytes) {
        decoded.error = "notBase64";
        return decoded;
    }
    try {
        MemoryStream stream{std::span<uint8_t>(*bytes)};
        PacketSerializer& codec = ThreadCodec().PacketSerializer();
        // The key must be set before Deserialize, because the codec still holds whatever key the
        // thread's previous request left in it.
        codec.SetDeserializeWrapKey(requestId);
        Core::Packet packet = codec.Deserialize(stream);
        // A frame must use up the whole body. Bytes left over after a readable packet refuse it,
        // and since the packet is assigned only below this check, the caller never sees a
        // half-accepted request.
        if (stream.Position() != stream.Length()) {
            decoded.error = "trailingBytes";
            return decoded;
        }
        decoded.packet = std::move(packet);
    } catch (const std::exception&) {
        // An exception from the codec becomes an error name here, so Handle can still answer with
        // an encoded ParameterFail reply.
        decoded.error = "badFrame";
    }
    return decoded;
}

// The reply frame's bytes, masked with `key` and numbered `numberedAs`.
std::vector<uint8_t> EncodeReply(int32_t key, int32_t numberedAs, const Core::Reply& reply) {
    Core::Packet packet;
    packet.Type = Core::PacketType::Reply;
    packet.RequestId = numberedAs;
    packet.ReplyCode = reply.Code;
    packet.Message = reply.Message;
    packet.AdditionalMessages = reply.AdditionalMessages;
    MemoryStream stream;
    PacketSerializer& codec = ThreadCodec().PacketSerializer();
    codec.SetSerializeWrapKey(key, /*pending=*/false);
    codec.Serialize(stream, packet);
    return stream.ToArray();
}

std::string GatewayBody(int32_t status, std::string_view reply) {
    // ordered_json keeps insertion order, so the text has Status first, as in
    // {"Status":-1,"Reply":""} for a refused version.
    nlohmann::ordered_json json;
    json["Status"] = status;
    json["Reply"] = reply;
    return json.dump();
}

std::optional<int32_t> ParseRequestId(std::string_view text) {
    // Digits only: "-7" stops at its sign and an empty id is refused too, so an accepted id is
    // never negative.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    return TryParseInt32(text);
}

}  // namespace

// The parts are used through pointers that the gateway does not own, so what they point to must
// outlive it.
Gateway::Gateway(ServerParts parts) : _parts(parts) {}

Answer Gateway::Handle(std::string_view, std::string_view version, std::string_view requestIdText,
                       const std::string& body) {
    const auto requestId = ParseRequestId(requestIdText);
    if (!requestId) return Answer::Status(400, "error=requestId");

    Answer answer;
    const auto clientVersion = TryParseInt64(version);
    // The version is judged before the body is decoded, so a refused client never reaches the
    // fault plan.
    if (!clientVersion || !_parts.settings->AcceptsVersion(*clientVersion)) {
        answer.body = GatewayBody(-1, "");
        answer.note = "refused=version";
        return answer;
    }

    const Decoded decoded = Decode(*requestId, body);
    if (decoded.packet) answer.message = decoded.packet->MessageName();
    const auto fault = _parts.faults->Take(Endpoint::Gateway, answer.message);
    // The delay is separate from the kind: a fault of kind None with a delay only makes the normal
    // answer late. The sleep holds this thread, but comes before any transaction is opened.
    if (fault && fault->delay.count() > 0) std::this_thread::sleep_for(fault->delay);

    Core::Reply reply(Code(ResultCode::ParameterFail));
    // With afterHandling the request is dispatched in full, so its changes may already be
    // committed when the faulty answer goes out.
    if (!fault || fault->kind == FaultKind::None || fault->afterHandling) {
        if (decoded.packet) {
            reply = Dispatch(*requestId, *decoded.packet);
        } else {
            answer.note = "error=" + decoded.error;
        }
    } else {
        // The faulty answer takes the place of the request, which changes nothing.
        reply = Core::Reply(Code(ResultCode::InternalFail));
    }
    // A fault that took the place of the request records no code here; its InternalFail goes only
    // into the frames that carry the reply.
    if (!fault || fault->kind == FaultKind::None || fault->afterHandling) answer.code = reply.Code;

    if (fault && fault->kind != FaultKind::None) {
        answer.note = "fault=";
        switch (fault->kind) {
            case FaultKind::Status:
                answer.body = GatewayBody(fault->value, "");
                answer.note += "status";
                return answer;
            case FaultKind::NotBase64:
                answer.body = GatewayBody(0, "#not base64#");
                answer.note += "notBase64";
                return answer;
            case FaultKind::BadCheckValue: {
                std::vector<uint8_t> frame = EncodeReply(*requestId, *requestId, reply);
                // XOR with 0xFF flips all eight bits, so the byte always differs from what was
                // encoded: 0x3C becomes 0xC3. This happens before Base64, so the body still
                // decodes as text and only the frame is wrong.
                frame[4] ^= 0xFF;
                answer.body = GatewayBody(0, Base64Encode(frame));
                answer.note += "badCheckValue";
                return answer;
            }
            case FaultKind::WrongRequestId: {
                // The frame is masked with the real id but numbered one off: 41 becomes 42.
                // INT32_MAX has no successor in int32_t, so 2147483647 becomes 2147483646 instead
                // of overflowing.
                const int32_t other = *requestId == INT32_MAX ? *requestId - 1 : *requestId + 1;
                answer.body = GatewayBody(0, Base64Encode(EncodeReply(*requestId, other, reply)));
                answer.note += "wrongRequestId";
                return answer;
            }
            case FaultKind::ReplyCode:
                // The handled reply is dropped for a bare one with the fault's code, and the
                // recorded code is overwritten to match it.
                answer.code = fault->value;
                answer.body =
                    GatewayBody(0, Base64Encode(EncodeReply(*requestId, *requestId, Core::Reply(fault->value))));
                answer.note += "replyCode";
                return answer;
            default:
                return FaultAnswer(*fault, std::move(answer));
        }
    }
    answer.body = GatewayBody(0, Base64Encode(EncodeReply(*requestId, *requestId, reply)));
    return answer;
}

Core::Reply Gateway::Dispatch(int32_t requestId, const Core::Packet& request) {
    // The id inside the frame must equal the one it was sent under: a frame numbered 8 in request
    // 7 gets ParameterFail and reaches no handler.
    if (request.Type != Core::PacketType::Request || request.RequestId != requestId)
        return Core::Reply(Code(ResultCode::ParameterFail));
    if (!request.Message) return Core::Reply(Code(ResultCode::CommandRequired));
    try {
        if (dynamic_cast<const Message::PqLogin*>(request.Message.get())) return Login(request);
        if (dynamic_cast<const Message::SessionMessageBase*>(request.Message.get())) return SessionRequest(request);
        return Core::Reply(Code(ResultCode::CommandNotFound));
    } catch (const std::exception& error) {
        _parts.log->Note("error: " + request.MessageName() + ": " + error.what());
        return Core::Reply(Code(ResultCode::InternalFail));
    }
}

Core::Reply Gateway::Login(const Core::Packet& request) {
    // Dispatch has already matched the type, which makes this static_cast valid; calling Login
    // with another message would be undefined behaviour.
    const auto& login = static_cast<const Message::PqLogin&>(*request.Message);
    AccountStore::Transaction tx = _parts.accounts->Store().Begin();
    LoginOutcome outcome = HandleLogin(tx, *_parts.accounts, login);
    if (outcome.code != Code(ResultCode::Ok)) return Core::Reply(outcome.code);
    // Commit comes before the reply is built: if it throws, Dispatch answers InternalFail and the
    // client never receives a login token the store did not keep.
    tx.Commit();
    return Core::Reply(outcome.code, outcome.reply, Core::MessageList{outcome.snapshot});
}

Core::Reply Gateway::SessionRequest(const Core::Packet& request) {
    const auto& message = static_cast<const Message::SessionMessageBase&>(*request.Message);
    // typeid on the dereferenced pointer gives the concrete class, not SessionMessageBase, so
    // handlers are found by the exact message type.
    const SessionHandler* handler = FindSessionHandler(typeid(*request.Message));
    if (!handler) return Core::Reply(Code(ResultCode::CommandNotFound));
    if (!message.LoginToken || message.LoginToken->empty()) return Core::Reply(Code(ResultCode::SessionNotFound));

    AccountStore::Transaction tx = _parts.accounts->Store().Begin();
    const auto accountId = tx.FindLoginToken(HashToken(*message.LoginToken), NowUnix());
    if (!accountId) return Core::Reply(Code(ResultCode::SessionNotFound));
    const std::shared_ptr<Account> account = _parts.accounts->Load(tx, *accountId);
    auto tracker = std::make_shared<Model>();
    // The tracker must be attached before the handler runs, so that it records the changes read
    // back below.
    account->SetTracker(tracker);

    Session session{tx, *_parts.accounts, *_parts.settings, *accountId, *account};
    HandlerResult result = (*handler)(session, *request.Message);
    if (!result.Ok()) return Core::Reply(result.code, result.message);

    std::optional<Core::MessageList> additional;
    const std::vector<uint8_t> changes = Vrel::UserExtensions::ComputeChanges(*account);
    // Detached only after ComputeChanges has read the account, and before CastTrackerEvent works
    // on it, so that step is not recorded as a new change. The local shared pointer keeps the
    // tracker alive.
    account->SetTracker(nullptr);
    if (!changes.empty()) {
        // The client reorders the parts that received additions when it applies the change; the
        // server's copy must enumerate alike, or the next hashes would differ.
        Vrel::UserExtensions::CastTrackerEvent(*account, *tracker, nullptr);
        _parts.accounts->Save(tx, *accountId, *account);
        auto change = std::make_shared<Message::PcUserContextChange>();
        change->UserContextChange = changes;
        additional = Core::MessageList{change};
    }
    // Commits even when the account did not change, because the handler was given the transaction
    // and may have written to the store directly.
    tx.Commit();
    return Core::Reply(result.code, result.message, std::move(additional));
}

}  // namespace qel::server
