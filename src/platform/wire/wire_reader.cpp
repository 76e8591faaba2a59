#include "platform/wire/wire_reader.h"

#include <bit>
#include <limits>
#include <string_view>

#include "base/errors.h"
#include "base/utf16.h"

namespace qel::platform::wire {
namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw WireFormatError("Wire: " + what);
}

}  // namespace

std::span<const uint8_t> WireReader::Take(size_t count) {
    if (count > Remaining())
        Fail("length " + std::to_string(count) + " exceeds the " + std::to_string(Remaining()) + " bytes left");
    const auto bytes = _data.subspan(_position, count);
    _position += count;
    return bytes;
}

uint64_t WireReader::ReadVarint() {
    uint64_t value = 0;
    for (size_t i = 0; i < kMaxVarintBytes; ++i) {
        if (_position == _data.size()) Fail("truncated varint");
        const uint8_t byte = _data[_position++];
        // The tenth group holds only bit 63; anything above it would not fit in 64 bits.
        if (i == kMaxVarintBytes - 1 && (byte & 0x7E) != 0) Fail("varint wider than 64 bits");
        value |= static_cast<uint64_t>(byte & 0x7F) << (7 * i);
        if ((byte & 0x80) == 0) return value;
    }
    Fail("varint longer than 10 bytes");
}

std::optional<Tag> WireReader::ReadTag() {
    if (AtEnd()) return std::nullopt;
    const uint64_t key = ReadVarint();
    const uint64_t field = key >> 3;
    const auto type = static_cast<uint8_t>(key & 7);
    if (field < kMinFieldNumber || field > kMaxFieldNumber)
        Fail("field number " + std::to_string(field) + " is invalid");
    if (type > 5) Fail("wire type " + std::to_string(type) + " is invalid");
    return Tag{static_cast<int>(field), static_cast<WireType>(type)};
}

int32_t WireReader::ReadInt32() {
    const uint64_t raw = ReadVarint();
    const auto value = static_cast<int64_t>(raw);
    if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max())
        return static_cast<int32_t>(value);
    if (raw <= std::numeric_limits<uint32_t>::max()) return static_cast<int32_t>(static_cast<uint32_t>(raw));
    Fail("int32 value out of range");
}

int64_t WireReader::ReadInt64() {
    return static_cast<int64_t>(ReadVarint());
}

uint32_t WireReader::ReadUInt32() {
    const uint64_t value = ReadVarint();
    if (value > std::numeric_limits<uint32_t>::max()) Fail("uint32 value out of range");
    return static_cast<uint32_t>(value);
}

int32_t WireReader::ReadSInt32() {
    const uint64_t value = ReadVarint();
    if (value > std::numeric_limits<uint32_t>::max()) Fail("sint32 value out of range");
    return ZigZagDecode32(static_cast<uint32_t>(value));
}

int64_t WireReader::ReadSInt64() {
    return ZigZagDecode64(ReadVarint());
}

bool WireReader::ReadBool() {
    const uint64_t value = ReadVarint();
    if (value > 1) Fail("bool value " + std::to_string(value) + " is neither 0 nor 1");
    return value == 1;
}

uint32_t WireReader::ReadFixed32() {
    const auto b = Take(4);
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
           static_cast<uint32_t>(b[3]) << 24;
}

uint64_t WireReader::ReadFixed64() {
    const uint64_t low = ReadFixed32();
    const uint64_t high = ReadFixed32();
    return low | high << 32;
}

float WireReader::ReadFloat() {
    return std::bit_cast<float>(ReadFixed32());
}
double WireReader::ReadDouble() {
    return std::bit_cast<double>(ReadFixed64());
}

std::span<const uint8_t> WireReader::ReadBytes() {
    const uint64_t length = ReadVarint();
    if (length > Remaining())
        Fail("length " + std::to_string(length) + " exceeds the " + std::to_string(Remaining()) + " bytes left");
    return Take(static_cast<size_t>(length));
}

std::string WireReader::ReadString() {
    const auto bytes = ReadBytes();
    return SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void WireReader::SkipField(WireType type) {
    switch (type) {
        case WireType::Varint:
            ReadVarint();
            return;
        case WireType::Fixed64:
            Take(8);
            return;
        case WireType::LengthDelimited:
            ReadBytes();
            return;
        case WireType::Fixed32:
            Take(4);
            return;
        default:
            Fail("cannot skip a field of wire type " + std::to_string(static_cast<int>(type)));
    }
}

void RequireWireType(const Tag& tag, WireType expected) {
    if (tag.Type != expected)
        Fail("field " + std::to_string(tag.Field) + " has wire type " + std::to_string(static_cast<int>(tag.Type)) +
             ", expected " + std::to_string(static_cast<int>(expected)));
}

}  // namespace qel::platform::wire
