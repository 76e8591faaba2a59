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

#include <cstddef>
#include <cstdint>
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
    std::optional<Tag> ReadTag();

    // Values of the current field, by its declared type.
    uint64_t ReadVarint();
    // Accepts the sign-extended ten-byte form and the five-byte unsigned form of a negative value.
    int32_t ReadInt32();
    int64_t ReadInt64();
    uint32_t ReadUInt32();
    uint64_t ReadUInt64() { return ReadVarint(); }
    int32_t ReadSInt32();
    int64_t ReadSInt64();
    bool ReadBool();
    uint32_t ReadFixed32();
    uint64_t ReadFixed64();
    int32_t ReadSFixed32() { return static_cast<int32_t>(ReadFixed32()); }
    int64_t ReadSFixed64() { return static_cast<int64_t>(ReadFixed64()); }
    float ReadFloat();
    double ReadDouble();
    std::span<const uint8_t> ReadBytes();
    // Invalid UTF-8 becomes U+FFFD, as the runtime's decoder did.
    std::string ReadString();
    // A reader over the nested message's bytes; this reader moves past them.
    WireReader ReadMessage() { return WireReader(ReadBytes()); }

    // Skips a field of wire type 0, 1, 2 or 5; groups (3, 4) and other types fail.
    void SkipField(WireType type);

  private:
    std::span<const uint8_t> Take(size_t count);

    std::span<const uint8_t> _data;
    size_t _position = 0;
};

// WireFormatError unless the field came in the expected wire type.
void RequireWireType(const Tag& tag, WireType expected);

}  // namespace qel::platform::wire
