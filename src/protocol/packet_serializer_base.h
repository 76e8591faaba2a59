#pragma once

// The packet frame codec:
//
//   offset 0  int32 LE  Length = frame size - 4
//   offset 4  int32 LE  Hash: XOR of the unmasked payload read as LE 32-bit words (last one zero-padded)
//   offset 8            payload, each byte XORed with the low byte of the key in force:
//                       flags (bits 0-1 type, 0x40 additional messages, 0x80 main message),
//                       request id (varint; Request and Reply), reply code (zigzag; Reply),
//                       main message entry, varint count and the additional message entries.
//   message entry: id (varint), body length (int32 LE), body (IMessageSerializer).
//
// Each key advances after use (0 stays 0, -1 becomes 1); the client sets both to the request id before
// every exchange, so a request and its reply are masked with the same byte.
//
// Every size read from received bytes is checked before anything is read or allocated by it: the frame
// length against the bytes received, each body length against what is left of the frame, and the count
// of additional messages against the smallest size their entries could have. A frame that fails a check
// fails like any malformed frame, with an error.
//
// One codec belongs to one connection and is used from one thread.

#include <any>
#include <cstdint>
#include <memory>
#include <span>

#include "core/type_alias_table.h"
#include "core/type_info.h"
#include "protocol/i_message_serializer.h"
#include "protocol/i_packet_serializer.h"
#include "protocol/packet.h"
#include "protocol/stream.h"

namespace qel::Pellan::Core::Message {

class PacketSerializerBase : public Framework::Network::Connection::IPacketSerializer {
  public:
    using ParseHeaderResult = Framework::Network::Connection::ParseHeaderResult;

    struct Data {
        std::shared_ptr<IMessageSerializer> MessageSerializer;
        std::shared_ptr<const TypeAliasTable> TypeTable;

        // The id of a marked message type without an explicit one: DJB2 of the full name over UTF-16 code
        // units, its low 21 bits, multiplied by 131 when below 128.
        static int32_t AutoAliasResolver(const TypeInfo& type);
        static int32_t AutoAliasFromHash(uint32_t hash);
    };

    // One pass of masking or unmasking over a payload that may come in several segments.
    struct EncryptContext {
        int32_t Key = 0;
        int32_t Hash = 0;
        int32_t Index = 0;

        // Folds the plain bytes into Hash, then masks them in place.
        void Apply(std::span<uint8_t> bytes);
    };
    struct DecryptContext {
        int32_t Key = 0;
        int32_t Hash = 0;
        int32_t Index = 0;

        // Unmasks in place, then folds the plain bytes into Hash.
        void Apply(std::span<uint8_t> bytes);
    };

    // A 4-byte length slot reserved in front of what is written next.
    class StreamLengthMarker {
      public:
        StreamLengthMarker(Stream& stream, bool skipLengthSlot);
        // Stores end - start - 4 as int32 LE at the start; returns to the end when asked.
        void WriteLength(bool seekToEnd);

      private:
        Stream& _stream;
        int64_t _start;
        int64_t _end = 0;
    };

    explicit PacketSerializerBase(Data data);

    int32_t EstimateLength(const Packet&) override { return 0; }
    void Serialize(Stream& stream, const Packet& packet) override;
    int64_t PeekLength(Stream& stream) override;
    Packet Deserialize(Stream& stream) override;
    ParseHeaderResult TryParseHeader(Stream& stream, const TypeInfo*& messageType, int32_t& messageLength,
                                     std::any& extraInfo) override;

    // The bytes of [position, position + length) to change in place, as up to two segments.
    virtual void GetBuffers(Stream& stream, int64_t position, int64_t length, std::span<uint8_t>& segment0,
                            std::span<uint8_t>& segment1) = 0;

    // pending: takes effect after the next serialized frame instead of now.
    void SetSerializeWrapKey(int32_t wrapKey, bool pending);
    void SetDeserializeWrapKey(int32_t wrapKey);

    int32_t SerializeWrapKey() const { return _serializeWrapKey; }
    int32_t DeserializeWrapKey() const { return _deserializeWrapKey; }
    const Data& GetData() const { return _data; }

    // 0 stays 0, -1 becomes 1 (0 is skipped), anything else grows by 1 (wrapping).
    static int32_t NextKey(int32_t key);

    // The smallest message entry: a one-byte id and the 4-byte body length.
    static constexpr int64_t MinimumEntrySize = 5;

  private:
    void WriteEntry(Stream& stream, const MessageBase& message);
    MessagePtr ReadEntry(Stream& stream, int64_t frameEnd);

    Data _data;
    int32_t _serializeWrapKey = 0;
    int32_t _serializeWrapPendingKey = 0;
    int32_t _deserializeWrapKey = 0;
};

}  // namespace qel::Pellan::Core::Message
