#pragma once

// A frame codec as a connection sees it. The HTTP transport uses Serialize and Deserialize; the length
// and header probes serve a streaming transport.

#include <any>
#include <cstdint>

#include "core/type_info.h"
#include "protocol/packet.h"
#include "protocol/parse_header_result.h"
#include "protocol/stream.h"

namespace qel::Pellan::Framework::Network::Connection {

class IPacketSerializer {
  public:
    virtual ~IPacketSerializer() = default;

    virtual int32_t EstimateLength(const Core::Message::Packet& packet) = 0;
    // Writes one frame at the stream's position and leaves the position after it.
    virtual void Serialize(Stream& stream, const Core::Message::Packet& packet) = 0;
    // The size of the frame at the position (0 when fewer than 4 bytes remain); the position stays.
    virtual int64_t PeekLength(Stream& stream) = 0;
    // Reads one frame at the position; every failure is an error with a fixed text.
    virtual Core::Message::Packet Deserialize(Stream& stream) = 0;
    // A probe of the frame's first message without reading its body. `extraInfo` receives what the
    // result code needs: the remaining byte count, the packet type, the unknown id, the error
    // (std::exception_ptr) or whether additional messages follow.
    virtual ParseHeaderResult TryParseHeader(Stream& stream, const TypeInfo*& messageType, int32_t& messageLength,
                                             std::any& extraInfo) = 0;
};

}  // namespace qel::Pellan::Framework::Network::Connection
