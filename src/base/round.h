#pragma once

// Rounding and float-to-integer conversion with the original runtime's rules. Math.Round is half to even;
// a cast of an out-of-range value is undefined in C++, so every float-to-int conversion saturates instead.

#include <cmath>
#include <cstdint>
#include <limits>

namespace qel {

// Half to even (12.5 -> 12, 13.5 -> 14, -2.5 -> -2). Relies on the default rounding mode, which nothing in
// the program changes.
inline double RoundHalfEven(double value) noexcept {
    return std::nearbyint(value);
}
inline float RoundHalfEven(float value) noexcept {
    return std::nearbyint(value);
}

// Half away from zero (2.5 -> 3, -2.5 -> -3), the rounding of numeric format specs.
inline double RoundHalfAwayFromZero(double value) noexcept {
    return std::round(value);
}
inline float RoundHalfAwayFromZero(float value) noexcept {
    return std::round(value);
}

// Truncates toward zero and clamps to the int32 range; NaN gives 0. A float converts to double exactly, so
// these serve both.
inline int32_t SaturatingToInt32(double value) noexcept {
    if (std::isnan(value)) return 0;
    if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

inline int64_t SaturatingToInt64(double value) noexcept {
    if (std::isnan(value)) return 0;
    // 2^63 is the first double above the range; every double below it converts exactly.
    if (value <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    if (value >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(value);
}

inline int32_t FloorToInt32(double value) noexcept {
    return SaturatingToInt32(std::floor(value));
}
inline int32_t CeilingToInt32(double value) noexcept {
    return SaturatingToInt32(std::ceil(value));
}
inline int32_t RoundHalfEvenToInt32(double value) noexcept {
    return SaturatingToInt32(std::nearbyint(value));
}

// The low 32 bits as a signed value: the explicit form of a 32-bit sum that wraps around.
inline int32_t WrapInt32(int64_t value) noexcept {
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

}  // namespace qel
