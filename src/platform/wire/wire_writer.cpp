#include "platform/wire/wire_writer.h"

#include <string>

#include "base/errors.h"

namespace qel::platform::wire {

void WireWriter::FailField(int field) {
    throw ArgumentOutOfRangeError("field", "Wire: field number " + std::to_string(field) + " is out of range");
}

void WireWriter::WriteLongVarint(uint64_t value) {
    const size_t at = _bytes.size();
    const size_t size = VarintSize(value);
    _bytes.resize(at + size);
    uint8_t* out = _bytes.data() + at;
    for (size_t i = 0; i + 1 < size; ++i) {
        out[i] = static_cast<uint8_t>(value | 0x80);
        value >>= 7;
    }
    out[size - 1] = static_cast<uint8_t>(value);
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
