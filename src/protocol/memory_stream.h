#pragma once

// A stream over bytes in memory: either its own growable buffer, or a fixed view of somebody else's
// bytes that may be changed in place but never grown (how a received frame is unmasked without a copy).
//
//   MemoryStream frame;                            // growable
//   serializer.Serialize(frame, packet);
//   std::vector<uint8_t> bytes = frame.ToArray();
//
//   MemoryStream received(std::span<uint8_t>(bytes));  // fixed view, changed in place
//   Packet packet = serializer.Deserialize(received);

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "protocol/stream.h"

namespace qel {

class MemoryStream final : public Stream {
  public:
    MemoryStream() = default;
    explicit MemoryStream(size_t capacity) { _owned.reserve(capacity); }
    // A fixed view: writes change the viewed bytes and fail past their end; the bytes must outlive it.
    explicit MemoryStream(std::span<uint8_t> view) : _view(view), _fixed(true) {}

    int64_t Length() const override { return static_cast<int64_t>(Size()); }
    int64_t Position() const override { return static_cast<int64_t>(_position); }
    void SetPosition(int64_t position) override;

    int ReadByte() override;
    size_t Read(std::span<uint8_t> buffer) override;
    void Write(std::span<const uint8_t> bytes) override;
    void WriteByte(uint8_t value) override;

    // Every byte of the stream, whatever the position.
    std::span<uint8_t> Buffer() { return _fixed ? _view : std::span<uint8_t>(_owned); }
    std::span<const uint8_t> Buffer() const {
        return _fixed ? std::span<const uint8_t>(_view) : std::span<const uint8_t>(_owned);
    }
    std::vector<uint8_t> ToArray() const;

  private:
    size_t Size() const { return _fixed ? _view.size() : _owned.size(); }
    // Makes room for `count` bytes at the position, zero-filling any gap before it.
    uint8_t* Reserve(size_t count);

    std::vector<uint8_t> _owned;
    std::span<uint8_t> _view;
    bool _fixed = false;
    size_t _position = 0;
};

}  // namespace qel
