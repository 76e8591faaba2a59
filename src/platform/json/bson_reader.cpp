/*
 * Decodes a BSON buffer by recursive descent. ReadRoot starts ReadDocument, which walks the
 * elements and passes each value to ReadValue, which calls ReadDocument again for nested documents
 * and arrays. Both return the value and leave the offset after it in _end, which the caller must
 * pick up before the next read overwrites it. Limits narrow on the way down: a value is checked
 * against its innermost document, not just the buffer. Malformed input leaves through Fail as an
 * exception, so no partial result is returned.
 */
#include "platform/json/bson_reader.h"

#include <cstring>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "base/utf16.h"
#include "platform/json/json_date.h"
#include "platform/tz/time_zone.h"

namespace qel::platform::json {
namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw JsonSerializationError("BSON: " + what);
}

// Holds a view of the bytes and a reference to the options, so both must outlive the reader.
class Reader {
  public:
    Reader(std::span<const uint8_t> bytes, const BsonReadOptions& options) : _bytes(bytes), _options(options) {}

    Json ReadRoot() {
        Json root = ReadDocument(0, _bytes.size(), _options.readRootValueAsArray, 1);
        if (_end != _bytes.size()) Fail(std::to_string(_bytes.size() - _end) + " bytes after the document");
        return root;
    }

  private:
    // Reads the document at pos, which must end by limit; sets _end to the byte after it.
    Json ReadDocument(size_t pos, size_t limit, bool asArray, int depth) {
        if (depth > MaxDepth) Fail("nesting deeper than " + std::to_string(MaxDepth) + " levels");
        // Four length bytes and the closing 0 make 5 the smallest document. Callers pass pos no
        // greater than limit, so the subtraction cannot wrap.
        if (limit - pos < 5) Fail("document too short at offset " + std::to_string(pos));
        const int32_t size = Int32At(pos);
        // The sign is tested before the cast, since a negative length would turn into a huge
        // size_t.
        if (size < 5 || static_cast<size_t>(size) > limit - pos) {
            Fail("document length " + std::to_string(size) + " at offset " + std::to_string(pos) + " does not fit");
        }
        const size_t end = pos + static_cast<size_t>(size);
        if (_bytes[end - 1] != 0) Fail("document at offset " + std::to_string(pos) + " is not terminated");
        Json result = asArray ? Json::array() : Json::object();
        size_t at = pos + 4;
        // Elements must end before the closing 0, so that byte is never read as a type. An empty
        // document of size 5 at offset 0 has at and last both 4, and the loop does not run.
        const size_t last = end - 1;
        while (at < last) {
            const uint8_t type = _bytes[at++];
            const size_t nameEnd = FindNul(at, last);
            std::string name = SanitizeUtf8(TextAt(at, nameEnd - at));
            at = nameEnd + 1;
            Json value = ReadValue(type, at, last, depth);
            // ReadValue has moved _end past the value, nested documents included.
            at = _end;
            if (asArray) {
                // Array keys are scanned for their end and then dropped: order in the buffer
                // decides the index, even if the keys say otherwise.
                result.push_back(std::move(value));
            } else {
                // A repeated name overwrites the earlier value.
                result[std::move(name)] = std::move(value);
            }
        }
        _end = end;
        return result;
    }

    // Reads one value of the type at pos within [pos, limit); sets _end past it.
    Json ReadValue(uint8_t type, size_t pos, size_t limit, int depth) {
        switch (type) {
            case 0x01: {  // double
                Need(pos, limit, 8);
                double value;
                uint64_t bits = UInt64At(pos);
                // The bits are assembled from little-endian bytes first, so the result does not
                // depend on the byte order of the host.
                std::memcpy(&value, &bits, sizeof value);
                _end = pos + 8;
                return value;
            }
            case 0x02: {  // string: length including the terminating 0
                Need(pos, limit, 4);
                const int32_t length = Int32At(pos);
                // The length counts the closing 0: "hi" is stored with 3, the empty string with 1.
                // Zeros inside the text are kept, as the end comes from the length.
                if (length < 1 || static_cast<size_t>(length) > limit - pos - 4) Fail("string length does not fit");
                const size_t start = pos + 4;
                if (_bytes[start + static_cast<size_t>(length) - 1] != 0) Fail("string is not terminated");
                _end = start + static_cast<size_t>(length);
                return SanitizeUtf8(TextAt(start, static_cast<size_t>(length) - 1));
            }
            case 0x03:
                return ReadDocument(pos, limit, false, depth + 1);
            case 0x04:
                return ReadDocument(pos, limit, true, depth + 1);
            case 0x05: {  // binary: length, subtype, bytes
                Need(pos, limit, 5);
                const int32_t length = Int32At(pos);
                if (length < 0 || static_cast<size_t>(length) > limit - pos - 5) Fail("binary length does not fit");
                const uint8_t subtype = _bytes[pos + 4];
                size_t start = pos + 5;
                size_t count = static_cast<size_t>(length);
                if (subtype == 0x02) {  // the old binary form repeats the length inside
                    // An outer length of 10 must hold an inner length of 6 and then 6 bytes.
                    // Testing count first keeps Int32At inside the value.
                    if (count < 4 || Int32At(start) != static_cast<int32_t>(count - 4)) Fail("old binary length");
                    start += 4;
                    count -= 4;
                }
                // Taken from the outer length, because start and count may have been shifted by
                // the old form.
                _end = pos + 5 + static_cast<size_t>(length);
                return Json::binary(std::vector<uint8_t>(_bytes.begin() + static_cast<std::ptrdiff_t>(start),
                                                         _bytes.begin() + static_cast<std::ptrdiff_t>(start + count)),
                                    subtype);
            }
            case 0x08: {
                Need(pos, limit, 1);
                const uint8_t value = _bytes[pos];
                if (value > 1) Fail("boolean byte " + std::to_string(value));
                _end = pos + 1;
                return value == 1;
            }
            case 0x09: {
                Need(pos, limit, 8);
                _end = pos + 8;
                return DateText(static_cast<int64_t>(UInt64At(pos)));
            }
            case 0x0A:
                // Null has no bytes, but _end must still be set: a stale offset would send the
                // loop in ReadDocument back to an earlier element.
                _end = pos;
                return nullptr;
            case 0x10:
                Need(pos, limit, 4);
                _end = pos + 4;
                return Int32At(pos);
            case 0x12:
                Need(pos, limit, 8);
                _end = pos + 8;
                return static_cast<int64_t>(UInt64At(pos));
            default:
                Fail("unsupported element type " + std::to_string(type));
        }
    }

    std::string DateText(int64_t milliseconds) const {
        // Milliseconds since 1970 within the DateTime range, checked before any arithmetic.
        constexpr int64_t kMin = -DateTime::UnixEpochTicks / TimeSpan::TicksPerMillisecond;
        // Integer division drops the remainder, so multiplying back below can neither overflow nor
        // pass MaxTicks.
        constexpr int64_t kMax = (DateTime::MaxTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerMillisecond;
        if (milliseconds < kMin || milliseconds > kMax) Fail("date-time outside the DateTime range");
        const DateTime utc(DateTime::UnixEpochTicks + milliseconds * TimeSpan::TicksPerMillisecond, DateTimeKind::Utc);
        switch (_options.dateTimeKind) {
            case DateTimeKind::Utc:
                return DateTimeToJsonText(utc);
            case DateTimeKind::Local: {
                // The offset can push a time near either end of the range out of it, hence a
                // second check after the shift.
                const int64_t local = utc.Ticks() + LocalUtcOffset(utc).Ticks();
                if (local < 0 || local > DateTime::MaxTicks) Fail("date-time outside the DateTime range");
                return DateTimeToJsonText(DateTime(local, DateTimeKind::Local));
            }
            default:
                // Same clock reading as UTC; only the kind differs.
                return DateTimeToJsonText(DateTime(utc.Ticks(), DateTimeKind::Unspecified));
        }
    }

    void Need(size_t pos, size_t limit, size_t count) const {
        // The order matters: with pos beyond limit the unsigned difference would wrap and look
        // like plenty of room.
        if (pos > limit || limit - pos < count)
            Fail("value at offset " + std::to_string(pos) + " runs past its document");
    }
    size_t FindNul(size_t pos, size_t limit) const {
        // Searching only up to limit keeps a name from borrowing the closing 0 of its document. If
        // the type byte was the last one, the search covers no bytes and fails.
        const void* found = std::memchr(_bytes.data() + pos, 0, limit - pos);
        if (found == nullptr) Fail("element name at offset " + std::to_string(pos) + " is not terminated");
        return static_cast<size_t>(static_cast<const uint8_t*>(found) - _bytes.data());
    }
    std::string_view TextAt(size_t pos, size_t count) const {
        // The view aliases the buffer without copying.
        return {reinterpret_cast<const char*>(_bytes.data() + pos), count};
    }
    int32_t Int32At(size_t pos) const {
        // No bounds check here or in UInt64At; callers make sure the bytes exist. Widening to
        // unsigned before shifting keeps a top byte of 0x80 or more from overflowing int. FE FF FF
        // FF gives -2.
        const uint32_t value = static_cast<uint32_t>(_bytes[pos]) | static_cast<uint32_t>(_bytes[pos + 1]) << 8 |
                               static_cast<uint32_t>(_bytes[pos + 2]) << 16 |
                               static_cast<uint32_t>(_bytes[pos + 3]) << 24;
        return static_cast<int32_t>(value);
    }
    uint64_t UInt64At(size_t pos) const {
        uint64_t value = 0;
        // Runs from the last byte to the first, so the byte at pos ends up lowest.
        for (int i = 7; i >= 0; --i) value = value << 8 | _bytes[pos + static_cast<size_t>(i)];
        return value;
    }

    std::span<const uint8_t> _bytes;
    const BsonReadOptions& _options;
    // Offset just past the value or document read last.
    size_t _end = 0;
};

}  // namespace

// The reader lives only for this call, so its reference to a defaulted options temporary stays
// valid.
Json ReadBson(std::span<const uint8_t> bytes, const BsonReadOptions& options) {
    return Reader(bytes, options).ReadRoot();
}

}  // namespace qel::platform::json
