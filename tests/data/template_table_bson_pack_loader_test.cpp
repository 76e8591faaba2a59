/*
 * Checks the reading of packed tables: a 4-byte signature, the row count, the index length, an
 * index of keys with value lengths, and then the BSON documents back to back. LoadHeader validates
 * this frame and the loader turns the documents into rows, either during Load or, when delayed, on
 * first access. The header is therefore checked at load in both modes, while a bad document may
 * surface later. The patch loader reads the same format but merges its rows into those of a
 * reference table.
 */
#include "data/template_table_bson_pack_loader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/json_helper.h"
#include "data/packed_table_builder.h"
#include "data/template_table.h"
#include "data/template_table_bson_pack_io.h"
#include "data/template_table_bson_pack_patch_loader.h"
#include "data/test_records.h"
#include "support/bson_builder.h"

namespace qel {
namespace {

using testing::PackedTable;
using testing::Plain;
using testing::SetInt32;

using PlainTable = TemplateTable<int32_t, Plain>;

std::shared_ptr<const std::vector<uint8_t>> Shared(std::vector<uint8_t> bytes) {
    return std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
}

// The loader is gone when this returns, yet a delayed table still has to parse rows afterwards.
// The bytes are passed as a shared pointer so that they can live on with the rows.
void LoadPacked(PlainTable& table, std::vector<uint8_t> bytes, bool delayed) {
    TemplateTableBsonPackLoader<int32_t, Plain> loader(Shared(std::move(bytes)), JsonHelper::DeserializerSettings(),
                                                       delayed);
    table.Load(loader);
}

// Returns the message of the exception thrown, or an empty string if the action completes.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

// Keys are deliberately unsorted, row 1 lacks Hp, and neither document has an Id. Byte offsets
// used by the tests below: signature 0, row count 4, index length 8, first key 12 and its length
// 16, second key 20 and its length 24, values from 28.
std::vector<uint8_t> TwoRows() {
    return PackedTable({{3, BsonBuilder().String("Name", "three").Int32("Hp", 30).Bytes()},
                        {1, BsonBuilder().String("Name", "one").Bytes()}});
}

TEST(TemplateTableBsonPackLoaderTest, ReadsRowsInIndexOrderWithIdsFromTheIndex) {
    for (const bool delayed : {false, true}) {
        PlainTable table;
        LoadPacked(table, TwoRows(), delayed);
        std::vector<int32_t> ids;
        for (const auto& [id, row] : table) ids.push_back(id);
        // Iteration follows the index, so 3 comes before 1.
        EXPECT_EQ(ids, (std::vector<int32_t>{3, 1}));
        EXPECT_EQ(table.Item(3)->Name, "three");
        EXPECT_EQ(table.Item(3)->Hp, 30);
        EXPECT_EQ(table.Item(1)->Name, "one");
        EXPECT_EQ(table.Item(1)->Hp, 5) << "a field the document lacks keeps its default";
        EXPECT_EQ(table.Item(1)->Id, 0) << "the id comes from the index, not the document";
    }
    PlainTable empty;
    LoadPacked(empty, PackedTable({}), false);
    EXPECT_EQ(empty.Count(), 0);
}

TEST(TemplateTableBsonPackLoaderTest, ValuesFollowOneAnotherByLength) {
    const auto first = BsonBuilder().String("Name", "abcd").Bytes();
    const auto second = BsonBuilder().String("Name", "01234567890123").Bytes();
    // A document takes 4 bytes for its length, 1 for the type, 5 for "Name" with its terminator, 4
    // for the string length, the text with its terminator, and 1 to end: 15 + 5 = 20 here and 15 +
    // 15 = 30 for the second.
    ASSERT_EQ(first.size(), 20u);
    ASSERT_EQ(second.size(), 30u);
    auto bytes = PackedTable({{1, first}, {2, second}});
    bytes.push_back(0xFF);  // after the value block: never read
    const auto header = TemplateTableBsonPackIO<int32_t>::LoadHeader(bytes);
    EXPECT_EQ(header.keys, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(header.valueLengths, (std::vector<int32_t>{20, 30}));
    EXPECT_EQ(header.valueBuf.size(), 50u);
    // Values start after 12 header bytes and two index entries of 8 bytes. The equal address shows
    // that valueBuf is a view into the input, so the bytes must outlive the header.
    EXPECT_EQ(header.valueBuf.data(), bytes.data() + 12 + 16);
    PlainTable table;
    LoadPacked(table, bytes, false);
    EXPECT_EQ(table.Item(2)->Name, "01234567890123");
}

TEST(TemplateTableBsonPackLoaderTest, EveryMalformedHeaderIsAFormatError) {
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        std::string message;
    };
    // Each case damages one field of the TwoRows layout. With a count of 1, the 16-byte index has
    // 8 bytes left over. The huge values check that sizes are compared without 32-bit overflow:
    // 0x7FFFFFFF rows of 8 bytes, or that length added to row 0's, would wrap around and could
    // pass as small.
    const std::vector<Case> cases = {
        {"signature", [](auto& b) { b[3] = '2'; }, "Signature mismatch"},
        {"short signature", [](auto& b) { b.resize(3); }, "Signature mismatch"},
        {"no count", [](auto& b) { b.resize(6); }, "Packed table: the row count runs past the end of the data"},
        {"negative count", [](auto& b) { SetInt32(b, 4, -1); }, "Packed table: the row count is negative"},
        {"huge count", [](auto& b) { SetInt32(b, 4, 0x7FFFFFFF); },
         "Packed table: the index is too short for 2147483647 rows"},
        {"negative index", [](auto& b) { SetInt32(b, 8, -8); }, "Packed table: the index length is negative"},
        {"index past end", [](auto& b) { SetInt32(b, 8, 0x7FFFFFF0); },
         "Packed table: the index runs past the end of the data"},
        {"index longer than entries", [](auto& b) { SetInt32(b, 4, 1); },
         "Packed table: the index holds 8 bytes more than its entries"},
        {"negative value", [](auto& b) { SetInt32(b, 16, -1); }, "Packed table: row 0 has a negative length"},
        {"values past end", [](auto& b) { SetInt32(b, 24, 0x7FFFFFFF); },
         "Packed table: the row lengths run past the end of the data"},
        {"truncated values", [](auto& b) { b.pop_back(); },
         "Packed table: the row lengths run past the end of the data"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one kind of damage from hiding the next.
        auto bytes = TwoRows();
        c.damage(bytes);
        for (const bool delayed : {false, true}) {
            PlainTable table;
            // Gives the table a good row first; that key 9 is still there afterwards shows that a
            // rejected header leaves the old contents alone.
            LoadPacked(table, PackedTable({{9, BsonBuilder().Bytes()}}), false);
            try {
                LoadPacked(table, bytes, delayed);
                ADD_FAILURE() << c.what;
            } catch (const FormatError& e) {
                EXPECT_EQ(e.what(), c.message) << c.what;
            }
            EXPECT_TRUE(table.ContainsKey(9)) << c.what;
        }
    }
}

TEST(TemplateTableBsonPackLoaderTest, TextKeysAreLengthPrefixed) {
    std::vector<uint8_t> bytes{'T', 'B', 'P', '1'};
    testing::PutInt32(bytes, 1);
    // The index holds one entry: a length byte, three letters and a 4-byte value length, 8 bytes
    // in all.
    testing::PutInt32(bytes, 1 + 3 + 4);
    bytes.insert(bytes.end(), {3, 'a', 'b', 'c'});
    const auto document = BsonBuilder().Bytes();
    testing::PutInt32(bytes, static_cast<int32_t>(document.size()));
    bytes.insert(bytes.end(), document.begin(), document.end());
    const auto header = TemplateTableBsonPackIO<std::string>::LoadHeader(bytes);
    EXPECT_EQ(header.keys, (std::vector<std::string>{"abc"}));

    // The high bit says that the length goes on in the next byte, so the letter 'a' is taken as
    // part of it and the key no longer fits the index.
    bytes[12] = 0x80 | 3;  // an unterminated length runs into the next bytes
    EXPECT_THROW(TemplateTableBsonPackIO<std::string>::LoadHeader(bytes), FormatError);
    // An unsupported key type is reported as such, even though these bytes are malformed as well.
    EXPECT_THROW(TemplateTableBsonPackIO<int64_t>::LoadHeader(bytes), NotSupportedError);
}

TEST(TemplateTableBsonPackLoaderTest, ADuplicateKeyFailsTheTable) {
    PlainTable table;
    auto bytes = TwoRows();
    // Offset 20 is the second key, so both rows now have key 3.
    SetInt32(bytes, 20, 3);
    EXPECT_EQ(ErrorOf([&] { LoadPacked(table, bytes, false); }), "Duplicate:3");
}

TEST(TemplateTableBsonPackLoaderTest, ABadRowFailsAtOnceOrWhenFirstRead) {
    // Row 1 has text where Hp needs a number; its frame is valid, so only parsing the document can
    // reveal it.
    auto bytes = PackedTable({{1, BsonBuilder().String("Hp", "x").Bytes()}, {2, BsonBuilder().Bytes()}});
    PlainTable table;
    EXPECT_THROW(LoadPacked(table, bytes, false), JsonSerializationError);
    // Without delay one bad row fails the whole load, and row 2 isn't kept either.
    EXPECT_EQ(table.Count(), 0);

    LoadPacked(table, bytes, true);
    // Both rows are counted although neither has been parsed yet, and row 2 can be read despite
    // its bad neighbour.
    EXPECT_EQ(table.Count(), 2);
    EXPECT_NE(table.TryGet(2), nullptr);
    EXPECT_THROW(table.TryGet(1), JsonSerializationError);
    // The first failed read has used up the row's stream, so a second attempt reports the closed
    // stream and not the original parse error.
    EXPECT_EQ(ErrorOf([&] { table.TryGet(1); }), "Cannot access a closed Stream.");

    // The length prefix 5 is correct, but the last byte is 1 where BSON ends a document with 0.
    auto broken = PackedTable({{1, {5, 0, 0, 0, 1}}});
    EXPECT_THROW(LoadPacked(table, broken, false), JsonSerializationError) << "not a BSON document";
}

TEST(TemplateTableBsonPackLoaderTest, APatchKeepsTheReferenceValuesItDoesNotName) {
    const auto patch = PackedTable(
        {{1, BsonBuilder().String("Name", "patched").Bytes()}, {4, BsonBuilder().String("Name", "new").Bytes()}});
    for (const bool delayed : {false, true}) {
        // Loading the patch changes the reference's rows, so each mode needs a fresh reference.
        PlainTable reference;
        LoadPacked(reference, PackedTable({{1, BsonBuilder().String("Name", "one").Int32("Hp", 11).Bytes()}}), false);
        PlainTable patched;
        TemplateTableBsonPackPatchLoader<int32_t, Plain> loader(reference, Shared(patch),
                                                                JsonHelper::DeserializerSettings(), delayed);
        patched.Load(loader);
        EXPECT_EQ(patched.Count(), 2);
        // Both tables hold the same row object: the patch is written into the reference's row 1,
        // which takes the new Name and keeps Hp 11. The patched table is read first, so a delayed
        // row is filled in before the reference is checked.
        EXPECT_EQ(patched.Item(1), reference.Item(1));
        EXPECT_EQ(reference.Item(1)->Name, "patched");
        EXPECT_EQ(reference.Item(1)->Hp, 11);
        EXPECT_EQ(patched.Item(4)->Name, "new");
    }
}

}  // namespace
}  // namespace qel
