#pragma once

// Turns one call into one request frame with a fresh random request id (32767 … 65534), hands it to
// the packet sender, waits frame by frame for the answer and stores the reply on the call. An answer for
// another request id is not this call's reply; a call sent again starts without its previous reply, so
// an old reply can never stand in for the new one. Transport failures never raise: the call is left
// with the transport's error reply, or with none.
//
//   Communicator::Call call(message, std::nullopt, /*timeout=*/10);
//   co_await communicator.SendRequest(call);
//   if (call.Reply() && call.Reply()->Code == 1) ...
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/i_log.h"
#include "platform/task/task.h"
#include "protocol/i_call.h"
#include "protocol/i_communicator.h"
#include "protocol/i_packet_sender.h"

namespace qel {

class Communicator final : public ICommunicator {
  public:
    class Call final : public ICall {
      public:
        Call(Pellan::Core::Message::MessagePtr message,
             std::optional<Pellan::Core::Message::MessageList> additionalMessages, int32_t timeout)
            : _message(std::move(message)), _additionalMessages(std::move(additionalMessages)), _timeout(timeout) {}

        // Lets a reserved call carry another request.
        void ResetMessage(Pellan::Core::Message::MessagePtr message) { _message = std::move(message); }

        const Pellan::Core::Message::MessagePtr& Message() const override { return _message; }
        const std::optional<Pellan::Core::Message::MessageList>& AdditionalMessages() const override {
            return _additionalMessages;
        }
        const std::optional<Pellan::Core::Message::Reply>& Reply() const override { return _reply; }
        void SetReply(std::optional<Pellan::Core::Message::Reply> reply) override { _reply = std::move(reply); }
        int32_t Timeout() const override { return _timeout; }
        void SetTimeout(int32_t seconds) override { _timeout = seconds; }

      private:
        Pellan::Core::Message::MessagePtr _message;
        std::optional<Pellan::Core::Message::MessageList> _additionalMessages;
        std::optional<Pellan::Core::Message::Reply> _reply;
        int32_t _timeout = 0;
    };

    static constexpr int32_t MinRequestId = 32767;
    static constexpr int32_t MaxRequestId = 65534;

    Communicator();

    const std::string& EndPointName() const override;
    void SetPacketSender(std::shared_ptr<IPacketSender> sender) override { _sender = std::move(sender); }
    void ReplacePacketSender(std::shared_ptr<IPacketSender> sender) { SetPacketSender(std::move(sender)); }
    const std::shared_ptr<IPacketSender>& PacketSender() const { return _sender; }

    platform::Task<SignUpResult> SignUp() override;
    platform::Task<void> SendRequest(ICall& call) override;

  private:
    std::shared_ptr<ILog> _logger;
    std::shared_ptr<IPacketSender> _sender;
};

}  // namespace qel
