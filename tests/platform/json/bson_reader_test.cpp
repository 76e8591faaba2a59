/*
 * Feeds ReadBson buffers assembled by BsonBuilder and checks the Json it returns or the error it
 * throws. Good documents are compared through Dump, which checks kinds, values and member order in
 * one text. Malformed ones start from a small good buffer with one byte changed, or from raw
 * elements with wrong lengths, and must end in JsonSerializationError. The tests share no state,
 * so they can run in any order.
 */
#include "platform/json/bson_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/errors.h"
#include "support/bson_builder.h"

namespace qel::platform::json {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(BsonReaderTest, ReadsEveryKindItKnows) {
    const Bytes bytes = BsonBuilder()
                            .Double("d", 1.5)
                            .String("s", "뱀")
                            .Document("o", BsonBuilder().Int32("x", 1))
                            .Array("a", BsonBuilder().Int32("0", 1).String("1", "two"))
                            .Binary("b", {1, 2, 3})
                            .Bool("t", true)
                            .UtcDateTime("when", 1709283600500)
                            .Null("n")
                            .Int32("i", -7)
                            .Int64("l", 1LL << 40)
                            .Bytes();
    const Json document = ReadBson(bytes);
    // The date is 1709283600500 milliseconds after 1970, which is 09:00:00.5 UTC on 1 March 2024.
    // With default options the text has no zone suffix; with DateTimeKind::Utc, below, it ends in
    // Z. The int64 is 2 to the power of 40, too large for 32 bits.
    EXPECT_EQ(Dump(document), R"({"d":1.5,"s":"뱀","o":{"x":1},"a":[1,"two"],"b":{"bytes":[1,2,3],"subtype":0},)"
                              R"("t":true,"when":"2024-03-01T09:00:00.5","n":null,"i":-7,"l":1099511627776})");
    EXPECT_TRUE(document["b"].is_binary());

    BsonReadOptions utc;
    utc.dateTimeKind = DateTimeKind::Utc;
    EXPECT_EQ(ReadBson(BsonBuilder().UtcDateTime("w", 0).Bytes(), utc)["w"], "1970-01-01T00:00:00Z");
    // The old binary form carries its length twice.
    const Json old = ReadBson(BsonBuilder().Binary("b", {2, 0, 0, 0, 9, 8}, 0x02).Bytes());
    // The leading 2, 0, 0, 0 is the inner little-endian length. It is checked and dropped, so only
    // 9 and 8 are left as the value.
    const std::vector<uint8_t> oldBytes(old["b"].get_binary().begin(), old["b"].get_binary().end());
    EXPECT_EQ(oldBytes, (std::vector<uint8_t>{9, 8}));
}

TEST(BsonReaderTest, RootAsArrayKeepsTheValuesInOrder) {
    BsonReadOptions asArray;
    asArray.readRootValueAsArray = true;
    // The member names "0" and "x" are dropped, and order alone decides the place in the array.
    const Json list = ReadBson(BsonBuilder().Int32("0", 5).Document("x", BsonBuilder()).Bytes(), asArray);
    EXPECT_EQ(Dump(list), "[5,{}]");
    EXPECT_EQ(Dump(ReadBson(BsonBuilder().Bytes(), asArray)), "[]");
}

TEST(BsonReaderTest, RefusesEveryMalformedBuffer) {
    const Bytes good = BsonBuilder().String("s", "ab").Bytes();  // 0f 00 00 00 02 73 00 03 00 00 00 61 62 00 00
    // Offsets in the good buffer: 0 to 3 hold the total length 15, 4 the type, 5 and 6 the name
    // with its zero, 7 to 10 the string length 3, which counts the closing zero, 11 and 12 the
    // text, 13 the string's zero and 14 the document's. So withByte(0, 0x10) claims 16 bytes where
    // 15 exist.
    auto withByte = [&good](size_t index, uint8_t value) {
        Bytes bytes = good;
        bytes[index] = value;
        return bytes;
    };
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"shorter than a document", {5, 0, 0, 0}},
        {"length past the buffer", withByte(0, 0x10)},
        {"length below 5", withByte(0, 4)},
        {"negative length", {0xff, 0xff, 0xff, 0xff, 0}},
        {"no terminator", withByte(14, 1)},
        {"string length past the document", withByte(7, 0x40)},
        {"string length zero", withByte(7, 0)},
        {"string not terminated", withByte(13, 'c')},
        {"unknown type", withByte(4, 0x07)},
        {"name not terminated", BsonBuilder().Raw(0x10, "abc", {}).Bytes()},
        {"int32 cut short", BsonBuilder().Raw(0x10, "i", {1, 2}).Bytes()},
        {"int64 cut short", BsonBuilder().Raw(0x12, "l", {1, 2, 3, 4}).Bytes()},
        {"bool not 0 or 1", BsonBuilder().Raw(0x08, "b", {2}).Bytes()},
        {"binary length past the document", BsonBuilder().Raw(0x05, "b", {9, 0, 0, 0, 0, 1}).Bytes()},
        {"negative binary length", BsonBuilder().Raw(0x05, "b", {0xff, 0xff, 0xff, 0xff, 0}).Bytes()},
        {"old binary with a wrong inner length", BsonBuilder().Binary("b", {9, 0, 0, 0, 1}, 0x02).Bytes()},
        {"inner document longer than its parent", BsonBuilder().Raw(0x03, "o", {0x20, 0, 0, 0, 0}).Bytes()},
        {"date past the DateTime range", BsonBuilder().UtcDateTime("w", INT64_MAX).Bytes()},
        {"trailing bytes",
         [&good] {
             // The length field still says 15 while the buffer now holds 16 bytes; the extra one
             // must not be ignored.
             Bytes bytes = good;
             bytes.push_back(0);
             return bytes;
         }()},
    };
    for (const auto& c : cases) EXPECT_THROW(ReadBson(c.bytes), JsonSerializationError) << c.what;

    // Nesting is limited like JSON text.
    BsonBuilder nested;
    // Wraps an empty document MaxDepth + 1 times, so the innermost one lies beyond the limit.
    for (int i = 0; i < MaxDepth + 1; ++i) nested = BsonBuilder().Document("o", nested);
    EXPECT_THROW(ReadBson(nested.Bytes()), JsonSerializationError);
}

TEST(BsonReaderTest, TextsAreSanitised) {
    // 0xff cannot occur in UTF-8. In the name as in the value it becomes U+FFFD, the bytes EF BF
    // BD, instead of failing the read.
    const Json document = ReadBson(BsonBuilder().String("s\xff", "a\xff").Bytes());
    EXPECT_EQ(document.begin().key(), "s\xEF\xBF\xBD");
    EXPECT_EQ(document.begin().value(), "a\xEF\xBF\xBD");
}

}  // namespace
}  // namespace qel::platform::json
