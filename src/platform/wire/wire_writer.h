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
    void WriteInt32(int field, int32_t value);
    void WriteInt64(int field, int64_t value);
    void WriteUInt32(int field, uint32_t value);
    void WriteUInt64(int field, uint64_t value);
    void WriteSInt32(int field, int32_t value);  // zigzag
    void WriteSInt64(int field, int64_t value);  // zigzag
    void WriteBool(int field, bool value);
    void WriteFixed32(int field, uint32_t value);
    void WriteFixed64(int field, uint64_t value);
    void WriteSFixed32(int field, int32_t value);
    void WriteSFixed64(int field, int64_t value);
    void WriteFloat(int field, float value);
    void WriteDouble(int field, double value);
    void WriteString(int field, std::string_view value);
    void WriteBytes(int field, std::span<const uint8_t> value);

    // A nested message: the tag, then body(*this) prefixed with its length.
    template <class Body>
    void WriteMessage(int field, Body&& body) {
        const Mark mark = BeginMessage(field);
        std::forward<Body>(body)(*this);
        EndMessage(mark);
    }
    // The open-coded form of WriteMessage; every BeginMessage needs its EndMessage, innermost first.
    Mark BeginMessage(int field);
    void EndMessage(Mark mark);

    // ArgumentOutOfRangeError for a field number outside 1 … 2^29-1.
    void WriteTag(int field, WireType type);
    void WriteVarint(uint64_t value);
    void WriteRawFixed32(uint32_t value);
    void WriteRawFixed64(uint64_t value);
    void WriteRaw(std::span<const uint8_t> bytes);

    const std::vector<uint8_t>& Bytes() const& { return _bytes; }
    std::vector<uint8_t> TakeBytes() && { return std::move(_bytes); }
    size_t Size() const { return _bytes.size(); }

  private:
    std::vector<uint8_t> _bytes;
};

}  // namespace qel::platform::wire
