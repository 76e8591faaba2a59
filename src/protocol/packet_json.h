#pragma once

// The readable JSON form of a packet, for inspecting traffic:
//
//   {"Type": "Reply", "RequestId": 40000, "ReplyCode": 1,
//    "Message": {"$type": "PrLogin", "LoginToken": "...", ...},
//    "AdditionalMessages": [{"$type": "PcUserContextOverwrite", "UserContext": "<Base64>"}]}
//
// RequestId is written for requests and replies, ReplyCode for replies; an absent message or list is
// left out. Messages are written as MessageCatalogue's entries write them. Reading is strict and fails
// with JsonSerializationError naming what is wrong; it gives the same bytes back when encoded.

#include "platform/json/json.h"
#include "protocol/packet.h"

namespace qel {

class PacketJson {
  public:
    PacketJson() = delete;

    static platform::json::Json ToJson(const Pellan::Core::Message::Packet& packet);
    static Pellan::Core::Message::Packet FromJson(const platform::json::Json& json);

    static platform::json::Json MessageToJson(const Pellan::Core::Message::MessageBase& message);
    static Pellan::Core::Message::MessagePtr MessageFromJson(const platform::json::Json& json);
};

}  // namespace qel
