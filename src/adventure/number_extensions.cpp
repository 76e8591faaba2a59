/*
 * Turns rates, levels and raw bytes into the percents and texts that other code stores or shows.
 */
#include "adventure/number_extensions.h"

#include <array>

#include "base/base64.h"
#include "base/format.h"
#include "base/round.h"

namespace qel::Vrel::Game {

int32_t FloatExtensions::ToPercent(float rate) {
    const float product = rate * 100.0f;
    return RoundHalfEvenToInt32(RoundHalfEven(product));
}

std::string IntExtensions::ToLevelString(int32_t level) {
    return Format("Lv. {0}", level);
}

std::string IntExtensions::ToBase64String(int32_t value) {
    // Shifting the unsigned form keeps negative values well defined and fixes the byte order on
    // any platform. The value 1 becomes the bytes 1, 0, 0, 0 and the text "AQAAAA==".
    const auto bits = static_cast<uint32_t>(value);
    const std::array<uint8_t, 4> bytes{static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                                       static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
    return ByteArrayExtensions::ToBase64String(bytes);
}

std::string ByteArrayExtensions::ToBase64String(std::span<const uint8_t> bytes) {
    return Base64Encode(bytes);
}

}  // namespace qel::Vrel::Game
