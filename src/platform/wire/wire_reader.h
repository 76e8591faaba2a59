#pragma once

// Reads Protocol Buffers fields from a byte span it never reads past. Malformed input raises
// WireFormatError (base/errors.h): a truncated value, a length beyond the data, a varint
// longer than ten bytes or wider than 64 bits, a field number outside 1 … 2^29-1, wire type 6
// or 7, and values that do not fit the type asked for (an int32 outside its range, a bool
// other than 0 or 1). A message is read as:
//
//   WireReader reader(bytes);
//   while (auto tag = reader.ReadTag()) {
//       switch (tag->Field) {
//           case 1: RequireWireType(*tag, WireType::Varint); count = reader.ReadInt32(); break;
//           case 3: RequireWireType(*tag, WireType::LengthDelimited); ReadTime(reader.ReadMessage()); break;
//           default: reader.SkipField(tag->Type);
//       }
//   }
//
// Byte spans handed out (ReadBytes, ReadMessage) view the reader's input; they live as long
// as it does.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string>

#include "platform/wire/wire_format.h"

namespace qel::platform::wire {

class WireReader {
  public:
    explicit WireReader(std::span<const uint8_t> bytes) : _data(bytes) {}

    bool AtEnd() const { return _position == _data.size(); }
    size_t Position() const { return _position; }
    size_t Remaining() const { return _data.size() - _position; }

    // The next field's tag, or none at the end of the message.
    // The hot paths are forced inline: out of line, their call costs more than their work.
    [[gnu::always_inline]] std::optional<Tag> ReadTag() {
        Tag tag;
        if (!ReadTag(tag)) return std::nullopt;
        return tag;
    }
    // The same into tag, false at the end: a loop over the fields of a large message uses this
    // form, because GCC keeps an optional tag in memory and reads it back wider than it wrote it,
    // a stalled load on every field.
    [[gnu::always_inline]] bool ReadTag(Tag& tag) {
        if (AtEnd()) return false;
        // Tags of fields up to 2047 take one or two bytes: checked here, the rest out of line.
        uint32_t key = _data[_position];
        size_t size = 1;
        if (key >= 0x80) {
            if (Remaining() < 2 || _data[_position + 1] >= 0x80) return ReadTagSlow(tag);
            key = (key & 0x7F) | static_cast<uint32_t>(_data[_position + 1]) << 7;
            size = 2;
        }
        const int field = static_cast<int>(key >> 3);
        const uint32_t type = key & 7;
        if (field == 0 || type > 5) return ReadTagSlow(tag);
        _position += size;
        tag.Field = field;
        tag.Type = static_cast<WireType>(type);
        return true;
    }

    // Values of the current field, by its declared type.
    [[gnu::always_inline]] uint64_t ReadVarint() {
        if (_position < _data.size()) {
            const uint8_t byte = _data[_position];
            if (byte < 0x80) {
                ++_position;
                return byte;
            }
        }
        return ReadVarintSlow();
    }
    // Accepts the sign-extended ten-byte form and the five-byte unsigned form of a negative value.
    int32_t ReadInt32() {
        const uint64_t raw = ReadVarint();
        const auto value = static_cast<int64_t>(raw);
        if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max())
            return static_cast<int32_t>(value);
        if (raw <= std::numeric_limits<uint32_t>::max()) return static_cast<int32_t>(static_cast<uint32_t>(raw));
        FailRange("int32");
    }
    int64_t ReadInt64() { return static_cast<int64_t>(ReadVarint()); }
    uint32_t ReadUInt32() {
        const uint64_t value = ReadVarint();
        if (value > std::numeric_limits<uint32_t>::max()) FailRange("uint32");
        return static_cast<uint32_t>(value);
    }
    uint64_t ReadUInt64() { return ReadVarint(); }
    int32_t ReadSInt32() {
        const uint64_t value = ReadVarint();
        if (value > std::numeric_limits<uint32_t>::max()) FailRange("sint32");
        return ZigZagDecode32(static_cast<uint32_t>(value));
    }
    int64_t ReadSInt64() { return ZigZagDecode64(ReadVarint()); }
    bool ReadBool() {
        const uint64_t value = ReadVarint();
        if (value > 1) FailBool(value);
        return value == 1;
    }
    uint32_t ReadFixed32() {
        const uint8_t* b = Take(4).data();
        return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
               static_cast<uint32_t>(b[3]) << 24;
    }
    uint64_t ReadFixed64() {
        const uint8_t* b = Take(8).data();
        uint64_t value = 0;
        for (int i = 7; i >= 0; --i) value = value << 8 | b[i];
        return value;
    }
    int32_t ReadSFixed32() { return static_cast<int32_t>(ReadFixed32()); }
    int64_t ReadSFixed64() { return static_cast<int64_t>(ReadFixed64()); }
    float ReadFloat() { return std::bit_cast<float>(ReadFixed32()); }
    double ReadDouble() { return std::bit_cast<double>(ReadFixed64()); }
    std::span<const uint8_t> ReadBytes() {
        const uint64_t length = ReadVarint();
        if (length > Remaining()) FailLength(length);
        const auto bytes = _data.subspan(_position, static_cast<size_t>(length));
        _position += static_cast<size_t>(length);
        return bytes;
    }
    // Invalid UTF-8 becomes U+FFFD, as the runtime's decoder did.
    std::string ReadString();
    // A reader over the nested message's bytes; this reader moves past them.
    WireReader ReadMessage() { return WireReader(ReadBytes()); }

    // Skips a field of wire type 0, 1, 2 or 5; groups (3, 4) and other types fail.
    void SkipField(WireType type);

  private:
    std::span<const uint8_t> Take(size_t count) {
        if (count > Remaining()) FailLength(count);
        const auto bytes = _data.subspan(_position, count);
        _position += count;
        return bytes;
    }
    std::optional<Tag> ReadTagSlow();
    bool ReadTagSlow(Tag& tag) {
        const std::optional<Tag> slow = ReadTagSlow();
        if (slow) tag = *slow;
        return slow.has_value();
    }
    uint64_t ReadVarintSlow();
    [[noreturn]] void FailLength(uint64_t length) const;
    [[noreturn]] static void FailRange(const char* type);
    [[noreturn]] static void FailBool(uint64_t value);

    std::span<const uint8_t> _data;
    size_t _position = 0;
};

[[noreturn]] void FailWireType(const Tag& tag, WireType expected);

// WireFormatError unless the field came in the expected wire type.
inline void RequireWireType(const Tag& tag, WireType expected) {
    if (tag.Type != expected) FailWireType(tag, expected);
}

}  // namespace qel::platform::wire
