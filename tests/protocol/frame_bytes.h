/*
 * Turns readable hex text into bytes and back, and builds or takes apart whole packet frames for
 * the tests. Frame lays a frame out by hand, without the codec, so its bytes can be held against
 * what Encode produces or be handed to Decode. MakeSerializer supplies the codec that Encode and
 * Decode take by reference.
 */
#pragma once

// Byte helpers of the protocol tests: hex texts, unmasked frames built by hand, and a codec set up as
// the client's connector sets up its own.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/type_alias_table.h"
#include "protocol/memory_stream.h"
#include "protocol/message_catalogue.h"
#include "protocol/packet_serializer.h"
#include "protocol/proto_buf_message_serializer.h"

namespace qel::test {

// "08 00 0A" -> {0x08, 0x00, 0x0A}; blanks are ignored.
inline std::vector<uint8_t> Hex(std::string_view text) {
    std::vector<uint8_t> bytes;
    int high = -1;
    for (const char c : text) {
        if (c == ' ') continue;
        // Setting bit 0x20 folds upper case into lower, so 'A' and 'a' both give 10. Other
        // characters are not checked: the text may hold hex digits and blanks alone.
        const int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<uint8_t>(high << 4 | digit));
            high = -1;
        }
    }
    return bytes;
}

inline std::string ToHex(std::span<const uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const uint8_t b : bytes) {
        if (!text.empty()) text += ' ';
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

inline void Append(std::vector<uint8_t>& bytes, std::span<const uint8_t> more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
}

inline void AppendInt32(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A frame around an unmasked payload (key 0): the length, the check value, the payload.
inline std::vector<uint8_t> Frame(std::span<const uint8_t> payload) {
    uint32_t hash = 0;
    // XORs the payload as little-endian 32-bit words, a short last word counting as padded with
    // zeros: 08 00 0A gives 0x000A0008.
    for (size_t i = 0; i < payload.size(); ++i) hash ^= static_cast<uint32_t>(payload[i]) << (8 * (i % 4));
    std::vector<uint8_t> frame;
    // The length counts the four check bytes but not itself: that 3-byte payload gives 07 00 00
    // 00, then 08 00 0A 00, then the payload.
    AppendInt32(frame, static_cast<uint32_t>(payload.size() + 4));
    AppendInt32(frame, hash);
    Append(frame, payload);
    return frame;
}

inline std::shared_ptr<const TypeAliasTable> MessageIdTable() {
    return std::make_shared<const TypeAliasTable>(
        std::initializer_list<const TypeModule*>{&MessageCatalogue::Module()}, &MessageCatalogue::KeepMessageNamespace,
        &Pellan::Core::Message::PacketSerializerBase::Data::AutoAliasResolver);
}

inline PacketSerializer MakeSerializer() {
    Pellan::Core::Message::PacketSerializerBase::Data data;
    data.MessageSerializer = std::make_shared<ProtoBufMessageSerializer>();
    data.TypeTable = MessageIdTable();
    return PacketSerializer(std::move(data));
}

inline std::vector<uint8_t> Encode(PacketSerializer& serializer, const Pellan::Core::Message::Packet& packet) {
    MemoryStream stream;
    serializer.Serialize(stream, packet);
    return stream.ToArray();
}

// Taking the frame by value gives the stream a writable buffer of its own, so the caller's bytes
// stay as they were.
inline Pellan::Core::Message::Packet Decode(PacketSerializer& serializer, std::vector<uint8_t> frame) {
    MemoryStream stream{std::span<uint8_t>(frame)};
    return serializer.Deserialize(stream);
}

}  // namespace qel::test
