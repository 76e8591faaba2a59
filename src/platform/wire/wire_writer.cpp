#include "platform/wire/wire_writer.h"

#include <string>

#include "base/errors.h"

namespace qel::platform::wire {

void WireWriter::FailField(int field) {
    throw ArgumentOutOfRangeError("field", "Wire: field number " + std::to_string(field) + " is out of range");
}

void WireWriter::WriteLongVarint(uint64_t value) {
    // Byte by byte: a push costs less than computing the size first and zeroing the room for it.
    while (value >= 0x80) {
        _bytes.push_back(static_cast<uint8_t>(value | 0x80));
        value >>= 7;
    }
    _bytes.push_back(static_cast<uint8_t>(value));
}

void WireWriter::EndLongMessage(Mark mark, size_t length) {
    const size_t prefix = VarintSize(length);
    _bytes.insert(_bytes.begin() + static_cast<std::ptrdiff_t>(mark.position), prefix - 1, 0);
    uint8_t* out = _bytes.data() + (mark.position - 1);
    uint64_t value = length;
    while (value >= 0x80) {
        *out++ = static_cast<uint8_t>(value | 0x80);
        value >>= 7;
    }
    *out = static_cast<uint8_t>(value);
}

}  // namespace qel::platform::wire
