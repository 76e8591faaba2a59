#pragma once

// Conversions the run and its screens share: chances stored as whole percents, level texts, and the
// Base64 forms of offer pass phrases.

#include <cstdint>
#include <span>
#include <string>

namespace qel::Vrel::Game {

class FloatExtensions {
  public:
    FloatExtensions() = delete;
    // rate x 100 in single precision, rounded half to even (0.125 gives 12, 0.255 gives 26).
    static int32_t ToPercent(float rate);
};

class IntExtensions {
  public:
    IntExtensions() = delete;
    static float ToRate(int32_t percent) { return static_cast<float>(percent) / 100.0f; }
    // "Lv. {0}".
    static std::string ToLevelString(int32_t level);
    // Standard Base64 of the value's 4 bytes, little-endian (8 characters).
    static std::string ToBase64String(int32_t value);
};

class ByteArrayExtensions {
  public:
    ByteArrayExtensions() = delete;
    static std::string ToBase64String(std::span<const uint8_t> bytes);
};

}  // namespace qel::Vrel::Game
