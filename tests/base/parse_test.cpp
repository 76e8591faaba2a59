/*
 * Pins down how text becomes numbers and how strings are split. The Int32 and Double tables send
 * their texts both through a parser that throws and through its Try twin, which has to return
 * nullopt where the first one throws. kBadIntegers is shared by the integer tests, so the signed
 * and unsigned parsers must refuse the same malformed texts. Integer parsers tell malformed text
 * (FormatError) from a number out of range (OverflowError), while for doubles an exponent that is
 * too large gives infinity.
 */
#include "base/parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors.h"

namespace qel {
namespace {

// Texts every integer parser rejects as bad format.
const std::string_view kBadIntegers[] = {
    "",
    " ",
    "5x",
    "x5",
    "+",
    "-",
    "1,000",
    "1.0",
    "1e3",
    "0x10",
    "+-1",
    "- 1",
    "1 2",
    "--1",
    "١٢",
    std::string_view("\0"
                     "1",
                     2),
    std::string_view("1\0", 2),
    "99999999999999999999999x",
};

TEST(ParseTest, Int32) {
    struct Case {
        const char* text;
        int32_t value;
    };
    // Whitespace at both ends is skipped, and leading zeros don't count towards the range: the
    // last text has far more digits than an int32_t can need, yet gives -12. The minimum is
    // spelled -2147483647 - 1 because 2147483648 alone doesn't fit an int32_t.
    const Case valid[] = {
        {"42", 42},
        {" 42 ", 42},
        {"\t-7\r\n", -7},
        {"+7", 7},
        {"-0", 0},
        {"0007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"\v\f1\v", 1},
        {"-000000000000000000000012", -12},
    };
    for (const Case& c : valid) {
        EXPECT_EQ(ParseInt32(c.text), c.value) << c.text;
        EXPECT_EQ(TryParseInt32(c.text), c.value) << c.text;
    }
    // Bad format wins over overflow: the long run of nines ending in x is too large as well, but
    // must still give FormatError, so the parser can't report overflow before it has seen the rest
    // of the text.
    for (const std::string_view text : kBadIntegers) {
        EXPECT_THROW(ParseInt32(text), FormatError) << text;
        EXPECT_EQ(TryParseInt32(text), std::nullopt) << text;
    }
    // One past each limit, then a number that doesn't fit 64 bits either, so a wider accumulator
    // that wraps would be caught.
    for (const char* text : {"2147483648", "-2147483649", "99999999999999999999999"}) {
        try {
            ParseInt32(text);
            // Without this line a text that parsed without an exception would pass unnoticed.
            ADD_FAILURE() << text << " was accepted";
        } catch (const OverflowError& error) {
            EXPECT_STREQ(error.what(), "Value was either too large or too small for an Int32.");
        }
        EXPECT_EQ(TryParseInt32(text), std::nullopt) << text;
    }
    // The loop over kBadIntegers already demands the exception; this checks only its message.
    try {
        ParseInt32("5x");
    } catch (const FormatError& error) {
        EXPECT_STREQ(error.what(), "Input string was not in a correct format.");
    }
}

TEST(ParseTest, Int64AndUInt64Ranges) {
    EXPECT_EQ(ParseInt64(" 9223372036854775807"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(ParseInt64("-9223372036854775808"), std::numeric_limits<int64_t>::min());
    EXPECT_THROW(ParseInt64("9223372036854775808"), OverflowError);
    EXPECT_THROW(ParseInt64("-9223372036854775809"), OverflowError);
    // This is 2^64, which would wrap to 0 in 64 bits.
    EXPECT_EQ(TryParseInt64("18446744073709551616"), std::nullopt);

    EXPECT_EQ(ParseUInt64("18446744073709551615"), std::numeric_limits<uint64_t>::max());
    // A minus sign is valid syntax even for the unsigned parser: -0 is 0, and -1 is out of range,
    // not malformed.
    EXPECT_EQ(ParseUInt64("-0"), 0u);
    EXPECT_THROW(ParseUInt64("18446744073709551616"), OverflowError);
    EXPECT_THROW(ParseUInt64("-1"), OverflowError);
    for (const std::string_view text : kBadIntegers) {
        EXPECT_THROW(ParseInt64(text), FormatError) << text;
        EXPECT_THROW(ParseUInt64(text), FormatError) << text;
        EXPECT_EQ(TryParseUInt64(text), std::nullopt) << text;
    }
}

TEST(ParseTest, Double) {
    struct Case {
        const char* text;
        double value;
    };
    const Case valid[] = {
        {"1e3", 1000},
        {" 1.5 ", 1.5},
        {"-.5", -0.5},
        {"5.", 5},
        {"+1E+2", 100},
        {"1e-2", 0.01},
        {"0.1", 0.1},
        {"007.50", 7.5},
        {"1e400", INFINITY},
        {"-1e400", -INFINITY},
        {"1e-400", 0},
        {"Infinity", INFINITY},
        {" -infinity ", -INFINITY},
        {"+INFINITY", INFINITY},
        {"4.9406564584124654e-324", 4.9406564584124654e-324},
        {"1.7976931348623157e308", 1.7976931348623157e308},
    };
    for (const Case& c : valid) {
        EXPECT_EQ(ParseDouble(c.text), c.value) << c.text;
        EXPECT_EQ(TryParseDouble(c.text), c.value) << c.text;
    }
    // -0.0 == 0.0 holds, so only the sign bit can show that the minus survived.
    EXPECT_TRUE(std::signbit(ParseDouble("-0")));
    EXPECT_TRUE(std::isnan(ParseDouble("NaN")));
    EXPECT_TRUE(std::isnan(ParseDouble("-nan")));

    // A point needs a digit on at least one side and an exponent needs digits. Hex floats and the
    // short "inf" are refused, though strtod takes both.
    const char* const bad[] = {"",      " ",   ".",    "1e", "1e+", "1,000.5", "0x1p3",
                               "1.2.3", "inf", "1 e3", "e3", "+-1", "1.5f"};
    for (const char* text : bad) {
        EXPECT_THROW(ParseDouble(text), FormatError) << text;
        EXPECT_EQ(TryParseDouble(text), std::nullopt) << text;
    }
}

TEST(ParseTest, SplitKeepsEmptyParts) {
    using Parts = std::vector<std::string>;
    EXPECT_EQ(Split("a,,b", ','), (Parts{"a", "", "b"}));
    EXPECT_EQ(Split(",a,", ','), (Parts{"", "a", ""}));
    EXPECT_EQ(Split("", ','), (Parts{""}));
    EXPECT_EQ(Split("abc", ','), (Parts{"abc"}));
    EXPECT_EQ(Split("K:1030012:1", ':'), (Parts{"K", "1030012", "1"}));

    EXPECT_EQ(Split("a, b, , c", ", "), (Parts{"a", "b", "", "c"}));
    // Matches are taken from the left and don't overlap: four colons are two separators around an
    // empty part, while three leave ":b" after the first match.
    EXPECT_EQ(Split("a::::b", "::"), (Parts{"a", "", "b"}));
    EXPECT_EQ(Split("a:::b", "::"), (Parts{"a", ":b"}));
    // An empty separator matches nowhere, so the whole text comes back as one part.
    EXPECT_EQ(Split("abc", ""), (Parts{"abc"}));
    EXPECT_EQ(Split("", "::"), (Parts{""}));
}

}  // namespace
}  // namespace qel
