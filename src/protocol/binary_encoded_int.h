#pragma once

// The integer codings of the packet frame: fixed 4-byte little-endian ints, and 7-bit groups (least
// significant first, top bit set while more follow) of the value taken as unsigned 32-bit, plain or
// zigzag-coded. 127 is 7F, 128 is 80 01, -1 is FF FF FF FF 0F; zigzag 1 is 02, -1 is 01.

#include <cstdint>

#include "protocol/stream.h"

namespace qel::Pellan::Core::Message {

class BinaryEncodedInt {
  public:
    BinaryEncodedInt() = delete;

    static void Write32BitEncodedInt(Stream& stream, int32_t value);
    // Bytes missing at the end of the stream count as 0.
    static int32_t Read32BitEncodedInt(Stream& stream);

    static void Write7BitEncodedInt(Stream& stream, int32_t value);
    // At most 5 bytes; a fifth byte with its top bit set is FormatError "Too many bytes in what should
    // have been a 7 bit encoded Int32.". Reading past the end counts as bytes with every bit set, so a
    // cut-off value ends in that error too.
    static int32_t Read7BitEncodedInt(Stream& stream);

    static void WriteZigZag7BitEncodedInt(Stream& stream, int32_t value);
    static int32_t ReadZigZag7BitEncodedInt(Stream& stream);
};

}  // namespace qel::Pellan::Core::Message
