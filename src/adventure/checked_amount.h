#pragma once

// Sums of run amounts (gold has no cap, uses are refilled by 999) in 64 bits, brought back into the int32
// range: a sum past the range stops at its end instead of wrapping to the other sign.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace qel::Vrel::Game {

inline int32_t SaturatingAdd(int32_t a, int64_t b) noexcept {
    const int64_t sum = static_cast<int64_t>(a) + std::clamp<int64_t>(b, std::numeric_limits<int32_t>::min() * 2LL,
                                                                      std::numeric_limits<int32_t>::max() * 2LL);
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace qel::Vrel::Game
