/*
 * Holds the out-of-line half of the reader: varints and tags the inline paths do not settle,
 * string reading, field skipping and the building of error messages. Each failure ends in Fail,
 * which throws WireFormatError. Reads advance the shared _position, so a caller must consume or
 * skip each field's value before asking for the next tag.
 */
#include "platform/wire/wire_reader.h"

#include <string>
#include <string_view>

#include "base/errors.h"
#include "base/utf16.h"

namespace qel::platform::wire {
namespace {

// Being noreturn lets value-returning functions end in a failure call without a dummy return.
[[noreturn]] void Fail(const std::string& what) {
    throw WireFormatError("Wire: " + what);
}

}  // namespace

void WireReader::FailLength(uint64_t length) const {
    Fail("length " + std::to_string(length) + " exceeds the " + std::to_string(Remaining()) + " bytes left");
}

void WireReader::FailRange(const char* type) {
    Fail(std::string(type) + " value out of range");
}

void WireReader::FailBool(uint64_t value) {
    Fail("bool value " + std::to_string(value) + " is neither 0 nor 1");
}

uint64_t WireReader::ReadVarintSlow() {
    if (Remaining() >= kMaxVarintBytes) {
        // Room for the longest form: no end checks per byte.
        const uint8_t* p = _data.data() + _position;
        uint64_t value = 0;
        for (size_t i = 0; i < kMaxVarintBytes - 1; ++i) {
            // Groups come lowest first: bytes 0xAC 0x02 give 0x2C + (2 << 7) = 300.
            value |= static_cast<uint64_t>(p[i] & 0x7F) << (7 * i);
            if ((p[i] & 0x80) == 0) {
                // On this path _position moves only once the varint is complete; the loop for
                // short input below moves it byte by byte.
                _position += i + 1;
                return value;
            }
        }
        // The tenth group holds only bit 63; anything above it would not fit in 64 bits.
        const uint8_t last = p[kMaxVarintBytes - 1];
        if ((last & 0x7E) != 0) Fail("varint wider than 64 bits");
        if ((last & 0x80) != 0) Fail("varint longer than 10 bytes");
        _position += kMaxVarintBytes;
        return value | static_cast<uint64_t>(last) << 63;
    }
    uint64_t value = 0;
    for (size_t i = 0; i < kMaxVarintBytes; ++i) {
        // Fewer than ten bytes remain here, so the data may end inside the varint and every byte
        // needs its own check.
        if (_position == _data.size()) Fail("truncated varint");
        const uint8_t byte = _data[_position++];
        // The tenth group holds only bit 63; anything above it would not fit in 64 bits.
        if (i == kMaxVarintBytes - 1 && (byte & 0x7E) != 0) Fail("varint wider than 64 bits");
        value |= static_cast<uint64_t>(byte & 0x7F) << (7 * i);
        if ((byte & 0x80) == 0) return value;
    }
    Fail("varint longer than 10 bytes");
}

std::optional<Tag> WireReader::ReadTagSlow() {
    const uint64_t key = ReadVarint();
    // The low three bits are the wire type, the rest the field number: key 0x1A is field 3, type
    // 2.
    const uint64_t field = key >> 3;
    const auto type = static_cast<uint8_t>(key & 7);
    // Field 0 and wire types above 5 are sent here by the inline ReadTag, so these checks also
    // word its errors.
    if (field < kMinFieldNumber || field > kMaxFieldNumber)
        Fail("field number " + std::to_string(field) + " is invalid");
    if (type > 5) Fail("wire type " + std::to_string(type) + " is invalid");
    return Tag{static_cast<int>(field), static_cast<WireType>(type)};
}

std::string WireReader::ReadString() {
    const auto bytes = ReadBytes();
    // The view covers the reader's input without copying; the returned string is separate from it.
    return SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void WireReader::SkipField(WireType type) {
    switch (type) {
        case WireType::Varint:
            // The value is dropped, but decoding it finds its end and still rejects a malformed
            // varint.
            ReadVarint();
            return;
        case WireType::Fixed64:
            Take(8);
            return;
        case WireType::LengthDelimited:
            ReadBytes();
            return;
        case WireType::Fixed32:
            Take(4);
            return;
        // Groups carry no length to jump over, so they fail along with undefined types.
        default:
            Fail("cannot skip a field of wire type " + std::to_string(static_cast<int>(type)));
    }
}

// Kept outside the unnamed namespace because the inline RequireWireType in the header calls it.
void FailWireType(const Tag& tag, WireType expected) {
    Fail("field " + std::to_string(tag.Field) + " has wire type " + std::to_string(static_cast<int>(tag.Type)) +
             ", expected " + std::to_string(static_cast<int>(expected)));
}

}  // namespace qel::platform::wire
