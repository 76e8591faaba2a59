/*
 * Checks a 32-bit hash that starts at 5381 and, for each unit, multiplies by 33 and adds the unit.
 * Text is fed in as UTF-16 code units and byte ranges as unsigned bytes, so both agree on ASCII.
 * The positive variants mask that hash to 31 or 27 bits and turn a zero result into 1, which
 * leaves 0 to mean empty input.
 */
#include "core/djb2_hash.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/errors.h"

namespace qel {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(Djb2HashTest, HashesTextOverUtf16CodeUnits) {
    // "ab" continues from the hash of "a": 177670 × 33 + 98 = 5863208.
    const struct {
        const char* text;
        uint32_t hash;
    } cases[] = {
        {"", 0},
        {"a", 177670},  // 5381 × 33 + 97
        {"ab", 5863208},
        {"가", 5381u * 33u + 0xAC00u},
        // U+1F600 is the surrogate pair D83D DE00, two units.
        {"\xF0\x9F\x98\x80", (5381u * 33u + 0xD83Du) * 33u + 0xDE00u},
    };
    for (const auto& c : cases) EXPECT_EQ(Djb2Hash::GetHash(c.text), c.hash) << c.text;
    // Long texts wrap at 32 bits instead of overflowing.
    uint32_t expected = 5381;
    for (int i = 0; i < 100; ++i) expected = expected * 33u + 'z';
    EXPECT_EQ(Djb2Hash::GetHash(std::string(100, 'z')), expected);
}

TEST(Djb2HashTest, HashesByteRanges) {
    const Bytes bytes = {'x', 'a', 'b', 0xFF};
    EXPECT_EQ(Djb2Hash::GetHash(bytes, 1, 2), Djb2Hash::GetHash("ab"));
    EXPECT_EQ(Djb2Hash::GetHash(Bytes{0xFF}), 5381u * 33u + 255u) << "bytes are unsigned";
    EXPECT_EQ(Djb2Hash::GetHash(bytes, 1, 0), 0u);
    // Just a count of exactly 0 gives 0. A negative count adds no bytes and leaves the start
    // value.
    EXPECT_EQ(Djb2Hash::GetHash(bytes, 1, -3), 5381u);
    EXPECT_EQ(Djb2Hash::GetHash(Bytes{}), 0u);
    // The range would end at 5, one past the four bytes.
    EXPECT_THROW(Djb2Hash::GetHash(bytes, 3, 2), ArgumentOutOfRangeError);
    EXPECT_THROW(Djb2Hash::GetHash(bytes, -1, 2), ArgumentOutOfRangeError);
}

TEST(Djb2HashTest, PositiveVariantsNeverGiveZeroForPresentKeys) {
    // The mask clears the top bit, the only one set, and the resulting 0 becomes 1. Bit 27 does
    // the same for the shorter variant below.
    EXPECT_EQ(Djb2Hash::MakePositiveHash(0x80000000u), 1u);
    EXPECT_EQ(Djb2Hash::MakePositiveHash(0xFFFFFFFFu), 0x7FFFFFFFu);
    EXPECT_EQ(Djb2Hash::MakePositiveHash(0), 1u);
    EXPECT_EQ(Djb2Hash::MakePositiveLessHash(0x08000000u), 1u);
    EXPECT_EQ(Djb2Hash::MakePositiveLessHash(0xFFFFFFFFu), 0x7FFFFFFu);

    EXPECT_EQ(Djb2Hash::GetPositiveHash(""), 0u);
    EXPECT_EQ(Djb2Hash::GetPositiveLessHash(""), 0u);
    // MakePositiveHash(0) gives 1, so the Get variants must deal with empty input before they
    // reach that step.
    EXPECT_EQ(Djb2Hash::GetPositiveHash(Bytes{}), 0u);
    EXPECT_EQ(Djb2Hash::GetPositiveHash(Bytes{'a'}, 0, 0), 0u);
    EXPECT_EQ(Djb2Hash::GetPositiveHash("a"), 177670u);
    EXPECT_EQ(Djb2Hash::GetPositiveHash(Bytes{'a', 'b'}), Djb2Hash::GetPositiveHash("ab"));
    for (const char* text : {"a", "번역할 문장", "@ResultCode.Ok", "longer text with the top bit set?"}) {
        const uint32_t positive = Djb2Hash::GetPositiveHash(text);
        EXPECT_NE(positive, 0u);
        EXPECT_LT(positive, 0x80000000u);
        EXPECT_EQ(positive, Djb2Hash::MakePositiveHash(Djb2Hash::GetHash(text)));
        EXPECT_LT(Djb2Hash::GetPositiveLessHash(text), 1u << 27);
        EXPECT_NE(Djb2Hash::GetPositiveLessHash(text), 0u);
    }
}

}  // namespace
}  // namespace qel
