/*
 * Codes 32-bit integers onto a Stream, as four little-endian bytes or as 7-bit groups. The writers
 * fill a small array first and hand it over in one Write. The zigzag pair only remaps the sign and
 * leaves the bytes to the 7-bit pair, so the 5-byte limit and its error hold there too.
 */
#include "protocol/binary_encoded_int.h"

#include <array>

#include "base/errors.h"

namespace qel::Pellan::Core::Message {

void BinaryEncodedInt::Write32BitEncodedInt(Stream& stream, int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    const std::array<uint8_t, 4> bytes = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
                                          static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)};
    stream.Write(bytes);
}

int32_t BinaryEncodedInt::Read32BitEncodedInt(Stream& stream) {
    std::array<uint8_t, 4> bytes{};
    size_t read = 0;
    // One Read may give fewer bytes than asked for, so the loop goes on until four are in or a
    // read gives 0.
    while (read < bytes.size()) {
        const size_t got = stream.Read(std::span<uint8_t>(bytes).subspan(read));
        if (got == 0) break;
        read += got;
    }
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}

void BinaryEncodedInt::Write7BitEncodedInt(Stream& stream, int32_t value) {
    std::array<uint8_t, 5> bytes{};
    size_t count = 0;
    auto u = static_cast<uint32_t>(value);
    // 300 becomes AC 02: its low seven bits 2C with the top bit set, then 300 >> 7 = 2. The shift
    // is unsigned, so a negative value ends after five bytes.
    while (u >= 0x80) {
        bytes[count++] = static_cast<uint8_t>(u | 0x80);
        u >>= 7;
    }
    bytes[count++] = static_cast<uint8_t>(u);
    stream.Write(std::span<const uint8_t>(bytes.data(), count));
}

int32_t BinaryEncodedInt::Read7BitEncodedInt(Stream& stream) {
    uint32_t result = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        // -1 at the end becomes 0xFF: all bits set, so the value goes on until the overflow error.
        const auto b = static_cast<uint8_t>(stream.ReadByte());
        result |= static_cast<uint32_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0) return static_cast<int32_t>(result);
    }
    throw FormatError("Too many bytes in what should have been a 7 bit encoded Int32.");
}

void BinaryEncodedInt::WriteZigZag7BitEncodedInt(Stream& stream, int32_t value) {
    // The right shift copies the sign into every bit, so -2 becomes FFFFFFFC ^ FFFFFFFF = 3.
    const uint32_t zigzag = (static_cast<uint32_t>(value) << 1) ^ static_cast<uint32_t>(value >> 31);
    Write7BitEncodedInt(stream, static_cast<int32_t>(zigzag));
}

int32_t BinaryEncodedInt::ReadZigZag7BitEncodedInt(Stream& stream) {
    const auto u = static_cast<uint32_t>(Read7BitEncodedInt(stream));
    // The second operand is 0 for an even u and all ones for an odd one: 3 gives 1 ^ FFFFFFFF =
    // -2.
    return static_cast<int32_t>((u >> 1) ^ (~(u & 1) + 1));
}

}  // namespace qel::Pellan::Core::Message
