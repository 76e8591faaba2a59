/*
 * Converts packets and single messages to and from readable JSON. The packet's own members are
 * handled here, while a message's fields are left to its catalogue entry, found by the object's
 * dynamic type when writing and by the "$type" name when reading. No state is kept between calls,
 * and failures detected here go through one helper that throws, so no partly filled packet is
 * returned.
 */
#include "protocol/packet_json.h"

#include <cstdint>
#include <limits>
#include <string>

#include "base/errors.h"
#include "core/detail/type_name.h"
#include "core/enum_names.h"
#include "protocol/message_catalogue.h"

namespace qel {
namespace {

using Pellan::Core::Message::MessageList;
using Pellan::Core::Message::MessagePtr;
using Pellan::Core::Message::Packet;
using Pellan::Core::Message::PacketType;
using platform::json::Json;

[[noreturn]] void Fail(const std::string& what) {
    throw JsonSerializationError("Packet: " + what);
}

int32_t ReadInt32(const Json& json, const char* name) {
    if (!json.is_number_integer()) Fail(std::string(name) + " is not a whole number");
    // Unsigned values are compared as uint64_t, because a conversion to int64_t would turn
    // 18446744073709551615 into -1 and let it pass. 2147483647 is accepted and 2147483648 is
    // refused.
    if (json.is_number_unsigned() ? json.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                                  : (json.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
                                     json.get<int64_t>() > std::numeric_limits<int32_t>::max())) {
        Fail(std::string(name) + " is out of range");
    }
    return static_cast<int32_t>(json.get<int64_t>());
}

}  // namespace

Json PacketJson::MessageToJson(const Pellan::Core::Message::MessageBase& message) {
    // typeid of the reference gives the object's concrete type and the lookup is exact, so a class
    // derived from a listed message is refused unless it has an entry of its own.
    const auto* entry = MessageCatalogue::Find(typeid(message));
    if (entry == nullptr || entry->ToJson == nullptr) {
        Fail(detail::DotQualifiedName(typeid(message)) + " is not a message of the catalogue");
    }
    return entry->ToJson(message);
}

MessagePtr PacketJson::MessageFromJson(const Json& json) {
    if (!json.is_object()) Fail("a message is not an object");
    const auto type = json.find("$type");
    if (type == json.end() || !type->is_string()) Fail("a message has no \"$type\" text");
    const auto* entry = MessageCatalogue::FindByName(type->get_ref<const std::string&>());
    // SessionMessageBase has an entry but no Create, so its name is refused just like an unknown
    // one.
    if (entry == nullptr || entry->Create == nullptr) Fail("no message is named " + type->get<std::string>());
    MessagePtr message = entry->Create();
    entry->FromJson(json, *message);
    return message;
}

Json PacketJson::ToJson(const Packet& packet) {
    Json json = Json::object();
    json["Type"] = EnumToString(packet.Type);
    if (packet.Type == PacketType::Request || packet.Type == PacketType::Reply) json["RequestId"] = packet.RequestId;
    if (packet.Type == PacketType::Reply) json["ReplyCode"] = packet.ReplyCode;
    if (packet.Message) json["Message"] = MessageToJson(*packet.Message);
    // An empty list is still written, as [], and reads back as an empty list rather than an absent
    // one.
    if (packet.AdditionalMessages) {
        Json list = Json::array();
        for (const MessagePtr& message : *packet.AdditionalMessages) {
            if (!message) Fail("an additional message is null");
            list.push_back(MessageToJson(*message));
        }
        json["AdditionalMessages"] = std::move(list);
    }
    return json;
}

Packet PacketJson::FromJson(const Json& json) {
    if (!json.is_object()) Fail("the packet is not an object");
    Packet packet;
    // Members may come in any order and may be missing: without Type the packet stays Simple, and
    // missing numbers stay 0. RequestId is accepted whatever the Type, though ToJson writes it
    // only for requests and replies.
    for (const auto& [name, value] : json.items()) {
        if (name == "Type") {
            if (!value.is_string()) Fail("Type is not a text");
            const auto type = TryParseEnum<PacketType>(value.get_ref<const std::string&>());
            if (!type || !EnumName(*type)) Fail("Type is not Simple, Request or Reply");
            packet.Type = *type;
        } else if (name == "RequestId") {
            packet.RequestId = ReadInt32(value, "RequestId");
        } else if (name == "ReplyCode") {
            packet.ReplyCode = ReadInt32(value, "ReplyCode");
        } else if (name == "Message") {
            if (!value.is_null()) packet.Message = MessageFromJson(value);
        } else if (name == "AdditionalMessages") {
            if (value.is_null()) continue;
            if (!value.is_array()) Fail("AdditionalMessages is not an array");
            MessageList list;
            for (const Json& message : value) list.push_back(MessageFromJson(message));
            packet.AdditionalMessages = std::move(list);
        } else {
            Fail("no member is named " + name);
        }
    }
    return packet;
}

}  // namespace qel
