#pragma once

// DJB2 (h = h × 33 + unit, from 5381, wrapping at 32 bits). Text is hashed over its UTF-16 code units so
// keys made from the same text agree with the ones the translation tables and message ids were built with.

#include <cstdint>
#include <span>
#include <string_view>

namespace qel {

class Djb2Hash {
  public:
    Djb2Hash() = delete;

    static constexpr uint32_t Seed = 5381;

    // 0 for an empty text (not 5381); an absent text is passed as empty.
    static uint32_t GetHash(std::string_view text);
    static uint32_t GetHash(std::span<const uint8_t> bytes);
    // 0 for length 0, 5381 for a negative length; a range outside the bytes is ArgumentOutOfRangeError.
    static uint32_t GetHash(std::span<const uint8_t> bytes, int index, int length);

    static uint32_t GetPositiveHash(std::string_view text);
    static uint32_t GetPositiveHash(std::span<const uint8_t> bytes);
    static uint32_t GetPositiveHash(std::span<const uint8_t> bytes, int index, int length);

    static uint32_t GetPositiveLessHash(std::string_view text);

    // The top bit cleared; 1 in place of 0, so a present key never hashes like an absent one.
    static constexpr uint32_t MakePositiveHash(uint32_t hash) {
        const uint32_t h = hash & 0x7FFFFFFFu;
        return h == 0 ? 1 : h;
    }
    // 27 bits, with the same 0 → 1 rule.
    static constexpr uint32_t MakePositiveLessHash(uint32_t hash) {
        const uint32_t h = hash & 0x7FFFFFFu;
        return h == 0 ? 1 : h;
    }
};

}  // namespace qel
