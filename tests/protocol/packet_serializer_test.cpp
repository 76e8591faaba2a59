/*
 * Checks the binary frame format down to single bytes, from the integer encodings up to whole
 * packets. A frame is a four-byte little-endian length, a four-byte check value over the plain
 * payload, and the payload masked with the low byte of a running key. The serializer holds one key
 * per direction and changes it as frames are coded, so tests that depend on masking set the key
 * first. Malformed input is covered by error text, and the last test reads lengths and message
 * headers without decoding the packet.
 */
#include "protocol/packet_serializer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "frame_bytes.h"
#include "protocol/binary_encoded_int.h"
#include "protocol/io_error.h"
#include "protocol/memory_stream.h"
#include "protocol/message/pc_first.h"
#include "protocol/message/pc_user_context_change.h"
#include "protocol/message/pq_login.h"
#include "protocol/message/pr_buy_shop_product.h"

namespace qel {
namespace {

namespace gcm = Vrel::PellanSupport::GameCommon::Message;
using Pellan::Core::Message::BinaryEncodedInt;
using Pellan::Core::Message::Packet;
using Pellan::Core::Message::PacketType;
using test::Frame;
using test::Hex;
using test::ToHex;
using ParseHeaderResult = Pellan::Core::Message::PacketSerializerBase::ParseHeaderResult;

// The message and the additional messages stay unset, so callers add them when needed. A reply
// code may be given for any type, but only a reply writes it.
Packet MakePacket(PacketType type, int32_t requestId, int32_t replyCode = 0) {
    Packet packet;
    packet.Type = type;
    packet.RequestId = requestId;
    packet.ReplyCode = replyCode;
    return packet;
}

// Returns a marker instead of an empty text when nothing is thrown, so an unexpected success fails
// the comparison and says why.
std::string ErrorText(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

// Plain encoding treats a negative value as unsigned 32 bits, so -1 takes five bytes. Zigzag maps
// 0, -1, 1 to 0, 1, 2 and so keeps small negative numbers short: -108 becomes 215, written D7 01.
TEST(BinaryEncodedIntTest, VarintAndZigZagExamples) {
    struct Case {
        int32_t value;
        bool zigzag;
        const char* bytes;
    };
    for (const Case& c :
         {Case{127, false, "7F"}, Case{128, false, "80 01"}, Case{32767, false, "FF FF 01"},
          Case{65534, false, "FE FF 03"}, Case{-1, false, "FF FF FF FF 0F"}, Case{0, true, "00"}, Case{1, true, "02"},
          Case{-1, true, "01"}, Case{-108, true, "D7 01"}, Case{INT32_MIN, true, "FF FF FF FF 0F"}}) {
        SCOPED_TRACE(c.value);
        MemoryStream written;
        if (c.zigzag) {
            BinaryEncodedInt::WriteZigZag7BitEncodedInt(written, c.value);
        } else {
            BinaryEncodedInt::Write7BitEncodedInt(written, c.value);
        }
        EXPECT_EQ(ToHex(written.Buffer()), c.bytes);
        // Writing leaves the position behind the last byte, so the stream is rewound before the
        // same bytes are read back.
        written.SetPosition(0);
        EXPECT_EQ(c.zigzag ? BinaryEncodedInt::ReadZigZag7BitEncodedInt(written)
                           : BinaryEncodedInt::Read7BitEncodedInt(written),
                  c.value);
    }
}

TEST(BinaryEncodedIntTest, ReadersAtTheEndOfTheData) {
    const std::string overflow = "Too many bytes in what should have been a 7 bit encoded Int32.";
    // A fifth byte that still has its high bit set and data that ends in the middle of a number,
    // or before it, give the same error text.
    for (const char* bytes : {"FF FF FF FF FF", "", "80", "FF FF"}) {
        SCOPED_TRACE(bytes);
        auto data = Hex(bytes);
        MemoryStream stream{std::span<uint8_t>(data)};
        EXPECT_EQ(ErrorText([&] { BinaryEncodedInt::Read7BitEncodedInt(stream); }), overflow);
    }
    auto shortInt = Hex("01 02");
    MemoryStream stream{std::span<uint8_t>(shortInt)};
    // The fixed-width reader is more lenient than the varint reader: the two missing high bytes
    // count as zero, giving 1 + 2 * 256 = 513.
    EXPECT_EQ(BinaryEncodedInt::Read32BitEncodedInt(stream), 0x0201);
}

// The test framework builds a new fixture for each test, so keys left behind by one test do not
// reach another.
class PacketSerializerTest : public ::testing::Test {
  protected:
    PacketSerializer serializer = test::MakeSerializer();
};

TEST_F(PacketSerializerTest, FramesOfTheWorkedExample) {
    struct Case {
        Packet packet;
        const char* frame;
    };
    // The request payload is 01 FF FF 01: the type, then 32767 as a varint. The length 8 counts
    // four check bytes and four payload bytes, but not itself. The low key byte FF turns the
    // payload into FE 00 00 FE. The reply adds the zigzag code 02 as a fifth byte, which is XORed
    // into the check value as the start of a second word: 02 ^ 02 gives its leading 00.
    for (const Case& c : {Case{MakePacket(PacketType::Request, 32767), "08 00 00 00 01 FF FF 01 FE 00 00 FE"},
                          Case{MakePacket(PacketType::Reply, 32767, 1), "09 00 00 00 00 FF FF 01 FD 00 00 FE FD"}}) {
        SCOPED_TRACE(c.frame);
        serializer.SetSerializeWrapKey(32767, /*pending=*/false);
        EXPECT_EQ(ToHex(test::Encode(serializer, c.packet)), c.frame);

        serializer.SetDeserializeWrapKey(32767);
        const Packet decoded = test::Decode(serializer, Hex(c.frame));
        EXPECT_EQ(decoded.Type, c.packet.Type);
        EXPECT_EQ(decoded.RequestId, 32767);
        EXPECT_EQ(decoded.ReplyCode, c.packet.ReplyCode);
        EXPECT_FALSE(decoded.Message);
        EXPECT_FALSE(decoded.AdditionalMessages);
        // A decoded frame moves the key on by one, so both ends stay in step only if they handle
        // the same frames in the same order.
        EXPECT_EQ(serializer.DeserializeWrapKey(), 32768);
    }
}

TEST_F(PacketSerializerTest, PayloadLayoutDetails) {
    // Key 256 has a zero low byte: the payload goes unmasked, the check value is still there.
    serializer.SetSerializeWrapKey(256, false);
    EXPECT_EQ(ToHex(test::Encode(serializer, MakePacket(PacketType::Request, 256))),
              "07 00 00 00 01 80 02 00 01 80 02");
    // A reply with code 0 still writes the zigzag 00; a simple packet carries no ids.
    serializer.SetSerializeWrapKey(0, false);
    EXPECT_EQ(ToHex(test::Encode(serializer, MakePacket(PacketType::Reply, 5, 0))), "07 00 00 00 02 05 00 00 02 05 00");
    EXPECT_EQ(ToHex(test::Encode(serializer, MakePacket(PacketType::Simple, 5, 9))), "05 00 00 00 00 00 00 00 00");
    // A present but empty additional array sets no flag and writes no count.
    Packet empty = MakePacket(PacketType::Request, 1);
    empty.AdditionalMessages.emplace();
    EXPECT_EQ(ToHex(test::Encode(serializer, empty)), "06 00 00 00 01 01 00 00 01 01");
    // The main message: id PcFirst (1), body length 0.
    Packet first = MakePacket(PacketType::Request, 1);
    first.Message = std::make_shared<gcm::PcFirst>();
    // The first byte is 81: type 1 with the 80 bit, which announces a main message. The length 0B
    // is 4 check bytes plus 7 payload bytes: flags, request id, message id and a four-byte body
    // length.
    EXPECT_EQ(ToHex(test::Encode(serializer, first)), "0B 00 00 00 81 01 01 00 81 01 01 00 00 00 00");
}

TEST_F(PacketSerializerTest, KeySequence) {
    serializer.SetSerializeWrapKey(-1, false);
    EXPECT_EQ(ToHex(test::Encode(serializer, MakePacket(PacketType::Request, 1))), "06 00 00 00 01 01 00 00 FE FE");
    // The step from -1 would land on 0, which stands for no masking, so it is skipped and 1
    // follows.
    EXPECT_EQ(serializer.SerializeWrapKey(), 1);

    serializer.SetSerializeWrapKey(0, false);
    test::Encode(serializer, MakePacket(PacketType::Request, 1));
    // Key 0 does not advance, so a serializer without masking stays that way.
    EXPECT_EQ(serializer.SerializeWrapKey(), 0);

    // A pending key is used for the frame after the next one.
    serializer.SetSerializeWrapKey(5, false);
    serializer.SetSerializeWrapKey(9, /*pending=*/true);
    // Byte 8 is the first payload byte, here the type 01, so XORing it with the key shows which
    // key was used. The first frame still uses 5, then 9 takes over as given, without a step, and
    // after its own frame it becomes 10.
    EXPECT_EQ(test::Encode(serializer, MakePacket(PacketType::Request, 1))[8], 0x01 ^ 5);
    EXPECT_EQ(serializer.SerializeWrapKey(), 9);
    EXPECT_EQ(test::Encode(serializer, MakePacket(PacketType::Request, 1))[8], 0x01 ^ 9);
    EXPECT_EQ(serializer.SerializeWrapKey(), 10);

    // The step past the largest value wraps to the smallest one instead of overflowing.
    EXPECT_EQ(PacketSerializer::NextKey(INT32_MAX), INT32_MIN);

    // A failed check value leaves the deserialize key where it was.
    serializer.SetDeserializeWrapKey(7);
    auto frame = Hex("06 00 00 00 01 01 00 00 01 01");
    frame[4] ^= 1;
    EXPECT_THROW(test::Decode(serializer, frame), IOError);
    EXPECT_EQ(serializer.DeserializeWrapKey(), 7);
}

// One context runs over all segments of a payload: any split gives the word-wise check value and mask.
TEST(PacketMaskTest, CheckValueAndMaskOverAnySplit) {
    using Base = Pellan::Core::Message::PacketSerializerBase;
    std::vector<uint8_t> plain(45);
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>(i * 37 + 11);
    // The lengths cover no data, a single byte, both sides of an eight-byte boundary, and a longer
    // run that ends in an incomplete word.
    for (size_t length : {size_t{0}, size_t{1}, size_t{7}, size_t{8}, size_t{9}, size_t{45}}) {
        const std::span<const uint8_t> payload(plain.data(), length);
        const auto frame = Frame(payload);
        // The check value is little-endian. The top byte is widened to unsigned before its shift,
        // since a value of 80 or more would otherwise reach the sign bit of an int.
        const uint32_t expected = frame[4] | frame[5] << 8 | frame[6] << 16 | static_cast<uint32_t>(frame[7]) << 24;
        // Splits at 0 and at the full length hand one call an empty span, which must leave the
        // context unchanged.
        for (size_t split = 0; split <= length; ++split) {
            SCOPED_TRACE(std::to_string(length) + " split at " + std::to_string(split));
            std::vector<uint8_t> bytes(payload.begin(), payload.end());
            // The context carries the running state from one Apply to the next, so the second part
            // continues at the right byte within a word. Only the low key byte A5 masks the data.
            Base::EncryptContext encrypt{0x1234A5, 0, 0};
            encrypt.Apply(std::span<uint8_t>(bytes).first(split));
            encrypt.Apply(std::span<uint8_t>(bytes).subspan(split));
            EXPECT_EQ(static_cast<uint32_t>(encrypt.Hash), expected);
            for (size_t i = 0; i < length; ++i) ASSERT_EQ(bytes[i], payload[i] ^ 0xA5);

            Base::DecryptContext decrypt{0x1234A5, 0, 0};
            // Decrypting works on the masked bytes in place and divides them at the mirrored
            // position, so the two sides need not agree on segment sizes. Its hash covers the
            // unmasked bytes and therefore equals the one from encrypting.
            decrypt.Apply(std::span<uint8_t>(bytes).first(length - split));
            decrypt.Apply(std::span<uint8_t>(bytes).subspan(length - split));
            EXPECT_EQ(static_cast<uint32_t>(decrypt.Hash), expected);
            EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), payload.begin()));
        }
    }
}

TEST_F(PacketSerializerTest, MessagesRoundTripInOrder) {
    Packet packet = MakePacket(PacketType::Reply, 40000, -108);
    auto goods = std::make_shared<gcm::PrBuyShopProduct>();
    goods->Goods.emplace();
    auto first = std::make_shared<gcm::PcUserContextChange>();
    first->UserContextChange = std::vector<uint8_t>{1, 2, 3};
    auto second = std::make_shared<gcm::PcUserContextChange>();
    second->UserContextChange = std::vector<uint8_t>{4};
    packet.Message = goods;
    // The two contexts differ in length and content, so swapped entries would be noticed.
    packet.AdditionalMessages = Pellan::Core::Message::MessageList{first, second};

    serializer.SetSerializeWrapKey(40000, false);
    serializer.SetDeserializeWrapKey(40000);
    const Packet decoded = test::Decode(serializer, test::Encode(serializer, packet));
    EXPECT_EQ(decoded.ReplyCode, -108);
    EXPECT_EQ(decoded.MessageName(), "PrBuyShopProduct");
    // An empty goods list writes no field, so it reads back as absent.
    EXPECT_FALSE(std::dynamic_pointer_cast<gcm::PrBuyShopProduct>(decoded.Message)->Goods);
    ASSERT_TRUE(decoded.AdditionalMessages);
    ASSERT_EQ(decoded.AdditionalMessages->size(), 2u);
    EXPECT_EQ(std::dynamic_pointer_cast<gcm::PcUserContextChange>((*decoded.AdditionalMessages)[0])->UserContextChange,
              first->UserContextChange);
    EXPECT_EQ(std::dynamic_pointer_cast<gcm::PcUserContextChange>((*decoded.AdditionalMessages)[1])->UserContextChange,
              second->UserContextChange);
}

TEST_F(PacketSerializerTest, EmptyBodyGivesDefaults) {
    // Request 1 with PqLogin (AE E1 0C) and a body of length 0.
    const Packet decoded = test::Decode(serializer, Frame(Hex("81 01 AE E1 0C 00 00 00 00")));
    const auto login = std::dynamic_pointer_cast<gcm::PqLogin>(decoded.Message);
    ASSERT_TRUE(login);
    EXPECT_EQ(login->AuthType, gcm::AuthType::None);
    EXPECT_FALSE(login->AuthToken);
    EXPECT_FALSE(login->LinkedGuestAuthToken);
}

TEST_F(PacketSerializerTest, MalformedFramesFailWithTheirTexts) {
    struct Case {
        std::vector<uint8_t> frame;
        std::string error;
    };
    auto badHash = Frame(Hex("01 01"));
    badHash[5] ^= 0x10;
    auto longer = Frame(Hex("01 01"));
    longer.push_back(0);  // bytes after the frame are not the frame's
    // The rows fail at successive stages: the check value, the packet type, the id of the main
    // message, and the id of an additional one after a valid PcFirst. The length row has one byte
    // too many: the frame ends at 11 while parsing stops at 10. The last row is a reply that ends
    // before its code, so the varint reader runs out of data.
    const std::vector<Case> cases = {
        {badHash, "Hash mismatch"},
        {Frame(Hex("03")), "Illegal packet type: 3"},
        {Frame(Hex("81 01 05 00 00 00 00")), "Illegal messageId: 5"},
        {Frame(Hex("C1 01 01 00 00 00 00 01 07 00 00 00 00")), "Illegal messageId: 7"},
        {Frame(Hex("01 01 00")), "Mismatched length: 11 10"},
        {Frame(Hex("01 FF FF FF FF FF")), "Too many bytes in what should have been a 7 bit encoded Int32."},
        {Frame(Hex("02 01")), "Too many bytes in what should have been a 7 bit encoded Int32."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToHex(c.frame));
        EXPECT_EQ(ErrorText([&] { test::Decode(serializer, c.frame); }), c.error);
    }
    EXPECT_NO_THROW(test::Decode(serializer, longer));
}

// Sizes read from a frame are checked before they are used: nothing is read past the data and nothing
// is allocated for a count the bytes cannot hold.
TEST_F(PacketSerializerTest, SizesAreCheckedBeforeUse) {
    // The valid frame has length 6 in its first four bytes, and each variant changes only those.
    // Setting the top byte to 80 gives -2147483648 + 6 = -2147483642.
    auto pastTheEnd = Frame(Hex("01 01"));
    pastTheEnd[0] = 0x40;
    auto huge = Frame(Hex("01 01"));
    huge[0] = huge[1] = huge[2] = 0xFF;
    huge[3] = 0x7F;
    auto negative = Frame(Hex("01 01"));
    negative[3] = 0x80;
    auto belowCheckValue = Frame(Hex("01 01"));
    belowCheckValue[0] = 3;
    // Negative sizes need rows of their own, because a signed comparison such as -1 > 1 is false
    // and a test for "too large" alone would let them through. Counts are varints, so FF FF FF FF
    // 0F is -1, while body lengths are four plain bytes.
    const std::vector<std::pair<std::vector<uint8_t>, std::string>> cases = {
        {Hex("06 00 00 00 01"), "PacketSerializer: a frame starts with 8 header bytes, 5 received"},
        {pastTheEnd, "PacketSerializer: frame length 64 exceeds the 6 bytes received after it"},
        {huge, "PacketSerializer: frame length 2147483647 exceeds the 6 bytes received after it"},
        {negative, "PacketSerializer: frame length -2147483642 is shorter than its check value"},
        {belowCheckValue, "PacketSerializer: frame length 3 is shorter than its check value"},
        // PcFirst with a body length of 2^31 - 1, then with -1.
        {Frame(Hex("81 01 01 FF FF FF 7F")),
         "PacketSerializer: a body of 2147483647 bytes does not fit in the 0 bytes left of the frame"},
        {Frame(Hex("81 01 01 FF FF FF FF 00")),
         "PacketSerializer: a body of -1 bytes does not fit in the 1 bytes left of the frame"},
        {Frame(Hex("81 01 01 03 00 00 00 00 00")),
         "PacketSerializer: a body of 3 bytes does not fit in the 2 bytes left of the frame"},
        // 2^31 - 1 additional messages in 4 bytes; then a count of -1.
        {Frame(Hex("41 01 FF FF FF FF 07 00 00 00 00")),
         "PacketSerializer: 2147483647 additional messages cannot fit in the 4 bytes left of the frame"},
        {Frame(Hex("41 01 FF FF FF FF 0F")),
         "PacketSerializer: -1 additional messages cannot fit in the 0 bytes left of the frame"},
    };
    for (const auto& [frame, error] : cases) {
        SCOPED_TRACE(ToHex(frame));
        try {
            test::Decode(serializer, frame);
            ADD_FAILURE() << "no error";
        } catch (const IOError& e) {
            EXPECT_EQ(std::string(e.what()), error);
        }
    }
    // A count the bytes can hold is fine: two PcFirst entries.
    const Packet two = test::Decode(serializer, Frame(Hex("41 01 02 01 00 00 00 00 01 00 00 00 00")));
    ASSERT_TRUE(two.AdditionalMessages);
    EXPECT_EQ(two.AdditionalMessages->size(), 2u);
}

TEST_F(PacketSerializerTest, OnlyMemoryStreamsAreAccepted) {
    // This stream can really be written to, so the refusal comes from its type and not from a
    // failing write.
    class OtherStream final : public Stream {
      public:
        int64_t Length() const override { return static_cast<int64_t>(_bytes.size()); }
        int64_t Position() const override { return _position; }
        void SetPosition(int64_t position) override { _position = position; }
        int ReadByte() override { return -1; }
        size_t Read(std::span<uint8_t>) override { return 0; }
        void Write(std::span<const uint8_t> bytes) override {
            for (const uint8_t b : bytes) WriteByte(b);
        }
        void WriteByte(uint8_t value) override {
            // Grows just far enough for the current position and fills any gap with zeros: a write
            // at position 4 of an empty stream makes it 5 bytes long.
            if (_position >= Length()) _bytes.resize(static_cast<size_t>(_position) + 1);
            _bytes[static_cast<size_t>(_position++)] = value;
        }

      private:
        std::vector<uint8_t> _bytes;
        int64_t _position = 0;
    } other;
    EXPECT_EQ(ErrorText([&] { serializer.Serialize(other, MakePacket(PacketType::Request, 1)); }), "Unknown stream!");
}

TEST_F(PacketSerializerTest, LengthAndHeaderProbes) {
    auto frame = Frame(Hex("81 01 AE E1 0C 02 00 00 00 08 04 00 00 00 00 00 00 00 00 00 00 00 00 00"));
    MemoryStream stream{std::span<uint8_t>(frame)};
    // The result is the size of the whole frame, stored length plus its own four bytes, and the
    // position stays at the start so that the frame can still be decoded.
    EXPECT_EQ(serializer.PeekLength(stream), static_cast<int64_t>(frame.size()));
    EXPECT_EQ(stream.Position(), 0);

    const TypeInfo* type = nullptr;
    int32_t length = -1;
    // The type held here depends on the result: a bool on success, the unknown id as int32_t, or
    // the number of bytes present as int64_t. The cast must name exactly that type, otherwise it
    // throws.
    std::any extra;
    EXPECT_EQ(serializer.TryParseHeader(stream, type, length, extra), ParseHeaderResult::Ok);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->Name(), "PqLogin");
    EXPECT_EQ(length, 2);
    EXPECT_FALSE(std::any_cast<bool>(extra));

    auto unknown = Frame(Hex("81 01 05 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"));
    MemoryStream unknownStream{std::span<uint8_t>(unknown)};
    EXPECT_EQ(serializer.TryParseHeader(unknownStream, type, length, extra), ParseHeaderResult::FailedToGetMessageId);
    EXPECT_EQ(std::any_cast<int32_t>(extra), 5);
    // The pointer still held PqLogin from the probe before, so a failed lookup has to clear it.
    EXPECT_EQ(type, nullptr);

    auto shortFrame = Frame(Hex("01 01"));
    MemoryStream shortStream{std::span<uint8_t>(shortFrame)};
    // These 10 bytes are a complete frame, yet too few for the header probe. The two frames above
    // carry trailing zeros to get past that limit.
    EXPECT_EQ(serializer.TryParseHeader(shortStream, type, length, extra), ParseHeaderResult::NotEnoughDataReceived);
    EXPECT_EQ(std::any_cast<int64_t>(extra), 10);
    EXPECT_EQ(serializer.PeekLength(shortStream), 10);
}

}  // namespace
}  // namespace qel
