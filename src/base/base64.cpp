#include "base/base64.h"

#include <array>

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

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string Encode(const uint8_t* data, size_t size) {
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const uint32_t group = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | data[i + 2];
        out += Alphabet[group >> 18];
        out += Alphabet[(group >> 12) & 0x3F];
        out += Alphabet[(group >> 6) & 0x3F];
        out += Alphabet[group & 0x3F];
    }
    if (const size_t rest = size - i; rest != 0) {
        const uint32_t group = (uint32_t{data[i]} << 16) | (rest == 2 ? uint32_t{data[i + 1]} << 8 : 0);
        out += Alphabet[group >> 18];
        out += Alphabet[(group >> 12) & 0x3F];
        out += rest == 2 ? Alphabet[(group >> 6) & 0x3F] : '=';
        out += '=';
    }
    return out;
}

}  // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
    return Encode(bytes.data(), bytes.size());
}

std::string Base64Encode(std::string_view bytes) {
    return Encode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::optional<std::vector<uint8_t>> TryBase64Decode(std::string_view text) {
    std::string chars;
    chars.reserve(text.size());
    for (const char c : text)
        if (!IsSpace(c)) chars += c;
    if (chars.size() % 4 != 0) return std::nullopt;

    size_t padding = 0;
    if (!chars.empty() && chars.back() == '=') {
        padding = chars[chars.size() - 2] == '=' ? 2 : 1;
    }
    std::vector<uint8_t> out;
    out.reserve(chars.size() / 4 * 3);
    for (size_t i = 0; i < chars.size(); i += 4) {
        const bool last = i + 4 == chars.size();
        const size_t used = last ? 4 - padding : 4;
        uint32_t group = 0;
        for (size_t j = 0; j < 4; ++j) {
            int8_t value = 0;
            if (j < used) {
                value = Values[static_cast<unsigned char>(chars[i + j])];
                if (value == Invalid) return std::nullopt;  // "=" anywhere but the end lands here too
            }
            group = (group << 6) | static_cast<uint32_t>(value);
        }
        out.push_back(static_cast<uint8_t>(group >> 16));
        if (used > 2) out.push_back(static_cast<uint8_t>(group >> 8));
        if (used > 3) out.push_back(static_cast<uint8_t>(group));
    }
    return out;
}

std::vector<uint8_t> Base64Decode(std::string_view text) {
    if (auto bytes = TryBase64Decode(text)) return std::move(*bytes);
    throw FormatError(
        "The input is not a valid Base-64 string as it contains a non-base 64 character, more than two padding "
        "characters, or an illegal character among the padding characters.");
}

}  // namespace qel
