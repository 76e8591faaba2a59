/*
 * Converts between UTF-8 and UTF-16 and measures or repairs UTF-8. NextCodePoint is the one
 * decoder: ToUtf16, Utf16Length and SanitizeUtf8 step through text with it, so they agree on how
 * ill-formed bytes are grouped. AppendUtf8 is the matching encoder. ValidUtf8Length checks the
 * same byte ranges without decoding, which lets SanitizeUtf8 copy valid runs whole.
 */
#include "base/utf16.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace qel {

char32_t NextCodePoint(std::string_view text, size_t& pos) {
    // pos moves before any check, so a call consumes at least one byte even of bad input; the
    // loops over text rely on that to end.
    const unsigned lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) return lead;
    // The second byte's range is narrower after some leads: that rules out overlong forms,
    // encoded surrogates and values above U+10FFFF.
    int count;
    char32_t value;
    unsigned low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        count = 1;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        count = 2;
        value = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        count = 3;
        value = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        // Reached by 80 to C1 and F5 to FF, which cannot start a sequence.
        return ReplacementCharacter;
    }
    for (int i = 0; i < count; ++i) {
        if (pos >= text.size()) return ReplacementCharacter;
        const unsigned next = static_cast<unsigned char>(text[pos]);
        if (next < low || next > high) return ReplacementCharacter;  // not consumed: it starts the next sequence
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (next & 0x3F);
        ++pos;
        // The narrower bounds hold for the second byte only.
        low = 0x80;
        high = 0xBF;
    }
    return value;
}

void AppendUtf8(std::string& out, char32_t c) {
    // The replacement is below 0x10000 and so is written as three bytes, EF BF BD.
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = ReplacementCharacter;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any input: no sequence gives more UTF-16 units than it has bytes.
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const char32_t c = NextCodePoint(text, pos);
        if (c < 0x10000) {
            out += static_cast<char16_t>(c);
        } else {
            // U+1F600 less 0x10000 is 0xF600: the upper ten bits, 0x3D, give D83D and the lower
            // ten, 0x200, give DE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    // Only a first guess, since one unit can need three bytes.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            // The low half went into the pair above and must not be read again as a lone
            // surrogate.
            ++i;
        } else {
            AppendUtf8(out, unit);  // a lone surrogate becomes U+FFFD there
        }
    }
    return out;
}

size_t Utf16Length(std::string_view text) {
    size_t length = 0;
    for (size_t pos = 0; pos < text.size();) length += NextCodePoint(text, pos) < 0x10000 ? 1 : 2;
    return length;
}

size_t ValidUtf8Length(std::string_view text) {
    const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* p = begin;
    const unsigned char* const end = begin + text.size();
    constexpr uint64_t HighBits = 0x8080808080808080ULL;
    while (p < end) {
        // ASCII runs eight bytes at a time, straight on to the first byte that is not ASCII.
        while (end - p >= 8) {
            uint64_t word;
            // Copied because p need not be aligned for a 64-bit read.
            std::memcpy(&word, p, 8);
            const uint64_t high = word & HighBits;
            if (high != 0) {
                // On little-endian the lowest set bit belongs to the first non-ASCII byte: for the
                // byte at index 3 it is bit 31, and 31 / 8 is 3. Elsewhere p stays and the code
                // below steps over the ASCII bytes singly.
                if constexpr (std::endian::native == std::endian::little) p += std::countr_zero(high) / 8;
                break;
            }
            p += 8;
        }
        if (p == end) break;
        const unsigned lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        // The same ranges as NextCodePoint: the second byte's bounds depend on the lead.
        const auto continuation = [](unsigned byte) { return (byte & 0xC0) == 0x80; };
        if (lead >= 0xC2 && lead <= 0xDF) {
            // The length test comes first, so no byte past the end is read.
            if (end - p < 2 || !continuation(p[1])) break;
            p += 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            if (end - p < 3) break;
            const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
            const unsigned high = lead == 0xED ? 0x9F : 0xBF;
            if (p[1] < low || p[1] > high || !continuation(p[2])) break;
            p += 3;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            if (end - p < 4) break;
            const unsigned low = lead == 0xF0 ? 0x90 : 0x80;
            const unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
            if (p[1] < low || p[1] > high || !continuation(p[2]) || !continuation(p[3])) break;
            p += 4;
        } else {
            break;
        }
    }
    // A sequence cut off by the end does not count: for "a" followed by E2 82 the result is 1.
    return static_cast<size_t>(p - begin);
}

std::string SanitizeUtf8(std::string_view text) {
    size_t valid = ValidUtf8Length(text);
    if (valid == text.size()) return std::string(text);
    std::string out;
    // A replaced single byte grows by two, so the extra 16 cover eight of them before the string
    // has to grow.
    out.reserve(text.size() + 16);
    size_t pos = 0;
    while (pos < text.size()) {
        // Whole valid runs are copied as they are; each ill-formed subpart becomes one U+FFFD.
        out.append(text.substr(pos, valid));
        pos += valid;
        if (pos == text.size()) break;
        // pos stands at an ill-formed sequence here, so this writes U+FFFD. For "a", E2 82, "b" it
        // replaces both bytes at once, and the next run is "b".
        AppendUtf8(out, NextCodePoint(text, pos));
        valid = ValidUtf8Length(text.substr(pos));
    }
    return out;
}

std::string_view StripUtf8Bom(std::string_view text) {
    // Removes one mark at most; the result still points into the caller's text.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return text;
}

}  // namespace qel
