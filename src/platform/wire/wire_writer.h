#pragma once

// Writes Protocol Buffers fields into a byte buffer. Every value method writes one whole
// field (its tag, then the value); the raw methods exist for the rare forms that need them.
// A message is the bare sequence of its fields; a nested message is a length-delimited field
// whose length prefix is the shortest varint:
//
//   WireWriter writer;
//   writer.WriteString(1, tag);
//   writer.WriteMessage(3, [&](WireWriter& w) { w.WriteSInt64(1, amount); });
//   std::vector<uint8_t> bytes = std::move(writer).TakeBytes();
//
// Which fields a message leaves out (zeros, nulls) is the caller's rule, not the writer's.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/wire/wire_format.h"

namespace qel::platform::wire {

class WireWriter {
  public:
    // Where a length-delimited field's body starts; returned by BeginMessage.
    struct Mark {
        size_t position = 0;
    };

    WireWriter() = default;
    explicit WireWriter(size_t reserve) { _bytes.reserve(reserve); }

    // A negative int32 is sign-extended to 64 bits and takes ten bytes, as the format requires.
    void WriteInt32(int field, int32_t value) { WriteInt64(field, value); }
    void WriteInt64(int field, int64_t value) {
        WriteTag(field, WireType::Varint);
        WriteVarint(static_cast<uint64_t>(value));
    }
    void WriteUInt32(int field, uint32_t value) { WriteUInt64(field, value); }
    void WriteUInt64(int field, uint64_t value) {
        WriteTag(field, WireType::Varint);
        WriteVarint(value);
    }
    void WriteSInt32(int field, int32_t value) {  // zigzag
        WriteTag(field, WireType::Varint);
        WriteVarint(ZigZagEncode32(value));
    }
    void WriteSInt64(int field, int64_t value) {  // zigzag
        WriteTag(field, WireType::Varint);
        WriteVarint(ZigZagEncode64(value));
    }
    void WriteBool(int field, bool value) {
        WriteTag(field, WireType::Varint);
        _bytes.push_back(value ? 1 : 0);
    }
    void WriteFixed32(int field, uint32_t value) {
        WriteTag(field, WireType::Fixed32);
        WriteRawFixed32(value);
    }
    void WriteFixed64(int field, uint64_t value) {
        WriteTag(field, WireType::Fixed64);
        WriteRawFixed64(value);
    }
    void WriteSFixed32(int field, int32_t value) { WriteFixed32(field, static_cast<uint32_t>(value)); }
    void WriteSFixed64(int field, int64_t value) { WriteFixed64(field, static_cast<uint64_t>(value)); }
    void WriteFloat(int field, float value) { WriteFixed32(field, std::bit_cast<uint32_t>(value)); }
    void WriteDouble(int field, double value) { WriteFixed64(field, std::bit_cast<uint64_t>(value)); }
    void WriteString(int field, std::string_view value) {
        WriteBytes(field, {reinterpret_cast<const uint8_t*>(value.data()), value.size()});
    }
    void WriteBytes(int field, std::span<const uint8_t> value) {
        WriteTag(field, WireType::LengthDelimited);
        WriteVarint(value.size());
        WriteRaw(value);
    }

    // A nested message: the tag, then body(*this) prefixed with its length.
    template <class Body>
    void WriteMessage(int field, Body&& body) {
        const Mark mark = BeginMessage(field);
        std::forward<Body>(body)(*this);
        EndMessage(mark);
    }
    // The open-coded form of WriteMessage; every BeginMessage needs its EndMessage, innermost first.
    Mark BeginMessage(int field) {
        WriteTag(field, WireType::LengthDelimited);
        // One byte is kept for the length; most nested messages are shorter than 128 bytes.
        _bytes.push_back(0);
        return Mark{_bytes.size()};
    }
    void EndMessage(Mark mark) {
        const size_t length = _bytes.size() - mark.position;
        if (length < 0x80) {
            _bytes[mark.position - 1] = static_cast<uint8_t>(length);
        } else {
            EndLongMessage(mark, length);
        }
    }

    // ArgumentOutOfRangeError for a field number outside 1 … 2^29-1.
    [[gnu::always_inline]] void WriteTag(int field, WireType type) {
        if (field < kMinFieldNumber || field > kMaxFieldNumber) FailField(field);
        WriteVarint(MakeTag(field, type));
    }
    // One-byte values (most tags, lengths and counts) are one push; longer ones out of line.
    [[gnu::always_inline]] void WriteVarint(uint64_t value) {
        if (value < 0x80) {
            _bytes.push_back(static_cast<uint8_t>(value));
        } else {
            WriteLongVarint(value);
        }
    }
    void WriteRawFixed32(uint32_t value) {
        const uint8_t buffer[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                                   static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
        _bytes.insert(_bytes.end(), buffer, buffer + 4);
    }
    void WriteRawFixed64(uint64_t value) {
        WriteRawFixed32(static_cast<uint32_t>(value));
        WriteRawFixed32(static_cast<uint32_t>(value >> 32));
    }
    void WriteRaw(std::span<const uint8_t> bytes) { _bytes.insert(_bytes.end(), bytes.begin(), bytes.end()); }

    const std::vector<uint8_t>& Bytes() const& { return _bytes; }
    std::vector<uint8_t> TakeBytes() && { return std::move(_bytes); }
    size_t Size() const { return _bytes.size(); }

  private:
    void WriteLongVarint(uint64_t value);
    void EndLongMessage(Mark mark, size_t length);
    [[noreturn]] static void FailField(int field);

    std::vector<uint8_t> _bytes;
};

}  // namespace qel::platform::wire
