#pragma once

// A seekable byte stream, the runtime's abstraction the frame codec is written against. The game only
// ever hands the codec a MemoryStream; the base exists so the codec can refuse anything else.

#include <cstddef>
#include <cstdint>
#include <span>

namespace qel {

class Stream {
  public:
    virtual ~Stream() = default;

    virtual int64_t Length() const = 0;
    virtual int64_t Position() const = 0;
    // ArgumentOutOfRangeError for a negative position; a position past the end is allowed and the
    // next write fills the gap with zeros.
    virtual void SetPosition(int64_t position) = 0;

    // The next byte, or -1 at the end.
    virtual int ReadByte() = 0;
    // Up to buffer.size() bytes; fewer at the end.
    virtual size_t Read(std::span<uint8_t> buffer) = 0;
    // NotSupportedError on a stream that cannot take the bytes.
    virtual void Write(std::span<const uint8_t> bytes) = 0;
    virtual void WriteByte(uint8_t value) = 0;
};

}  // namespace qel
