/*
 * Reads, writes and seeks over one position that reads and writes share. Writes go through
 * Reserve, which checks or grows the bytes, and the position moves only after Reserve has
 * succeeded, so a write that throws leaves it where it was.
 */
#include "protocol/memory_stream.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "base/errors.h"

namespace qel {

void MemoryStream::SetPosition(int64_t position) {
    if (position < 0) throw ArgumentOutOfRangeError("value");
    // A position past the end is accepted; reads there return -1 or 0.
    _position = static_cast<size_t>(position);
}

int MemoryStream::ReadByte() {
    if (_position >= Size()) return -1;
    return Buffer()[_position++];
}

size_t MemoryStream::Read(std::span<uint8_t> buffer) {
    const size_t size = Size();
    if (_position >= size) return 0;
    const size_t count = std::min(buffer.size(), size - _position);
    std::memcpy(buffer.data(), Buffer().data() + _position, count);
    _position += count;
    return count;
}

uint8_t* MemoryStream::Reserve(size_t count) {
    // Compared by subtraction, since _position + count could wrap.
    if (count > std::numeric_limits<size_t>::max() - _position) {
        throw NotSupportedError("MemoryStream: the stream cannot grow that far");
    }
    const size_t end = _position + count;
    if (_fixed) {
        if (end > _view.size()) throw NotSupportedError("Memory stream is not expandable.");
    } else if (end > _owned.size()) {
        // With 4 bytes held and the position at 6, a 2-byte write resizes to 8, and bytes 4 and 5
        // become 0.
        _owned.resize(end);
    }
    return Buffer().data() + _position;
}

void MemoryStream::Write(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return;
    uint8_t* target = Reserve(bytes.size());
    std::memcpy(target, bytes.data(), bytes.size());
    _position += bytes.size();
}

void MemoryStream::WriteByte(uint8_t value) {
    *Reserve(1) = value;
    ++_position;
}

std::vector<uint8_t> MemoryStream::ToArray() const {
    const auto bytes = Buffer();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace qel
