/*
 * Fixes the exact results of rounding and of narrowing to integers at the points where they are
 * easy to get wrong: ties, negative fractions, NaN and the type limits. Two policies for values
 * out of range are kept apart: the conversions from floating point clamp to the nearest limit, and
 * WrapInt32 drops the high bits.
 */
#include "base/round.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace qel {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();

TEST(RoundTest, HalfEvenAndHalfAwayFromZero) {
    struct Case {
        double value, halfEven, awayFromZero;
    };
    // Ties are what set the two modes apart: 12.5 goes to 12 or 13, but 13.5 goes to 14 in both,
    // since 14 is even and also farther from zero. 2.4999999999999996 lies just below a tie and
    // must not be taken for one.
    const Case cases[] = {
        {12.5, 12, 13}, {13.5, 14, 14},     {-2.5, -2, -3},
        {-3.5, -4, -4}, {0.5, 0, 1},        {2.4999999999999996, 2, 2},
        {2.6, 3, 3},    {-0.4, -0.0, -0.0}, {1e300, 1e300, 1e300},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundHalfEven(c.value), c.halfEven) << c.value;
        EXPECT_EQ(RoundHalfAwayFromZero(c.value), c.awayFromZero) << c.value;
        EXPECT_EQ(RoundHalfEven(static_cast<float>(c.value)), static_cast<float>(c.halfEven)) << c.value;
    }
    // The float overload stays in single precision.
    static_assert(std::is_same_v<decltype(RoundHalfEven(1.5f)), float>);
    // 1.5f * 3.0f is exactly 4.5f, a tie, so the even neighbour 4 is right.
    EXPECT_EQ(RoundHalfEven(1.5f * 3.0f), 4.0f);
}

TEST(RoundTest, SaturatingConversion) {
    struct Case {
        double value;
        int32_t to32;
        int64_t to64;
    };
    // Fractions are cut towards zero, so -2147483648.9 still lands on the int32_t minimum.
    // kInt64Max has no exact double; the nearest is 2^63, which is already too large, so the clamp
    // must start at that value and not above it.
    const Case cases[] = {
        {std::nan(""), 0, 0},
        {kInf, kInt32Max, kInt64Max},
        {-kInf, kInt32Min, kInt64Min},
        {2147483647.9, kInt32Max, 2147483647},
        {2147483648.0, kInt32Max, 2147483648},
        {-2147483648.9, kInt32Min, -2147483648},
        {-2147483647.9, -2147483647, -2147483647},
        {-1.9, -1, -1},
        {1.9, 1, 1},
        {9223372036854775808.0, kInt32Max, kInt64Max},
        {9223372036854774784.0, kInt32Max, 9223372036854774784},  // the largest double below 2^63
        {-9223372036854775808.0, kInt32Min, kInt64Min},
        {-1e300, kInt32Min, kInt64Min},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SaturatingToInt32(c.value), c.to32) << c.value;
        EXPECT_EQ(SaturatingToInt64(c.value), c.to64) << c.value;
    }
    EXPECT_EQ(SaturatingToInt32(std::numeric_limits<float>::max()), kInt32Max);
}

TEST(RoundTest, ToInt32Helpers) {
    // A plain cast would cut -0.5 to 0; the floor has to be taken before the conversion.
    EXPECT_EQ(FloorToInt32(-0.5), -1);
    EXPECT_EQ(FloorToInt32(2.9999f), 2);
    EXPECT_EQ(CeilingToInt32(0.2), 1);
    EXPECT_EQ(CeilingToInt32(-0.2), 0);
    EXPECT_EQ(RoundHalfEvenToInt32(2.5), 2);
    EXPECT_EQ(RoundHalfEvenToInt32(3.5f), 4);
    // NaN and values out of range end as they do in SaturatingToInt32: 0 and the nearest limit.
    EXPECT_EQ(FloorToInt32(std::nan("")), 0);
    EXPECT_EQ(CeilingToInt32(1e12), kInt32Max);
}

TEST(RoundTest, WrapInt32KeepsTheLow32Bits) {
    // Widening to int64_t comes first, because adding 1 to the maximum as an int32_t would be
    // undefined overflow.
    EXPECT_EQ(WrapInt32(int64_t{kInt32Max} + 1), kInt32Min);
    EXPECT_EQ(WrapInt32(int64_t{kInt32Min} - 1), kInt32Max);
    EXPECT_EQ(WrapInt32(0x100000005), 5);
    EXPECT_EQ(WrapInt32(-1), -1);
    // The product is 6442450941; taking off 2^32 (4294967296) leaves 2147483645, which fits.
    EXPECT_EQ(WrapInt32(int64_t{kInt32Max} * 3), 2147483645);
}

}  // namespace
}  // namespace qel
