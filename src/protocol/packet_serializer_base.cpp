/*
 * Turns packets into masked frames with a check value, and back. A frame is a 32-bit length, a
 * 32-bit check value and a masked payload holding a flags byte, the ids, the main message and the
 * counted additional ones. Writing lays down the plain payload first, then returns to fill in the
 * length, mask the bytes and store the check value; reading unmasks and checks the whole payload
 * before parsing it. Each direction has its own wrap key, which advances once per frame, so frames
 * must be read in the order they were written.
 */
#include "protocol/packet_serializer_base.h"

#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <typeindex>
#include <vector>

#include "base/errors.h"
#include "base/format.h"
#include "core/djb2_hash.h"
#include "protocol/binary_encoded_int.h"
#include "protocol/io_error.h"

namespace qel::Pellan::Core::Message {
namespace {

// The low two bits of the flags byte hold the packet type and the top two say which messages
// follow; reading ignores the bits between. 0xC1 is type 1 with a main message and additional
// ones.
constexpr uint8_t kTypeMask = 0x03;
constexpr uint8_t kAdditionalMessagesFlag = 0x40;
constexpr uint8_t kMessageFlag = 0x80;
// Four bytes of length and four of check value, neither of them masked.
constexpr int64_t kHeaderSize = 8;
// The probe unmasks this much of the payload: enough for the flags, ids, code and the first entry's head.
constexpr int64_t kProbeSize = 20;

// Lengths and the additional message count travel as signed 32-bit values, so anything above
// 2147483647 is refused rather than truncated.
int32_t ToInt32Length(int64_t length) {
    if (length > std::numeric_limits<int32_t>::max()) {
        throw NotSupportedError("PacketSerializer: a frame cannot be larger than 2 GiB");
    }
    return static_cast<int32_t>(length);
}

}  // namespace

// Keeps the low 21 bits, so an id is at most 2097151 and fits three 7-bit groups. Ids 1 to 127 are
// multiplied out of the one-byte range, 5 becoming 655, while 0 stays 0. Different hashes can
// yield the same id.
int32_t PacketSerializerBase::Data::AutoAliasFromHash(uint32_t hash) {
    const auto id = static_cast<int32_t>(hash & ((1u << 21) - 1));
    return id < 128 ? id * 131 : id;
}

int32_t PacketSerializerBase::Data::AutoAliasResolver(const TypeInfo& type) {
    return AutoAliasFromHash(Djb2Hash::GetHash(type.FullName()));
}

namespace {

// Words are loaded in host order and the frame's are little-endian.
static_assert(std::endian::native == std::endian::little, "the check value assumes a little-endian host");

// Folds plain bytes into the check value and masks (or, unmasking, first unmasks) them in place. The
// check value is the XOR of little-endian 32-bit words, so whole words are taken eight bytes at a time
// once the index is word-aligned.
template <bool Unmask>
void MaskAndFold(std::span<uint8_t> bytes, uint8_t key, uint32_t& hash, uint32_t& index) {
    size_t i = 0;
    // The check value covers plain bytes, so unmasking comes before the fold and masking after it.
    // The index selects the byte's place in its word: index 5 shifts by 8 bits.
    const auto step = [&](uint8_t& b) {
        if (Unmask) b ^= key;
        hash ^= static_cast<uint32_t>(b) << (8 * (index & 3));
        if (!Unmask) b ^= key;
        ++index;
    };
    while (i < bytes.size() && (index & 3) != 0) step(bytes[i++]);
    // The multiplication repeats the key byte in all eight positions: 0x5A gives
    // 0x5A5A5A5A5A5A5A5A.
    const uint64_t key64 = 0x0101010101010101ull * key;
    uint64_t folded = 0;
    // Alignment here is that of the payload index, not of the address, hence the memcpy. Steps of
    // eight keep the index word-aligned, so each half of the 64-bit word is one whole check word.
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        if (Unmask) word ^= key64;
        folded ^= word;
        if (!Unmask) word ^= key64;
        std::memcpy(bytes.data() + i, &word, 8);
        index += 8;
    }
    // XOR does not depend on order, so the two halves can be merged once after the loop instead of
    // in each step.
    hash ^= static_cast<uint32_t>(folded) ^ static_cast<uint32_t>(folded >> 32);
    while (i < bytes.size()) step(bytes[i++]);
}

}  // namespace

// Hash and Index carry over between calls, so a payload split in two segments gives the same
// result as a joined one, provided the segments come in order. Only the low eight bits of Key
// mask: 0x134 acts as 0x34, and 0 leaves the bytes as they are but still folds them.
void PacketSerializerBase::EncryptContext::Apply(std::span<uint8_t> bytes) {
    auto hash = static_cast<uint32_t>(Hash);
    auto index = static_cast<uint32_t>(Index);
    MaskAndFold</*Unmask=*/false>(bytes, static_cast<uint8_t>(Key), hash, index);
    Hash = static_cast<int32_t>(hash);
    Index = static_cast<int32_t>(index);
}

// Leaves the plain bytes in place and their check value in Hash, ready to compare with the one in
// the frame header.
void PacketSerializerBase::DecryptContext::Apply(std::span<uint8_t> bytes) {
    auto hash = static_cast<uint32_t>(Hash);
    auto index = static_cast<uint32_t>(Index);
    MaskAndFold</*Unmask=*/true>(bytes, static_cast<uint8_t>(Key), hash, index);
    Hash = static_cast<int32_t>(hash);
    Index = static_cast<int32_t>(index);
}

PacketSerializerBase::StreamLengthMarker::StreamLengthMarker(Stream& stream, bool skipLengthSlot)
    : _stream(stream), _start(stream.Position()) {
    if (skipLengthSlot) _stream.SetPosition(_start + 4);
}

// The length leaves out its own four-byte slot: a slot at 100 and a stream position of 130 give
// 26. Without seekToEnd the stream is left just after the slot.
void PacketSerializerBase::StreamLengthMarker::WriteLength(bool seekToEnd) {
    _end = _stream.Position();
    _stream.SetPosition(_start);
    BinaryEncodedInt::Write32BitEncodedInt(_stream, ToInt32Length(_end - _start - 4));
    if (seekToEnd) _stream.SetPosition(_end);
}

PacketSerializerBase::PacketSerializerBase(Data data) : _data(std::move(data)) {
    if (!_data.MessageSerializer) throw ArgumentNullError("MessageSerializer");
    if (!_data.TypeTable) throw ArgumentNullError("TypeTable");
}

// Key 0 means no masking and never advances. A running key steps over 0, from -1 to 1, so that it
// cannot switch masking off; the unsigned sum makes 2147483647 wrap to -2147483648 without signed
// overflow.
int32_t PacketSerializerBase::NextKey(int32_t key) {
    if (key == 0) return 0;
    if (key == -1) return 1;
    return static_cast<int32_t>(static_cast<uint32_t>(key) + 1u);
}

// A pending key takes over only after the next frame is written, so that frame still goes out
// under the current key. Since 0 stands for no pending key, passing it as pending cancels an
// earlier one.
void PacketSerializerBase::SetSerializeWrapKey(int32_t wrapKey, bool pending) {
    if (pending) {
        _serializeWrapPendingKey = wrapKey;
    } else {
        _serializeWrapKey = wrapKey;
    }
}

void PacketSerializerBase::SetDeserializeWrapKey(int32_t wrapKey) {
    _deserializeWrapKey = wrapKey;
}

// The body's size is unknown until it is serialized, so a fixed four-byte slot is skipped and
// filled in afterwards without moving the body.
void PacketSerializerBase::WriteEntry(Stream& stream, const MessageBase& message) {
    BinaryEncodedInt::Write7BitEncodedInt(stream, _data.TypeTable->GetAlias(std::type_index(typeid(message))));
    StreamLengthMarker marker(stream, /*skipLengthSlot=*/true);
    platform::wire::WireWriter body;
    _data.MessageSerializer->Serialize(body, message);
    stream.Write(body.Bytes());
    marker.WriteLength(/*seekToEnd=*/true);
}

void PacketSerializerBase::Serialize(Stream& stream, const Packet& packet) {
    const int64_t start = stream.Position();
    // Reserves the header so the payload is written at its final place; both values are filled in
    // below.
    static constexpr std::array<uint8_t, kHeaderSize> header{};
    stream.Write(header);

    // An empty list is sent as no list at all and therefore reads back as absent.
    const bool hasAdditional = packet.AdditionalMessages && !packet.AdditionalMessages->empty();
    auto flags = static_cast<uint8_t>(static_cast<int32_t>(packet.Type));
    if (packet.Message) flags |= kMessageFlag;
    if (hasAdditional) flags |= kAdditionalMessagesFlag;
    stream.WriteByte(flags);

    if (packet.Type == PacketType::Reply) {
        BinaryEncodedInt::Write7BitEncodedInt(stream, packet.RequestId);
        BinaryEncodedInt::WriteZigZag7BitEncodedInt(stream, packet.ReplyCode);
    } else if (packet.Type == PacketType::Request) {
        BinaryEncodedInt::Write7BitEncodedInt(stream, packet.RequestId);
    }
    if (packet.Message) WriteEntry(stream, *packet.Message);
    if (hasAdditional) {
        const auto& messages = *packet.AdditionalMessages;
        BinaryEncodedInt::Write7BitEncodedInt(stream, ToInt32Length(static_cast<int64_t>(messages.size())));
        for (const MessagePtr& message : messages) {
            if (!message) throw ArgumentNullError("AdditionalMessages");
            WriteEntry(stream, *message);
        }
    }

    const int64_t end = stream.Position();
    stream.SetPosition(start);
    // The length counts the check value but not itself: a 30-byte payload makes a 38-byte frame
    // with length 34.
    BinaryEncodedInt::Write32BitEncodedInt(stream, ToInt32Length(end - start - 4));

    std::span<uint8_t> segment0;
    std::span<uint8_t> segment1;
    GetBuffers(stream, start + kHeaderSize, end - start - kHeaderSize, segment0, segment1);
    EncryptContext context{_serializeWrapKey, 0, 0};
    context.Apply(segment0);
    context.Apply(segment1);
    // Advances only once the payload is masked, so an exception while writing the messages leaves
    // the key unchanged.
    _serializeWrapKey = NextKey(_serializeWrapKey);

    stream.SetPosition(start + 4);
    BinaryEncodedInt::Write32BitEncodedInt(stream, context.Hash);
    stream.SetPosition(end);

    // Replaces the key just advanced, so the next frame starts exactly at the pending key.
    if (_serializeWrapPendingKey != 0) {
        _serializeWrapKey = _serializeWrapPendingKey;
        _serializeWrapPendingKey = 0;
    }
}

// Returns the size of the whole frame, length slot included, or 0 while fewer than four bytes are
// there. The position is restored and the length is not validated; widening before adding 4 avoids
// overflow.
int64_t PacketSerializerBase::PeekLength(Stream& stream) {
    const int64_t position = stream.Position();
    if (stream.Length() - position < 4) return 0;
    const int32_t length = BinaryEncodedInt::Read32BitEncodedInt(stream);
    stream.SetPosition(position);
    return static_cast<int64_t>(length) + 4;
}

MessagePtr PacketSerializerBase::ReadEntry(Stream& stream, int64_t frameEnd) {
    const int32_t id = BinaryEncodedInt::Read7BitEncodedInt(stream);
    const int32_t length = BinaryEncodedInt::Read32BitEncodedInt(stream);
    const TypeInfo* type = _data.TypeTable->GetType(id);
    if (type == nullptr) throw IOError("Illegal messageId: " + std::to_string(id));

    // The body is bounded by the end of the frame, not of the stream, so an entry cannot reach
    // into a following frame.
    const int64_t position = stream.Position();
    const int64_t left = frameEnd - position;
    if (length < 0 || length > left) {
        throw IOError(Format("PacketSerializer: a body of {0} bytes does not fit in the {1} bytes left of the frame",
                             length, left < 0 ? 0 : left));
    }
    std::span<uint8_t> segment0;
    std::span<uint8_t> segment1;
    GetBuffers(stream, position, length, segment0, segment1);
    MessagePtr message;
    if (segment1.empty()) {
        message = _data.MessageSerializer->Deserialize(segment0, nullptr, *type);
    } else {
        // The message serializer takes one contiguous span, so a body split across segments is
        // copied together first.
        std::vector<uint8_t> joined(segment0.begin(), segment0.end());
        joined.insert(joined.end(), segment1.begin(), segment1.end());
        message = _data.MessageSerializer->Deserialize(joined, nullptr, *type);
    }
    // The body was read through the buffer views, which do not move the stream.
    stream.SetPosition(position + length);
    return message;
}

Packet PacketSerializerBase::Deserialize(Stream& stream) {
    Packet packet;
    const int64_t start = stream.Position();
    const int64_t available = stream.Length() - start;
    if (available < kHeaderSize) {
        throw IOError(Format("PacketSerializer: a frame starts with 8 header bytes, {0} received",
                             available < 0 ? 0 : available));
    }
    const int32_t length = BinaryEncodedInt::Read32BitEncodedInt(stream);
    const int32_t hash = BinaryEncodedInt::Read32BitEncodedInt(stream);
    if (length < 4) throw IOError(Format("PacketSerializer: frame length {0} is shorter than its check value", length));
    // Compared in 64 bits, since adding 4 to a length near the 32-bit limit would overflow.
    if (static_cast<int64_t>(length) + 4 > available) {
        throw IOError(Format("PacketSerializer: frame length {0} exceeds the {1} bytes received after it", length,
                             available - 4));
    }

    std::span<uint8_t> segment0;
    std::span<uint8_t> segment1;
    GetBuffers(stream, start + kHeaderSize, static_cast<int64_t>(length) - 4, segment0, segment1);
    DecryptContext context{_deserializeWrapKey, 0, 0};
    context.Apply(segment0);
    context.Apply(segment1);
    // On a mismatch the key stays where it was, but the payload has already been unmasked in
    // place.
    if (context.Hash != hash) throw IOError("Hash mismatch");
    // Advances before parsing, so a frame whose contents are then refused still counts and the key
    // keeps step with the sender's.
    _deserializeWrapKey = NextKey(_deserializeWrapKey);

    const int64_t frameEnd = start + static_cast<int64_t>(length) + 4;
    const auto flags = static_cast<uint8_t>(stream.ReadByte());
    const int type = flags & kTypeMask;
    if (type == 3) throw IOError("Illegal packet type: " + std::to_string(type));
    packet.Type = static_cast<PacketType>(type);
    if (packet.Type == PacketType::Reply) {
        packet.RequestId = BinaryEncodedInt::Read7BitEncodedInt(stream);
        packet.ReplyCode = BinaryEncodedInt::ReadZigZag7BitEncodedInt(stream);
    } else if (packet.Type == PacketType::Request) {
        packet.RequestId = BinaryEncodedInt::Read7BitEncodedInt(stream);
    }
    if ((flags & kMessageFlag) != 0) packet.Message = ReadEntry(stream, frameEnd);
    if ((flags & kAdditionalMessagesFlag) != 0) {
        const int32_t count = BinaryEncodedInt::Read7BitEncodedInt(stream);
        const int64_t left = frameEnd - stream.Position();
        // Checked before reserve, so a count the remaining bytes could not hold never leads to an
        // allocation.
        if (count < 0 || count > (left < 0 ? 0 : left) / MinimumEntrySize) {
            throw IOError(
                Format("PacketSerializer: {0} additional messages cannot fit in the {1} bytes left of the frame", count,
                       left < 0 ? 0 : left));
        }
        MessageList messages;
        messages.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) messages.push_back(ReadEntry(stream, frameEnd));
        packet.AdditionalMessages = std::move(messages);
    }

    // The entries must use up the frame exactly; leftover bytes are an error too.
    const int64_t consumed = stream.Position() - start;
    if (consumed != static_cast<int64_t>(length) + 4) {
        throw IOError(Format("Mismatched length: {0} {1}", static_cast<int64_t>(length) + 4, consumed));
    }
    return packet;
}

// Looks at a frame's head without checking its length or check value. extraInfo depends on the
// result: the byte count at hand, the packet type, the unknown id, the caught exception or, for
// Ok, whether additional messages follow. Ok with a null messageType means there is no main
// message. The stream position and the unmasked bytes are not restored, so a frame to be
// deserialized later needs its own copy.
PacketSerializerBase::ParseHeaderResult PacketSerializerBase::TryParseHeader(Stream& stream,
                                                                             const TypeInfo*& messageType,
                                                                             int32_t& messageLength,
                                                                             std::any& extraInfo) {
    messageType = nullptr;
    messageLength = 0;
    try {
        const int64_t remaining = stream.Length() - stream.Position();
        // At least 28 bytes are needed. The 20 probed cover the longest head: one flags byte,
        // three 7-bit encoded values of up to five bytes each and a four-byte length.
        if (remaining <= kHeaderSize + kProbeSize - 1) {
            extraInfo = remaining;
            return ParseHeaderResult::NotEnoughDataReceived;
        }
        BinaryEncodedInt::Read32BitEncodedInt(stream);
        BinaryEncodedInt::Read32BitEncodedInt(stream);
        std::span<uint8_t> segment0;
        std::span<uint8_t> segment1;
        GetBuffers(stream, stream.Position(), kProbeSize, segment0, segment1);
        // The key is used but not advanced, because the probe does not count as receiving the
        // frame.
        DecryptContext context{_deserializeWrapKey, 0, 0};
        context.Apply(segment0);
        context.Apply(segment1);

        const auto flags = static_cast<uint8_t>(stream.ReadByte());
        const int type = flags & kTypeMask;
        if (type == 3) {
            extraInfo = static_cast<PacketType>(type);
            return ParseHeaderResult::InvalidPacketType;
        }
        if (type == static_cast<int>(PacketType::Reply) || type == static_cast<int>(PacketType::Request)) {
            BinaryEncodedInt::Read7BitEncodedInt(stream);
            if (type == static_cast<int>(PacketType::Reply)) BinaryEncodedInt::ReadZigZag7BitEncodedInt(stream);
        }
        if ((flags & kMessageFlag) != 0) {
            const int32_t id = BinaryEncodedInt::Read7BitEncodedInt(stream);
            messageLength = BinaryEncodedInt::Read32BitEncodedInt(stream);
            const TypeInfo* found = _data.TypeTable->GetType(id);
            if (found == nullptr) {
                extraInfo = id;
                return ParseHeaderResult::FailedToGetMessageId;
            }
            messageType = found;
        }
        extraInfo = (flags & kAdditionalMessagesFlag) != 0;
        return ParseHeaderResult::Ok;
    } catch (...) {
        extraInfo = std::current_exception();
        return ParseHeaderResult::ExceptionOccured;
    }
}

}  // namespace qel::Pellan::Core::Message
