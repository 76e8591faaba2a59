/*
 * Gives the frame codec direct views into a memory stream's buffer, so masking changes the frame
 * in place.
 */
#include "protocol/packet_serializer.h"

#include "base/errors.h"
#include "protocol/memory_stream.h"

namespace qel {

void PacketSerializer::GetBuffers(Stream& stream, int64_t position, int64_t length, std::span<uint8_t>& segment0,
                                  std::span<uint8_t>& segment1) {
    auto* memory = dynamic_cast<MemoryStream*>(&stream);
    if (memory == nullptr) throw InvalidOperationError("Unknown stream!");
    const std::span<uint8_t> buffer = memory->Buffer();
    // Subtracting position avoids an overflowing sum: with 100 bytes, position 90 and length 11
    // fail because 11 exceeds 10.
    if (position < 0 || length < 0 || position > static_cast<int64_t>(buffer.size()) ||
        length > static_cast<int64_t>(buffer.size()) - position) {
        throw ArgumentOutOfRangeError("length");
    }
    segment0 = buffer.subspan(static_cast<size_t>(position), static_cast<size_t>(length));
    segment1 = {};
}

}  // namespace qel
