#pragma once

// Plain value types of the UI tree. Positions are in layout units with y pointing up;
// a rect is centred on its node's position (the pivot is always the centre).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qel::platform::ui {

struct Vec2 {
    float x = 0;
    float y = 0;
    bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
    bool operator==(const Vec3&) const = default;

    static constexpr Vec3 One() { return {1, 1, 1}; }
};

struct Rect {
    float xMin = 0;
    float yMin = 0;
    float xMax = 0;
    float yMax = 0;
    bool operator==(const Rect&) const = default;

    float Width() const { return xMax - xMin; }
    float Height() const { return yMax - yMin; }
    Vec2 Center() const { return {(xMin + xMax) / 2, (yMin + yMax) / 2}; }
};

// Linear RGBA in [0, 1].
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
    bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    // "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" (any case); no value for anything else.
    static std::optional<Color> FromHex(std::string_view text);
    // "#RRGGBBAA" in upper case, each channel rounded to the nearest byte.
    std::string ToHex() const;
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

Color Lerp(const Color& from, const Color& to, float t);

}  // namespace qel::platform::ui
