#pragma once

// Bounds-checked little-endian reads over the bytes of a packed table file. Every read that would
// pass the end fails with FormatError instead of reading past it.

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>

#include "base/errors.h"

namespace qel {

class PackByteReader {
  public:
    explicit PackByteReader(std::span<const uint8_t> bytes) : _bytes(bytes) {}

    size_t Position() const { return _position; }
    size_t Remaining() const { return _bytes.size() - _position; }

    std::span<const uint8_t> ReadBytes(size_t count, const char* what) {
        if (count > Remaining()) {
            throw FormatError(std::string("Packed table: ") + what + " runs past the end of the data");
        }
        const auto view = _bytes.subspan(_position, count);
        _position += count;
        return view;
    }

    int32_t ReadInt32(const char* what) {
        const auto bytes = ReadBytes(4, what);
        const uint32_t value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                               static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
        return static_cast<int32_t>(value);
    }

    // A length-prefixed UTF-8 text: the byte length as a 7-bit variable-length integer (low groups
    // first, at most five bytes, never negative), then the bytes.
    std::string ReadString(const char* what) {
        uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            if (shift > 28) throw FormatError(std::string("Packed table: ") + what + " has a malformed length");
            const uint8_t byte = ReadBytes(1, what)[0];
            if (shift == 28 && (byte & 0xF8) != 0) {
                throw FormatError(std::string("Packed table: ") + what + " has a malformed length");
            }
            length |= static_cast<uint32_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) break;
        }
        if (length > static_cast<uint32_t>(INT32_MAX)) {
            throw FormatError(std::string("Packed table: ") + what + " has a negative length");
        }
        const auto bytes = ReadBytes(length, what);
        return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }

  private:
    std::span<const uint8_t> _bytes;
    size_t _position = 0;
};

class StreamGenericHelper {
  public:
    StreamGenericHelper() = delete;

    // One key of the index: a 32-bit integer or a length-prefixed text; other key types are refused
    // with NotSupportedError.
    template <class T>
    static T Read(PackByteReader& reader) {
        if constexpr (std::is_same_v<T, int32_t>) {
            return reader.ReadInt32("a key");
        } else if constexpr (std::is_same_v<T, std::string>) {
            return reader.ReadString("a key");
        } else {
            throw NotSupportedError("Packed table: keys of this type cannot be read");
        }
    }

    template <class T>
    static constexpr bool CanRead() {
        return std::is_same_v<T, int32_t> || std::is_same_v<T, std::string>;
    }

    // The fewest bytes one index entry of key type T takes, so a count can be checked before anything
    // is allocated for it.
    template <class T>
    static constexpr size_t MinimumEntrySize() {
        if constexpr (std::is_same_v<T, std::string>) {
            return 1 + 4;
        } else {
            return 4 + 4;
        }
    }
};

}  // namespace qel
