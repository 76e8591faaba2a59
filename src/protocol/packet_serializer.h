#pragma once

// The game's frame codec: the base codec over in-memory frames only. Any other stream is refused with
// InvalidOperationError "Unknown stream!".

#include "protocol/packet_serializer_base.h"

namespace qel {

class PacketSerializer final : public Pellan::Core::Message::PacketSerializerBase {
  public:
    explicit PacketSerializer(Data data) : PacketSerializerBase(std::move(data)) {}

    // The whole range as segment0; a range outside the stream is ArgumentOutOfRangeError.
    void GetBuffers(Stream& stream, int64_t position, int64_t length, std::span<uint8_t>& segment0,
                    std::span<uint8_t>& segment1) override;
};

}  // namespace qel
