/*
 * Runs one request at a time through the installed packet sender and puts the outcome on the
 * caller's call object. The sender answers through a callback, while SendRequest waits on a flag
 * in an Exchange that both sides share. Without a sender, SendRequest stores an error reply,
 * whereas SignUp and EndPointName throw.
 */
#include "protocol/communicator.h"

#include <exception>

#include "base/errors.h"
#include "core/log_manager.h"
#include "core/random_utility.h"
#include "data/pellan_support/result_code.h"
#include "platform/task/awaitables.h"

namespace qel {
namespace {

using Pellan::Core::Message::Packet;
using Pellan::Core::Message::PacketType;
using Pellan::Core::Message::Reply;
using Vrel::PellanSupport::GameCommon::Data::ResultCode;

// What the answer callback may still reach: it can come after the waiting task was stopped.
struct Exchange {
    ICall* call = nullptr;
    int32_t requestId = 0;
    bool received = false;
};

}  // namespace

Communicator::Communicator() : _logger(LogManager::GetLogger("Communicator")) {}

const std::string& Communicator::EndPointName() const {
    if (!_sender) throw InvalidOperationError("Communicator: no packet sender is installed");
    return _sender->EndPointName();
}

platform::Task<SignUpResult> Communicator::SignUp() {
    if (!_sender) throw InvalidOperationError("Communicator: no packet sender is installed");
    co_return co_await _sender->SignUp();
}

platform::Task<void> Communicator::SendRequest(ICall& call) {
    call.SetReply(std::nullopt);
    if (!_sender) {
        _logger->Error("SendRequest: no packet sender is installed");
        call.SetReply(Reply(static_cast<int32_t>(ResultCode::ClientSendFail)));
        co_return;
    }

    Packet packet;
    packet.Type = PacketType::Request;
    packet.RequestId = RandomUtility::GetRandomInt(MinRequestId, MaxRequestId + 1);
    packet.Message = call.Message();
    packet.AdditionalMessages = call.AdditionalMessages();
    _sender->SetTimeout(call.Timeout());

    auto exchange = std::make_shared<Exchange>();
    exchange->call = &call;
    exchange->requestId = packet.RequestId;
    // Runs when the coroutine frame goes away, whether it finished or was stopped. The callback
    // keeps the Exchange alive and may come later; it then finds a null call and does not touch an
    // object that may be gone.
    struct Detach {
        Exchange& exchange;
        ~Detach() { exchange.call = nullptr; }
    } detach{*exchange};

    try {
        _sender->Request(packet, [exchange](std::optional<Packet> answer) {
            // Set before the checks, so an empty answer or one for another id also ends the wait,
            // leaving the call without a reply.
            exchange->received = true;
            if (exchange->call == nullptr || !answer || answer->RequestId != exchange->requestId) return;
            exchange->call->SetReply(
                Reply(answer->ReplyCode, std::move(answer->Message), std::move(answer->AdditionalMessages)));
        });
    } catch (const std::exception& e) {
        _logger->Error("SendRequest: the packet sender failed", e);
        // A sender that threw may never call back; without this the wait below would not end.
        exchange->received = true;
    }
    const Exchange* waiting = exchange.get();
    co_await platform::Until([waiting] { return waiting->received; });
}

}  // namespace qel
