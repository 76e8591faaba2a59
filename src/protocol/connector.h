#pragma once

// The base of every packet sender: it owns the frame codec (the message id table and the body model) and
// converts between packets and the Base64 text that travels over HTTP. Both conversions key the frame
// with the request id, so a request and its reply are masked alike.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/i_log.h"
#include "protocol/packet.h"
#include "protocol/packet_serializer.h"

namespace qel {

class Connector {
  public:
    Connector();
    virtual ~Connector() = default;
    Connector(const Connector&) = delete;
    Connector& operator=(const Connector&) = delete;

    // The Base64 text (padded) of the packet's frame, keyed with its RequestId. Codec errors propagate.
    std::string ToBase64(const Pellan::Core::Message::Packet& packet);
    // Decodes the text and the frame keyed with requestId and hands the packet to getPacket. Any failure
    // (no Base64, a bad check value, packet type or message id, a length that does not add up, a body
    // the model refuses) is logged as "ToPacket Exception" and gives false without calling getPacket.
    bool ToPacket(int32_t requestId, std::string_view base64,
                  const std::function<void(Pellan::Core::Message::Packet)>& getPacket);

    qel::PacketSerializer& PacketSerializer() { return _packetSerializer; }

  protected:
    std::shared_ptr<ILog> _logger;

  private:
    qel::PacketSerializer _packetSerializer;
};

}  // namespace qel
