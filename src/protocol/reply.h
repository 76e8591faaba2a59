#pragma once

// The outcome of one call as its requester sees it: the reply code (the server's, or the transport's
// own failure code) and the reply's messages.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "protocol/message_base.h"

namespace qel::Pellan::Core::Message {

struct Reply {
    int32_t Code = 0;
    MessagePtr Message;
    std::optional<MessageList> AdditionalMessages;

    Reply() = default;
    explicit Reply(int32_t code) : Code(code) {}
    explicit Reply(MessagePtr message) : Message(std::move(message)) {}
    Reply(int32_t code, MessagePtr message) : Code(code), Message(std::move(message)) {}
    Reply(int32_t code, MessagePtr message, std::optional<MessageList> additionalMessages)
        : Code(code), Message(std::move(message)), AdditionalMessages(std::move(additionalMessages)) {}

    std::string MessageName() const { return GetMessageName(Message.get()); }
};

}  // namespace qel::Pellan::Core::Message
