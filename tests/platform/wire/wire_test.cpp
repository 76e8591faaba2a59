/*
 * Checks a writer and a reader of the protobuf wire format against golden bytes, malformed input
 * and the protoc tool. Bytes are given as hex text: one helper turns it into input for the reader,
 * the other turns the writer's output into text to compare. The golden rows take each value in
 * both directions, and the tests after them look at length prefixes, skipping, errors and reads
 * near the end of the data. The last tests exchange messages with protoc through temporary files
 * and a shell command, so they fail where protoc cannot be run.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "platform/wire/wire_reader.h"
#include "platform/wire/wire_writer.h"

namespace qel::platform::wire {
namespace {

using Bytes = std::vector<uint8_t>;

// Reads two hex digits a byte and skips spaces between the pairs: "08 96" gives the bytes 0x08 and
// 0x96. A space inside a pair is not expected, because the two digits are taken together.
Bytes FromHex(std::string_view hex) {
    Bytes bytes;
    for (size_t i = 0; i < hex.size();) {
        if (hex[i] == ' ') {
            ++i;
            continue;
        }
        bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
        i += 2;
    }
    return bytes;
}

// Gives lowercase digits with one space between bytes and none at the ends. Golden hex must be
// written in the same form, since the tests compare the text and not the bytes.
std::string ToHex(std::span<const uint8_t> bytes) {
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (const uint8_t b : bytes) {
        if (!text.empty()) text += ' ';
        // The high half comes first: 0x96 gives digits[9], then digits[6].
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

// Each row writes one field and reads it back; the bytes are the format's own examples
// and the boundaries where a varint or a length prefix grows.
struct Row {
    const char* name;
    std::function<void(WireWriter&)> write;
    // Starts after the first tag, which the test has already read. A row that writes a second
    // field must read that field's tag itself, and must leave the reader at the end.
    std::function<void(WireReader&)> readAndCheck;
    std::string hex;
};

std::string Repeat(char c, size_t n) {
    return std::string(n, c);
}

// A tag is the field number times 8 plus the wire type, so field 1 as a varint is 08 and field 16
// as a length-delimited field is 130, written 82 01. Varints carry seven bits a byte, lowest
// first: 96 01 is 22 + 1 * 128 = 150. A negative int32 is widened to 64 bits before it is written,
// which is why -1 takes ten bytes after its tag.
std::vector<Row> GoldenRows() {
    return {
        {"int32 zero", [](WireWriter& w) { w.WriteInt32(1, 0); }, [](WireReader& r) { EXPECT_EQ(r.ReadInt32(), 0); },
         "08 00"},
        {"int32 150", [](WireWriter& w) { w.WriteInt32(1, 150); }, [](WireReader& r) { EXPECT_EQ(r.ReadInt32(), 150); },
         "08 96 01"},
        {"int32 -1 sign-extended", [](WireWriter& w) { w.WriteInt32(1, -1); },
         [](WireReader& r) { EXPECT_EQ(r.ReadInt32(), -1); }, "08 ff ff ff ff ff ff ff ff ff 01"},
        {"int32 min", [](WireWriter& w) { w.WriteInt32(1, std::numeric_limits<int32_t>::min()); },
         [](WireReader& r) { EXPECT_EQ(r.ReadInt32(), std::numeric_limits<int32_t>::min()); },
         "08 80 80 80 80 f8 ff ff ff ff 01"},
        {"int64 min", [](WireWriter& w) { w.WriteInt64(2, std::numeric_limits<int64_t>::min()); },
         [](WireReader& r) { EXPECT_EQ(r.ReadInt64(), std::numeric_limits<int64_t>::min()); },
         "10 80 80 80 80 80 80 80 80 80 01"},
        {"uint32 max", [](WireWriter& w) { w.WriteUInt32(3, 0xFFFFFFFFu); },
         [](WireReader& r) { EXPECT_EQ(r.ReadUInt32(), 0xFFFFFFFFu); }, "18 ff ff ff ff 0f"},
        {"uint64 127 and 128", [](WireWriter& w) { w.WriteUInt64(4, 127), w.WriteUInt64(4, 128); },
         [](WireReader& r) {
             // 127 is the last value that fits in seven bits (7f); 128 needs a second byte (80
             // 01).
             EXPECT_EQ(r.ReadUInt64(), 127u);
             EXPECT_EQ(r.ReadTag(), (Tag{4, WireType::Varint}));
             EXPECT_EQ(r.ReadUInt64(), 128u);
         },
         "20 7f 20 80 01"},
        {"uint64 max", [](WireWriter& w) { w.WriteUInt64(4, std::numeric_limits<uint64_t>::max()); },
         [](WireReader& r) { EXPECT_EQ(r.ReadUInt64(), std::numeric_limits<uint64_t>::max()); },
         "20 ff ff ff ff ff ff ff ff ff 01"},
        {"sint32 -1 zigzag", [](WireWriter& w) { w.WriteSInt32(5, -1); },
         [](WireReader& r) { EXPECT_EQ(r.ReadSInt32(), -1); }, "28 01"},
        {"sint32 min", [](WireWriter& w) { w.WriteSInt32(5, std::numeric_limits<int32_t>::min()); },
         [](WireReader& r) { EXPECT_EQ(r.ReadSInt32(), std::numeric_limits<int32_t>::min()); }, "28 ff ff ff ff 0f"},
        {"sint64 -1 and 1", [](WireWriter& w) { w.WriteSInt64(6, -1), w.WriteSInt64(6, 1); },
         [](WireReader& r) {
             // Zigzag puts the sign in the lowest bit, so -1 becomes 1 and 1 becomes 2, and small
             // negative numbers stay short.
             EXPECT_EQ(r.ReadSInt64(), -1);
             r.ReadTag();
             EXPECT_EQ(r.ReadSInt64(), 1);
         },
         "30 01 30 02"},
        {"sint64 min", [](WireWriter& w) { w.WriteSInt64(6, std::numeric_limits<int64_t>::min()); },
         [](WireReader& r) { EXPECT_EQ(r.ReadSInt64(), std::numeric_limits<int64_t>::min()); },
         "30 ff ff ff ff ff ff ff ff ff 01"},
        {"bool true", [](WireWriter& w) { w.WriteBool(7, true); }, [](WireReader& r) { EXPECT_TRUE(r.ReadBool()); },
         "38 01"},
        {"fixed32", [](WireWriter& w) { w.WriteFixed32(8, 0x12345678u); },
         [](WireReader& r) { EXPECT_EQ(r.ReadFixed32(), 0x12345678u); }, "45 78 56 34 12"},
        {"fixed64", [](WireWriter& w) { w.WriteFixed64(9, 0x0102030405060708ull); },
         [](WireReader& r) { EXPECT_EQ(r.ReadFixed64(), 0x0102030405060708ull); }, "49 08 07 06 05 04 03 02 01"},
        {"sfixed32 -2", [](WireWriter& w) { w.WriteSFixed32(10, -2); },
         [](WireReader& r) { EXPECT_EQ(r.ReadSFixed32(), -2); }, "55 fe ff ff ff"},
        {"float 0.99", [](WireWriter& w) { w.WriteFloat(12, 0.99f); },
         [](WireReader& r) { EXPECT_EQ(r.ReadFloat(), 0.99f); }, "65 a4 70 7d 3f"},
        {"double 1.5", [](WireWriter& w) { w.WriteDouble(13, 1.5); },
         [](WireReader& r) { EXPECT_EQ(r.ReadDouble(), 1.5); }, "69 00 00 00 00 00 00 f8 3f"},
        {"empty string is written", [](WireWriter& w) { w.WriteString(14, ""); },
         [](WireReader& r) { EXPECT_EQ(r.ReadString(), ""); }, "72 00"},
        {"string", [](WireWriter& w) { w.WriteString(14, "abc"); },
         [](WireReader& r) { EXPECT_EQ(r.ReadString(), "abc"); }, "72 03 61 62 63"},
        {"bytes",
         [](WireWriter& w) {
             // Inside a length-delimited field 255 is the plain byte ff; as a varint it would take
             // two bytes.
             w.WriteBytes(15, Bytes{0, 255});
         },
         [](WireReader& r) { EXPECT_EQ(ToHex(r.ReadBytes()), "00 ff"); }, "7a 02 00 ff"},
        {"empty nested message", [](WireWriter& w) { w.WriteMessage(16, [](WireWriter&) {}); },
         [](WireReader& r) { EXPECT_TRUE(r.ReadMessage().AtEnd()); }, "82 01 00"},
        {"nested messages two deep",
         [](WireWriter& w) {
             // The inner body is 18 07, two bytes, so b is written as 12 02 18 07. With 20 01
             // after it the outer body has six bytes, hence 0a 06.
             w.WriteMessage(1, [](WireWriter& a) {
                 a.WriteMessage(2, [](WireWriter& b) { b.WriteInt32(3, 7); });
                 a.WriteInt32(4, 1);
             });
         },
         [](WireReader& r) {
             // Each nested reader ends at its own length: b is at its end after the 7, although a
             // still has field 4 to read.
             WireReader a = r.ReadMessage();
             EXPECT_EQ(a.ReadTag(), (Tag{2, WireType::LengthDelimited}));
             WireReader b = a.ReadMessage();
             EXPECT_EQ(b.ReadTag(), (Tag{3, WireType::Varint}));
             EXPECT_EQ(b.ReadInt32(), 7);
             EXPECT_TRUE(b.AtEnd());
             EXPECT_EQ(a.ReadTag(), (Tag{4, WireType::Varint}));
             EXPECT_EQ(a.ReadInt32(), 1);
             // At the end of the data ReadTag gives an empty optional and does not throw; loops
             // over the fields of a message stop on this.
             EXPECT_FALSE(a.ReadTag());
         },
         "0a 06 12 02 18 07 20 01"},
        {"largest field number", [](WireWriter& w) { w.WriteInt32(kMaxFieldNumber, 1); },
         [](WireReader& r) { EXPECT_EQ(r.ReadInt32(), 1); }, "f8 ff ff ff 0f 01"},
    };
}

TEST(WireTest, GoldenBytesWriteAndReadBack) {
    for (const Row& row : GoldenRows()) {
        SCOPED_TRACE(row.name);
        WireWriter writer;
        row.write(writer);
        EXPECT_EQ(ToHex(writer.Bytes()), row.hex);

        // The reader gets the golden bytes and not the writer's output, so a writer that goes
        // wrong does not hide or cause a failure on the reading side.
        const Bytes bytes = FromHex(row.hex);
        WireReader reader(bytes);
        // The row's check relies on the tag having been read, so a failure here ends the whole
        // test, including the rows that follow.
        ASSERT_TRUE(reader.ReadTag());
        row.readAndCheck(reader);
        // A read that takes too few bytes can still return the right value; the leftover bytes
        // show it here.
        EXPECT_TRUE(reader.AtEnd());
    }
}

// The length of a nested message is known only once its body is complete, and its prefix then
// takes one byte or more. A text of 125 bytes gives a body of 1 + 1 + 125 = 127, which has a
// one-byte prefix; 126 gives 128, which needs two; 16381 gives 1 + 2 + 16381 = 16384, which needs
// three.
TEST(WireTest, NestedLengthPrefixIsTheShortestVarint) {
    // Body sizes around the points where the prefix grows from one to two to three bytes.
    for (const size_t text : {125u, 126u, 16381u, 16382u}) {
        SCOPED_TRACE(text);
        WireWriter writer;
        writer.WriteMessage(1, [&](WireWriter& w) { w.WriteString(2, Repeat('x', text)); });
        writer.WriteInt32(3, 9);  // after the shifted body, so a wrong shift shows
        const size_t body = 1 + VarintSize(text) + text;
        // One byte for the message tag, the prefix, the body, and two bytes for field 3 (18 09).
        // For a text of 125 bytes that is 1 + 1 + 127 + 2 = 131.
        ASSERT_EQ(writer.Size(), 1 + VarintSize(body) + body + 2);

        WireReader reader(writer.Bytes());
        reader.ReadTag();
        WireReader nested = reader.ReadMessage();
        nested.ReadTag();
        EXPECT_EQ(nested.ReadString(), Repeat('x', text));
        EXPECT_EQ(reader.ReadTag(), (Tag{3, WireType::Varint}));
        EXPECT_EQ(reader.ReadInt32(), 9);
    }
}

// These five bytes hold 2^32 - 1, the 32-bit pattern of -1 without the sign extension that
// WriteInt32 adds. The reader must take both forms, while a value of 2^32 is an error.
TEST(WireTest, AcceptsTheFiveByteFormOfANegativeInt32) {
    const Bytes bytes = FromHex("ff ff ff ff 0f");
    WireReader reader(bytes);
    EXPECT_EQ(reader.ReadInt32(), -1);
}

// Each skip must land exactly on the next tag, or the payload bytes would be read as tags and
// field 5 would be missed or misread.
TEST(WireTest, SkipsUnknownFieldsOfWireTypes0125) {
    const Bytes bytes = FromHex(
        "08 96 01"                     // 1: varint
        " 11 01 02 03 04 05 06 07 08"  // 2: fixed64
        " 1a 03 61 62 63"              // 3: length-delimited
        " 25 01 02 03 04"              // 4: fixed32
        " 28 05");                     // 5: the field we want
    WireReader reader(bytes);
    while (auto tag = reader.ReadTag()) {
        if (tag->Field == 5) {
            EXPECT_EQ(reader.ReadInt32(), 5);
        } else {
            // The wire type alone decides how far to go: 11 is field 2 with type 1, so eight
            // bytes; 25 is field 4 with type 5, so four; 1a is field 3 with type 2, so the length
            // 03 is read first and then three bytes are passed over.
            reader.SkipField(tag->Type);
        }
    }
    EXPECT_TRUE(reader.AtEnd());
}

// The limits are missed by as little as possible. 80 80 80 80 10 is 16 * 2^28 = 2^32, one more
// than a uint32 holds, and the tenth byte 02 of the wide varint sets bit 64. The group rows use 0b
// and 0c, field 1 with wire types 3 and 4, which cannot be skipped.
TEST(WireTest, MalformedInputFails) {
    const struct {
        const char* name;
        const char* hex;
        // Holds all the calls the case needs; the error may come from any of them.
        std::function<void(WireReader&)> read;
    } cases[] = {
        {"truncated varint", "96", [](WireReader& r) { r.ReadVarint(); }},
        {"empty varint", "", [](WireReader& r) { r.ReadVarint(); }},
        {"varint of 11 bytes", "80 80 80 80 80 80 80 80 80 80 00", [](WireReader& r) { r.ReadVarint(); }},
        {"varint wider than 64 bits", "ff ff ff ff ff ff ff ff ff 02", [](WireReader& r) { r.ReadVarint(); }},
        {"int32 beyond its range", "80 80 80 80 10", [](WireReader& r) { r.ReadInt32(); }},
        {"uint32 beyond its range", "80 80 80 80 10", [](WireReader& r) { r.ReadUInt32(); }},
        {"bool 2", "02", [](WireReader& r) { r.ReadBool(); }},
        {"truncated fixed32", "01 02 03", [](WireReader& r) { r.ReadFixed32(); }},
        {"truncated fixed64", "01 02 03 04 05 06 07", [](WireReader& r) { r.ReadFixed64(); }},
        {"length beyond the data", "05 61 62", [](WireReader& r) { r.ReadBytes(); }},
        {"huge length", "ff ff ff ff ff ff ff ff ff 01", [](WireReader& r) { r.ReadBytes(); }},
        {"field number 0", "00 00", [](WireReader& r) { r.ReadTag(); }},
        {"field number above 2^29-1", "f8 ff ff ff 1f 00", [](WireReader& r) { r.ReadTag(); }},
        {"wire type 6", "0e", [](WireReader& r) { r.ReadTag(); }},
        {"wire type 7", "0f", [](WireReader& r) { r.ReadTag(); }},
        {"skipping a start group", "0b 0c", [](WireReader& r) { r.SkipField(r.ReadTag()->Type); }},
        {"skipping an end group", "0c", [](WireReader& r) { r.SkipField(r.ReadTag()->Type); }},
        {"truncated skipped fixed64", "09 01 02", [](WireReader& r) { r.SkipField(r.ReadTag()->Type); }},
        {"nested message cannot read past its length", "0a 01 08 01",
         [](WireReader& r) {
             // The length is 1, so the nested body is just the tag 08. The 01 after it belongs to
             // the outer message; a nested reader that was not held to its length would return it
             // as the value.
             r.ReadTag();
             WireReader nested = r.ReadMessage();
             nested.ReadTag();
             nested.ReadVarint();
         }},
        {"wrong wire type for the field", "08 01",
         [](WireReader& r) { RequireWireType(*r.ReadTag(), WireType::LengthDelimited); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = FromHex(c.hex);
        WireReader reader(bytes);
        // An exception of another type fails the case as well, so running past the data must be
        // reported as a format error and not as something else.
        EXPECT_THROW(c.read(reader), WireFormatError);
    }
}

// Varints and tags are read by a short path when the whole longest form fits in what is left, and
// byte by byte near the end of the data: both give the same values and fail alike.
TEST(WireTest, VarintsAndTagsReadTheSameNearTheEndAndInTheMiddle) {
    for (size_t length = 1; length <= kMaxVarintBytes; ++length) {
        // The largest value that fits in the given length: 127 for one byte, 16383 for two, 2^63 -
        // 1 for nine. Ten bytes would shift a 64-bit number by 70, which C++ does not define, so
        // the largest uint64 is used there.
        const uint64_t value = length == kMaxVarintBytes ? std::numeric_limits<uint64_t>::max()
                                                          : (uint64_t{1} << (7 * length)) - 1;
        WireWriter writer;
        writer.WriteVarint(value);
        ASSERT_EQ(writer.Size(), length);
        // With no padding a short varint ends the data and is read byte by byte. With
        // kMaxVarintBytes zeros behind it the longest form always fits, so the short path is
        // taken.
        for (const size_t padding : {size_t{0}, kMaxVarintBytes}) {
            Bytes bytes = writer.Bytes();
            bytes.insert(bytes.end(), padding, 0);
            WireReader reader(bytes);
            EXPECT_EQ(reader.ReadVarint(), value) << length << " bytes, " << padding << " after";
            // The value alone does not show whether padding was consumed too; the position does.
            EXPECT_EQ(reader.Position(), length);
        }
    }
    // The rows sit where a tag grows: field 15 is 15 * 8 = 120, one byte, and field 16 needs two.
    // Field 2047 with type 5 is 16381, still two bytes, and field 2048 is 16384, which needs
    // three.
    const struct {
        const char* hex;
        std::optional<Tag> tag;  // none: the tag fails
    } tags[] = {
        {"78", Tag{15, WireType::Varint}},
        {"82 01", Tag{16, WireType::LengthDelimited}},
        {"fd 7f", Tag{2047, WireType::Fixed32}},
        {"80 80 01", Tag{2048, WireType::Varint}},
        {"80 00", std::nullopt},  // field 0 in two bytes
        {"86 01", std::nullopt},  // wire type 6 in two bytes
        {"80", std::nullopt},     // cut short
    };
    for (const auto& c : tags) {
        for (const size_t padding : {size_t{0}, kMaxVarintBytes}) {
            Bytes bytes = FromHex(c.hex);
            bytes.insert(bytes.end(), padding, 0);
            WireReader reader(bytes);
            if (c.tag) {
                EXPECT_EQ(reader.ReadTag(), c.tag) << c.hex;
                EXPECT_EQ(reader.Position(), FromHex(c.hex).size());
            } else if (padding == 0 || std::string_view(c.hex) != "80") {
                // A padded 80 is left out because the zero behind it completes the varint: it is
                // then no longer cut short but the same input as the row 80 00.
                EXPECT_THROW(reader.ReadTag(), WireFormatError) << c.hex;
            }
        }
    }
}

TEST(WireTest, InvalidUtf8InAStringBecomesReplacementCharacters) {
    const Bytes bytes = FromHex("04 61 ff 62 c3");
    WireReader reader(bytes);
    // ff can occur nowhere in UTF-8, and c3 opens a two-byte character that the length 04 cuts
    // off. Each becomes EF BF BD, while a and b stay. The literal is in two pieces because a hex
    // escape takes in all the hex digits after it, so \xBD followed directly by b would be read as
    // one longer escape.
    EXPECT_EQ(reader.ReadString(),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
}

TEST(WireTest, RejectsFieldNumbersOutOfRangeWhenWriting) {
    WireWriter writer;
    EXPECT_THROW(writer.WriteInt32(0, 1), ArgumentOutOfRangeError);
    EXPECT_THROW(writer.WriteInt32(kMaxFieldNumber + 1, 1), ArgumentOutOfRangeError);
    // The number is checked before anything is written: a refused field leaves no partial tag
    // behind.
    EXPECT_EQ(writer.Size(), 0u);
}

// --- cross-checks against protoc, an encoder and decoder we did not write ---

std::filesystem::path ProtoDir() {
    // Serves both as protoc's -I directory and as the start of the schema's path. protoc wants the
    // schema to lie under an -I directory, so the two must stay together.
    return std::filesystem::path(QEL_SOURCE_DIR) / "tests/platform/wire";
}

// Names a file in the system's temporary directory and removes it at the end of the scope. The
// process id keeps test processes that run side by side apart; within one process each live object
// needs its own name. The constructor creates nothing: the file appears with the first Write or
// when the shell redirects output into it.
class TempFile {
  public:
    explicit TempFile(const std::string& name)
        : _path(std::filesystem::temp_directory_path() / ("qel_wire_" + std::to_string(getpid()) + "_" + name)) {}
    // A file that was never created is no error here; remove just returns false.
    ~TempFile() { std::filesystem::remove(_path); }
    const std::filesystem::path& Path() const { return _path; }
    void Write(std::span<const uint8_t> bytes) const {
        // The stream is a temporary that is closed at the end of this statement, so the content is
        // on file before protoc is started.
        std::ofstream(_path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    void Write(const std::string& text) const { std::ofstream(_path, std::ios::binary) << text; }
    Bytes Read() const {
        std::ifstream in(_path, std::ios::binary);
        // The empty braces stand for the end-of-stream iterator. The buffer iterator takes every
        // byte as it is, white space included, and a file that cannot be opened gives no bytes.
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

  private:
    std::filesystem::path _path;
};

// Runs protoc with stdin and stdout redirected to files; false when it failed.
bool Protoc(const std::string& mode, const TempFile& in, const TempFile& out) {
    const std::string command = "protoc " + mode + "=qel.wiretest.Scalars -I " + ProtoDir().string() + " " +
                                (ProtoDir() / "wire_test.proto").string() + " < " + in.Path().string() + " > " +
                                out.Path().string() + " 2>/dev/null";
    // A shell that does not find protoc returns a nonzero status too, so a missing tool and a
    // rejected message look the same. The error output is discarded, which is why callers add a
    // hint of their own.
    return std::system(command.c_str()) == 0;
}

// Writes the Scalars message of wire_test.proto with every field set to a value near a boundary.
Bytes WriteScalars() {
    WireWriter w;
    // Fields go out in ascending number order because the result is compared byte for byte with
    // protoc's encoding, which uses that order.
    w.WriteInt32(1, -5);
    w.WriteInt64(2, std::numeric_limits<int64_t>::min());
    w.WriteUInt32(3, 4000000000u);
    w.WriteUInt64(4, std::numeric_limits<uint64_t>::max());
    w.WriteSInt32(5, -123456);
    w.WriteSInt64(6, -9000000000000000000);
    w.WriteBool(7, true);
    w.WriteFixed32(8, 0xDEADBEEF);
    w.WriteFixed64(9, 0x0123456789ABCDEFull);
    w.WriteSFixed32(10, -7);
    w.WriteSFixed64(11, -8);
    w.WriteFloat(12, 0.5f);
    w.WriteDouble(13, -2.25);
    w.WriteString(14, "\xEA\xB0\x80 \"q\"");
    w.WriteBytes(15, Bytes{0, 1, 254});
    // The body is 3 + 200 bytes for the text and 5 for the inner message, 208 in all, so its
    // length takes two bytes. The same type is nested inside itself.
    w.WriteMessage(16, [](WireWriter& n) {
        n.WriteString(14, Repeat('y', 200));
        n.WriteMessage(16, [](WireWriter& m) { m.WriteInt32(1, 1); });
    });
    // A repeated field is written as one tag and value for each element, in order.
    w.WriteInt32(17, 1);
    w.WriteInt32(17, -1);
    w.WriteInt32(kMaxFieldNumber, 7);
    return std::move(w).TakeBytes();
}

// Takes our bytes through protoc to text and back to bytes. The text shows that protoc sees the
// intended values, and the second pass shows that our encoding is the one protoc itself would
// choose.
TEST(WireTest, ProtocDecodesOurBytesAndEncodesTheSameBytes) {
    const Bytes ours = WriteScalars();
    const TempFile binary("ours.bin"), text("ours.txt"), again("again.bin");
    binary.Write(ours);
    ASSERT_TRUE(Protoc("--decode", binary, text)) << "protoc is needed (scripts/setup installs it)";

    const Bytes decodedBytes = text.Read();
    const std::string decoded(decodedBytes.begin(), decodedBytes.end());
    for (const char* line :
         {"i32: -5\n", "i64: -9223372036854775808\n", "u32: 4000000000\n", "u64: 18446744073709551615\n",
          "s32: -123456\n", "s64: -9000000000000000000\n", "flag: true\n", "f32: 3735928559\n", "sf32: -7\n",
          "sf64: -8\n", "single: 0.5\n", "real: -2.25\n", "many: 1\nmany: -1\n", "last: 7\n"}) {
        // The newline at the end of each expected line keeps a longer number with the same
        // beginning from matching.
        EXPECT_NE(decoded.find(line), std::string::npos) << line << " in\n" << decoded;
    }

    // protoc writes fields in number order with shortest prefixes, as we do.
    ASSERT_TRUE(Protoc("--encode", text, again));
    EXPECT_EQ(ToHex(again.Read()), ToHex(ours));
}

// The opposite direction: protoc encodes a text message and our reader takes it apart, so an error
// shared by our writer and reader would show here.
TEST(WireTest, ReadsWhatProtocEncodes) {
    const TempFile text("in.txt"), binary("in.bin");
    text.Write(
        "i32: -2147483648 s64: 5 flag: false f64: 1 single: -0.75 text: \"\" "
        "nested { nested { u32: 300 } } many: 3 last: -1\n");
    ASSERT_TRUE(Protoc("--encode", text, binary)) << "protoc is needed (scripts/setup installs it)";
    const Bytes bytes = binary.Read();

    WireReader reader(bytes);
    // The switch checks only the fields that turn up, so a field that is absent would go unnoticed
    // without this count.
    int fields = 0;
    while (auto tag = reader.ReadTag()) {
        ++fields;
        switch (tag->Field) {
            case 1:
                EXPECT_EQ(reader.ReadInt32(), std::numeric_limits<int32_t>::min());
                break;
            case 6:
                EXPECT_EQ(reader.ReadSInt64(), 5);
                break;
            case 7:
                EXPECT_FALSE(reader.ReadBool());
                break;
            case 9:
                EXPECT_EQ(reader.ReadFixed64(), 1u);
                break;
            case 12:
                EXPECT_EQ(reader.ReadFloat(), -0.75f);
                break;
            case 14:
                EXPECT_EQ(reader.ReadString(), "");
                break;
            case 16: {
                WireReader outer = reader.ReadMessage();
                // Inside a case an ASSERT leaves the whole test, which is right here: without the
                // expected tag the reads below would start at the wrong place.
                ASSERT_EQ(outer.ReadTag(), (Tag{16, WireType::LengthDelimited}));
                WireReader inner = outer.ReadMessage();
                ASSERT_EQ(inner.ReadTag(), (Tag{3, WireType::Varint}));
                EXPECT_EQ(inner.ReadUInt32(), 300u);
                EXPECT_TRUE(inner.AtEnd());
                EXPECT_TRUE(outer.AtEnd());
                break;
            }
            case 17:
                EXPECT_EQ(reader.ReadInt32(), 3);
                break;
            case kMaxFieldNumber:
                EXPECT_EQ(reader.ReadInt32(), -1);
                break;
            default:
                ADD_FAILURE() << "unexpected field " << tag->Field;
        }
    }
    // One for each field set in the text above. The false flag and the empty text count as well,
    // so they must be on the wire although they hold default values.
    EXPECT_EQ(fields, 9);
}

}  // namespace
}  // namespace qel::platform::wire
