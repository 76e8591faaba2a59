/*
 * Folds UTF-16 units or bytes into a 32-bit hash, which the positive forms then mask. Those forms
 * test for empty input first, because the masks would turn the 0 that stands for empty into 1.
 */
#include "core/djb2_hash.h"

#include "base/errors.h"
#include "base/utf16.h"

namespace qel {
namespace {

uint32_t HashBytes(std::span<const uint8_t> bytes) {
    uint32_t h = Djb2Hash::Seed;
    // The single byte 97 gives 5381 * 33 + 97 = 177,670.
    for (const uint8_t b : bytes) h = h * 33u + b;
    return h;
}

}  // namespace

uint32_t Djb2Hash::GetHash(std::string_view text) {
    if (text.empty()) return 0;
    uint32_t h = Seed;
    for (const char16_t unit : ToUtf16(text)) h = h * 33u + static_cast<uint32_t>(unit);
    return h;
}

uint32_t Djb2Hash::GetHash(std::span<const uint8_t> bytes) {
    return GetHash(bytes, 0, static_cast<int>(bytes.size()));
}

uint32_t Djb2Hash::GetHash(std::span<const uint8_t> bytes, int index, int length) {
    // Length is tested before index, so a zero or negative length returns without index being
    // checked.
    if (length == 0) return 0;
    if (length < 0) return Seed;
    if (index < 0) throw ArgumentOutOfRangeError("index");
    // Both values are non-negative by now, and adding them as size_t avoids overflowing int.
    if (static_cast<size_t>(index) + static_cast<size_t>(length) > bytes.size()) {
        throw ArgumentOutOfRangeError("length");
    }
    return HashBytes(bytes.subspan(static_cast<size_t>(index), static_cast<size_t>(length)));
}

uint32_t Djb2Hash::GetPositiveHash(std::string_view text) {
    return text.empty() ? 0 : MakePositiveHash(GetHash(text));
}

uint32_t Djb2Hash::GetPositiveHash(std::span<const uint8_t> bytes) {
    return bytes.empty() ? 0 : MakePositiveHash(GetHash(bytes));
}

uint32_t Djb2Hash::GetPositiveHash(std::span<const uint8_t> bytes, int index, int length) {
    // A negative length goes on to GetHash and comes out as 5381.
    return length == 0 ? 0 : MakePositiveHash(GetHash(bytes, index, length));
}

uint32_t Djb2Hash::GetPositiveLessHash(std::string_view text) {
    return text.empty() ? 0 : MakePositiveLessHash(GetHash(text));
}

}  // namespace qel
