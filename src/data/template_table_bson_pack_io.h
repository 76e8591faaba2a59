#pragma once

// The packed table file ("TBP1"), all integers little-endian:
//   "TBP1" | count (int32) | index length (int32) | index: count x (key, value length int32) | values
// Each value is one row's BSON document; the values follow one another in index order. Bytes after the
// value block are not read.
//
// Every size is checked before it is used: a negative or oversized count or length, an index whose
// entries do not fill exactly its stated length, and lengths that run past the data fail with
// FormatError, and nothing is allocated from an unchecked size.

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "base/errors.h"
#include "data/stream_generic_helper.h"

namespace qel {

template <class TKey>
class TemplateTableBsonPackIO {
  public:
    TemplateTableBsonPackIO() = delete;

    struct Header {
        std::vector<TKey> keys;
        std::vector<int32_t> valueLengths;
        std::span<const uint8_t> valueBuf;  // the whole value block, a view into the file's bytes
    };

    static Header LoadHeader(std::span<const uint8_t> stream) {
        if constexpr (!StreamGenericHelper::CanRead<TKey>()) {
            throw NotSupportedError("Packed table: keys of this type cannot be read");
        }
        PackByteReader reader(stream);
        if (stream.size() < 4 || stream[0] != 'T' || stream[1] != 'B' || stream[2] != 'P' || stream[3] != '1') {
            throw FormatError("Signature mismatch");
        }
        reader.ReadBytes(4, "the signature");
        const int32_t count = reader.ReadInt32("the row count");
        const int32_t indexLength = reader.ReadInt32("the index length");
        if (count < 0) throw FormatError("Packed table: the row count is negative");
        if (indexLength < 0) throw FormatError("Packed table: the index length is negative");
        const auto indexBytes = reader.ReadBytes(static_cast<size_t>(indexLength), "the index");
        if (static_cast<size_t>(count) > indexBytes.size() / StreamGenericHelper::MinimumEntrySize<TKey>()) {
            throw FormatError("Packed table: the index is too short for " + std::to_string(count) + " rows");
        }

        Header header;
        header.keys.reserve(static_cast<size_t>(count));
        header.valueLengths.reserve(static_cast<size_t>(count));
        PackByteReader index(indexBytes);
        int64_t total = 0;
        for (int32_t i = 0; i < count; ++i) {
            header.keys.push_back(StreamGenericHelper::Read<TKey>(index));
            const int32_t length = index.ReadInt32("a value length");
            if (length < 0) throw FormatError("Packed table: row " + std::to_string(i) + " has a negative length");
            total += length;
            if (total > static_cast<int64_t>(reader.Remaining())) {
                throw FormatError("Packed table: the row lengths run past the end of the data");
            }
            header.valueLengths.push_back(length);
        }
        if (index.Remaining() != 0) {
            throw FormatError("Packed table: the index holds " + std::to_string(index.Remaining()) +
                              " bytes more than its entries");
        }
        header.valueBuf = reader.ReadBytes(static_cast<size_t>(total), "the value block");
        return header;
    }
};

}  // namespace qel
