/*
 * Converts colours between hex text and float channels, and blends them. Parsing is strict: a
 * missing '#', an odd length or a bad digit yields no value.
 */
#include "platform/ui/geometry.h"

#include <algorithm>
#include <cmath>

namespace qel::platform::ui {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Color> Color::FromHex(std::string_view text) {
    if (text.empty() || text[0] != '#') return std::nullopt;
    text.remove_prefix(1);
    const size_t n = text.size();
    // Counted without the '#': one digit per channel for 3 or 4, two for 6 or 8.
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    const bool shortForm = n <= 4;
    const size_t channels = shortForm ? n : n / 2;
    // Alpha stays 1 when the text has only three channels.
    float values[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < channels; ++i) {
        int value = 0;
        if (shortForm) {
            int d = HexDigit(text[i]);
            if (d < 0) return std::nullopt;
            // Repeats the digit, as 8 * 17 = 136 = 0x88, so F reaches the full 255.
            value = d * 17;
        } else {
            int hi = HexDigit(text[2 * i]);
            int lo = HexDigit(text[2 * i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            value = hi * 16 + lo;
        }
        values[i] = static_cast<float>(value) / 255.0f;
    }
    return Color{values[0], values[1], values[2], values[3]};
}

std::string Color::ToHex() const {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out = "#";
    for (float channel : {r, g, b, a}) {
        // Out-of-range channels are clamped first, which keeps the digit indexes valid; 0.5
        // becomes 127.5, rounds to 128 and prints as 80.
        int value = static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
        out += kDigits[value / 16];
        out += kDigits[value % 16];
    }
    return out;
}

// t is not clamped, so an overshooting curve can leave [0, 1].
Color Lerp(const Color& from, const Color& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

}  // namespace qel::platform::ui
