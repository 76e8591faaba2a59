#include "platform/wire/wire_writer.h"

#include <bit>
#include <string>

#include "base/errors.h"

namespace qel::platform::wire {

void WireWriter::WriteTag(int field, WireType type) {
    if (field < kMinFieldNumber || field > kMaxFieldNumber)
        throw ArgumentOutOfRangeError("field", "Wire: field number " + std::to_string(field) + " is out of range");
    WriteVarint(MakeTag(field, type));
}

void WireWriter::WriteVarint(uint64_t value) {
    uint8_t buffer[kMaxVarintBytes];
    size_t size = 0;
    while (value >= 0x80) {
        buffer[size++] = static_cast<uint8_t>(value | 0x80);
        value >>= 7;
    }
    buffer[size++] = static_cast<uint8_t>(value);
    _bytes.insert(_bytes.end(), buffer, buffer + size);
}

void WireWriter::WriteRawFixed32(uint32_t value) {
    const uint8_t buffer[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                               static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    _bytes.insert(_bytes.end(), buffer, buffer + 4);
}

void WireWriter::WriteRawFixed64(uint64_t value) {
    WriteRawFixed32(static_cast<uint32_t>(value));
    WriteRawFixed32(static_cast<uint32_t>(value >> 32));
}

void WireWriter::WriteRaw(std::span<const uint8_t> bytes) {
    _bytes.insert(_bytes.end(), bytes.begin(), bytes.end());
}

void WireWriter::WriteInt32(int field, int32_t value) {
    WriteInt64(field, value);
}

void WireWriter::WriteInt64(int field, int64_t value) {
    WriteTag(field, WireType::Varint);
    WriteVarint(static_cast<uint64_t>(value));
}

void WireWriter::WriteUInt32(int field, uint32_t value) {
    WriteUInt64(field, value);
}

void WireWriter::WriteUInt64(int field, uint64_t value) {
    WriteTag(field, WireType::Varint);
    WriteVarint(value);
}

void WireWriter::WriteSInt32(int field, int32_t value) {
    WriteTag(field, WireType::Varint);
    WriteVarint(ZigZagEncode32(value));
}

void WireWriter::WriteSInt64(int field, int64_t value) {
    WriteTag(field, WireType::Varint);
    WriteVarint(ZigZagEncode64(value));
}

void WireWriter::WriteBool(int field, bool value) {
    WriteTag(field, WireType::Varint);
    _bytes.push_back(value ? 1 : 0);
}

void WireWriter::WriteFixed32(int field, uint32_t value) {
    WriteTag(field, WireType::Fixed32);
    WriteRawFixed32(value);
}

void WireWriter::WriteFixed64(int field, uint64_t value) {
    WriteTag(field, WireType::Fixed64);
    WriteRawFixed64(value);
}

void WireWriter::WriteSFixed32(int field, int32_t value) {
    WriteFixed32(field, static_cast<uint32_t>(value));
}
void WireWriter::WriteSFixed64(int field, int64_t value) {
    WriteFixed64(field, static_cast<uint64_t>(value));
}
void WireWriter::WriteFloat(int field, float value) {
    WriteFixed32(field, std::bit_cast<uint32_t>(value));
}
void WireWriter::WriteDouble(int field, double value) {
    WriteFixed64(field, std::bit_cast<uint64_t>(value));
}

void WireWriter::WriteString(int field, std::string_view value) {
    WriteBytes(field, {reinterpret_cast<const uint8_t*>(value.data()), value.size()});
}

void WireWriter::WriteBytes(int field, std::span<const uint8_t> value) {
    WriteTag(field, WireType::LengthDelimited);
    WriteVarint(value.size());
    WriteRaw(value);
}

WireWriter::Mark WireWriter::BeginMessage(int field) {
    WriteTag(field, WireType::LengthDelimited);
    // One byte is kept for the length; most nested messages are shorter than 128 bytes.
    _bytes.push_back(0);
    return Mark{_bytes.size()};
}

void WireWriter::EndMessage(Mark mark) {
    const size_t length = _bytes.size() - mark.position;
    const size_t prefix = VarintSize(length);
    if (prefix > 1) _bytes.insert(_bytes.begin() + static_cast<std::ptrdiff_t>(mark.position), prefix - 1, 0);
    uint8_t* out = _bytes.data() + (mark.position - 1);
    uint64_t value = length;
    while (value >= 0x80) {
        *out++ = static_cast<uint8_t>(value | 0x80);
        value >>= 7;
    }
    *out = static_cast<uint8_t>(value);
}

}  // namespace qel::platform::wire
