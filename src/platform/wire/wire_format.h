#pragma once

// The Protocol Buffers wire format: wire types, tags, zigzag coding and varint sizes,
// shared by WireWriter and WireReader.

#include <bit>
#include <cstddef>
#include <cstdint>

namespace qel::platform::wire {

enum class WireType : uint8_t {
    Varint = 0,
    Fixed64 = 1,
    LengthDelimited = 2,
    StartGroup = 3,  // groups are deprecated; nothing here reads or writes them
    EndGroup = 4,
    Fixed32 = 5,
};

inline constexpr int kMinFieldNumber = 1;
inline constexpr int kMaxFieldNumber = (1 << 29) - 1;
// A 64-bit value needs at most ten 7-bit groups.
inline constexpr size_t kMaxVarintBytes = 10;

struct Tag {
    int Field = 0;
    WireType Type = WireType::Varint;

    friend bool operator==(const Tag&, const Tag&) = default;
};

constexpr uint32_t MakeTag(int field, WireType type) {
    return (static_cast<uint32_t>(field) << 3) | static_cast<uint32_t>(type);
}

constexpr uint64_t ZigZagEncode64(int64_t value) {
    return (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63);
}
constexpr int64_t ZigZagDecode64(uint64_t value) {
    return static_cast<int64_t>((value >> 1) ^ (~(value & 1) + 1));
}
constexpr uint32_t ZigZagEncode32(int32_t value) {
    return (static_cast<uint32_t>(value) << 1) ^ static_cast<uint32_t>(value >> 31);
}
constexpr int32_t ZigZagDecode32(uint32_t value) {
    return static_cast<int32_t>((value >> 1) ^ (~(value & 1) + 1));
}

constexpr size_t VarintSize(uint64_t value) {
    return (static_cast<size_t>(std::bit_width(value | 1)) + 6) / 7;
}

}  // namespace qel::platform::wire
