/*
 * Builds the codec once per connector and runs packets through it in both directions. The key is
 * state of the shared serializer, so each conversion sets its own key just before it uses the
 * codec.
 */
#include "protocol/connector.h"

#include <exception>
#include <vector>

#include "base/base64.h"
#include "core/log_manager.h"
#include "core/type_alias_table.h"
#include "protocol/memory_stream.h"
#include "protocol/message_catalogue.h"
#include "protocol/proto_buf_message_serializer.h"

namespace qel {
namespace {

Pellan::Core::Message::PacketSerializerBase::Data MakeCodecData() {
    Pellan::Core::Message::PacketSerializerBase::Data data;
    data.MessageSerializer = std::make_shared<ProtoBufMessageSerializer>(GameCommonSerializer());
    data.TypeTable = std::make_shared<const TypeAliasTable>(
        std::initializer_list<const TypeModule*>{&MessageCatalogue::Module()}, &MessageCatalogue::KeepMessageNamespace,
        &Pellan::Core::Message::PacketSerializerBase::Data::AutoAliasResolver);
    return data;
}

}  // namespace

Connector::Connector() : _logger(LogManager::GetLogger("Connector")), _packetSerializer(MakeCodecData()) {}

std::string Connector::ToBase64(const Pellan::Core::Message::Packet& packet) {
    MemoryStream stream;
    _packetSerializer.SetSerializeWrapKey(packet.RequestId, /*pending=*/false);
    _packetSerializer.Serialize(stream, packet);
    return Base64Encode(stream.Buffer());
}

bool Connector::ToPacket(int32_t requestId, std::string_view base64,
                         const std::function<void(Pellan::Core::Message::Packet)>& getPacket) {
    Pellan::Core::Message::Packet packet;
    try {
        // A named local, because the stream is given a span over these bytes and they must last
        // until Deserialize returns.
        std::vector<uint8_t> bytes = Base64Decode(base64);
        MemoryStream stream{std::span<uint8_t>(bytes)};
        _packetSerializer.SetDeserializeWrapKey(requestId);
        packet = _packetSerializer.Deserialize(stream);
    } catch (const std::exception& e) {
        _logger->Error("ToPacket Exception", e);
        return false;
    }
    // Called outside the try block, so an exception from the receiver reaches the caller and is
    // not logged as a decoding failure. The receiver also gets only a fully decoded packet.
    getPacket(std::move(packet));
    return true;
}

}  // namespace qel
