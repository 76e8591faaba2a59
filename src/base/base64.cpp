#include "base/base64.h"

#include <array>
#include <cstring>

#include "base/errors.h"

namespace qel {

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t Invalid = -1;

constexpr std::array<int8_t, 256> MakeValues() {
    std::array<int8_t, 256> values{};
    values.fill(Invalid);
    for (int i = 0; i < 64; ++i) values[static_cast<unsigned char>(Alphabet[i])] = static_cast<int8_t>(i);
    return values;
}

constexpr std::array<int8_t, 256> Values = MakeValues();

// The value of a character at each place of a group, already shifted into place, so that a group is
// four loads and three ors. A character outside the alphabet sets bit 24, which survives the ors: one
// test per group finds it.
constexpr uint32_t BadCharacter = 1u << 24;

constexpr std::array<uint32_t, 256> MakePlace(int shift) {
    std::array<uint32_t, 256> place{};
    for (int c = 0; c < 256; ++c) {
        place[c] = Values[c] == Invalid ? BadCharacter : static_cast<uint32_t>(Values[c]) << shift;
    }
    return place;
}

constexpr std::array<uint32_t, 256> Place0 = MakePlace(18);
constexpr std::array<uint32_t, 256> Place1 = MakePlace(12);
constexpr std::array<uint32_t, 256> Place2 = MakePlace(6);
constexpr std::array<uint32_t, 256> Place3 = MakePlace(0);

// Two characters for every 12 bits, in output order.
constexpr std::array<std::array<char, 2>, 4096> MakePairs() {
    std::array<std::array<char, 2>, 4096> pairs{};
    for (int i = 0; i < 4096; ++i) pairs[i] = {Alphabet[i >> 6], Alphabet[i & 0x3F]};
    return pairs;
}

constexpr std::array<std::array<char, 2>, 4096> Pairs = MakePairs();

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string Encode(const uint8_t* data, size_t size) {
    std::string out((size + 2) / 3 * 4, '\0');
    char* o = out.data();
    size_t i = 0;
    for (; i + 3 <= size; i += 3, o += 4) {
        const uint32_t group = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | data[i + 2];
        std::memcpy(o, Pairs[group >> 12].data(), 2);
        std::memcpy(o + 2, Pairs[group & 0xFFF].data(), 2);
    }
    if (const size_t rest = size - i; rest != 0) {
        const uint32_t group = (uint32_t{data[i]} << 16) | (rest == 2 ? uint32_t{data[i + 1]} << 8 : 0);
        o[0] = Alphabet[group >> 18];
        o[1] = Alphabet[(group >> 12) & 0x3F];
        o[2] = rest == 2 ? Alphabet[(group >> 6) & 0x3F] : '=';
        o[3] = '=';
    }
    return out;
}

uint32_t GroupValue(const unsigned char* s) {
    return Place0[s[0]] | Place1[s[1]] | Place2[s[2]] | Place3[s[3]];
}

// The common case: no white space anywhere, whole groups, padding only at the end. Gives none for
// anything else, which the strict reader then decides.
std::optional<std::vector<uint8_t>> DecodeCompact(std::string_view text) {
    const size_t size = text.size();
    if (size == 0 || size % 4 != 0) return std::nullopt;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t padding = s[size - 1] != '=' ? 0 : s[size - 2] == '=' ? 2 : 1;
    const size_t groups = size / 4;
    std::vector<uint8_t> out(groups * 3 - padding);
    uint8_t* o = out.data();
    // Every group but the last, two at a time while there are two.
    size_t g = 0;
    for (; g + 2 < groups; g += 2, s += 8, o += 6) {
        const uint32_t a = GroupValue(s);
        const uint32_t b = GroupValue(s + 4);
        if (((a | b) & BadCharacter) != 0) return std::nullopt;
        o[0] = static_cast<uint8_t>(a >> 16);
        o[1] = static_cast<uint8_t>(a >> 8);
        o[2] = static_cast<uint8_t>(a);
        o[3] = static_cast<uint8_t>(b >> 16);
        o[4] = static_cast<uint8_t>(b >> 8);
        o[5] = static_cast<uint8_t>(b);
    }
    for (; g + 1 < groups; ++g, s += 4, o += 3) {
        const uint32_t a = GroupValue(s);
        if ((a & BadCharacter) != 0) return std::nullopt;
        o[0] = static_cast<uint8_t>(a >> 16);
        o[1] = static_cast<uint8_t>(a >> 8);
        o[2] = static_cast<uint8_t>(a);
    }
    // The last group; its padding reads as zero bits.
    uint32_t last = Place0[s[0]] | Place1[s[1]];
    if (padding < 2) last |= Place2[s[2]];
    if (padding < 1) last |= Place3[s[3]];
    if ((last & BadCharacter) != 0) return std::nullopt;
    o[0] = static_cast<uint8_t>(last >> 16);
    if (padding < 2) o[1] = static_cast<uint8_t>(last >> 8);
    if (padding < 1) o[2] = static_cast<uint8_t>(last);
    return out;
}

// The full rules: white space skipped anywhere.
std::optional<std::vector<uint8_t>> DecodeStrict(std::string_view text) {
    std::string chars;
    chars.reserve(text.size());
    for (const char c : text)
        if (!IsSpace(c)) chars += c;
    if (chars.size() % 4 != 0) return std::nullopt;
    if (chars.empty()) return std::vector<uint8_t>();
    return DecodeCompact(chars);
}

}  // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
    return Encode(bytes.data(), bytes.size());
}

std::string Base64Encode(std::string_view bytes) {
    return Encode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::optional<std::vector<uint8_t>> TryBase64Decode(std::string_view text) {
    if (auto bytes = DecodeCompact(text)) return bytes;
    return DecodeStrict(text);
}

std::vector<uint8_t> Base64Decode(std::string_view text) {
    if (auto bytes = TryBase64Decode(text)) return std::move(*bytes);
    throw FormatError(
        "The input is not a valid Base-64 string as it contains a non-base 64 character, more than two padding "
        "characters, or an illegal character among the padding characters.");
}

}  // namespace qel
