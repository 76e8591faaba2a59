#include "core/hangul_postposition.h"

#include "base/utf16.h"
#include "core/nls.h"

namespace qel {
namespace {

constexpr char16_t kFirstSyllable = 0xAC00;
constexpr char16_t kLastSyllable = 0xD7A3;
constexpr int kFinalCount = 28;
constexpr int kRieul = 8;

}  // namespace

bool HangulPostposition::FinalConsonant(char16_t character, bool exceptRieul) {
    if (character < kFirstSyllable || character > kLastSyllable) return false;
    const int final = (character - kFirstSyllable) % kFinalCount;
    return final != 0 && !(exceptRieul && final == kRieul);
}

char16_t HangulPostposition::LastCharacter(std::string_view word) {
    if (word.empty()) return 0;
    // Only the last code point matters; four bytes are enough to hold it.
    const size_t from = word.size() > 4 ? word.size() - 4 : 0;
    size_t start = word.size() - 1;
    while (start > from && (static_cast<unsigned char>(word[start]) & 0xC0) == 0x80) --start;
    const std::u16string units = ToUtf16(word.substr(start));
    return units.empty() ? 0 : units.back();
}

std::string HangulPostposition::GetJosaIGA(std::string_view word) {
    return Nls::Str(FinalConsonant(LastCharacter(word), false) ? "조사=이" : "조사=가");
}

std::string HangulPostposition::GetJosaEunNeun(std::string_view word) {
    return Nls::Str(FinalConsonant(LastCharacter(word), false) ? "조사=은" : "조사=는");
}

std::string HangulPostposition::GetJosaEulReul(std::string_view word) {
    return Nls::Str(FinalConsonant(LastCharacter(word), false) ? "조사=을" : "조사=를");
}

std::string HangulPostposition::GetJosaERO(std::string_view word) {
    return Nls::Str(FinalConsonant(LastCharacter(word), true) ? "조사=으로" : "조사=로");
}

}  // namespace qel
