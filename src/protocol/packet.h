#pragma once

// What one frame carries: its kind, the request id, the reply code, at most one main message and any
// number of additional messages.

#include <cstdint>
#include <optional>
#include <string>

#include "protocol/message_base.h"
#include "protocol/packet_type.h"

namespace qel::Pellan::Core::Message {

struct Packet {
    PacketType Type = PacketType::Simple;
    int32_t RequestId = 0;
    int32_t ReplyCode = 0;
    MessagePtr Message;
    std::optional<MessageList> AdditionalMessages;

    std::string MessageName() const { return GetMessageName(Message.get()); }
};

}  // namespace qel::Pellan::Core::Message
