#pragma once

// What the decode and encode commands share: the command's input as text, and bytes written as
// Base64 or, with --hex, as hex digits.

#include <cstdint>
#include <fstream>
#include <istream>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/base64.h"
#include "command.h"

namespace qel::tool {

inline std::string ReadAll(std::istream& in) {
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// The whole file, or standard input where no file or "-" is named. Nothing, once "<command>: cannot
// read FILE" is on the error stream.
inline std::optional<std::string> ReadFileOrInput(CommandContext& context, const std::optional<std::string>& file,
                                                  std::string_view command) {
    if (!file || *file == "-") return ReadAll(context.in);
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        context.err << "qel-tool " << command << ": cannot read " << *file << "\n";
        return std::nullopt;
    }
    return ReadAll(in);
}

// Pairs of hex digits in either case; white space between them is skipped. Nothing for any other
// character or an odd number of digits.
inline std::optional<std::vector<uint8_t>> FromHex(std::string_view text) {
    std::vector<uint8_t> bytes;
    int high = -1;
    for (const char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return std::nullopt;
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    if (high >= 0) return std::nullopt;
    return bytes;
}

// Lowercase, no separators.
inline std::string ToHex(std::span<const uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

inline std::optional<std::vector<uint8_t>> BytesFromText(std::string_view text, bool hex) {
    return hex ? FromHex(text) : TryBase64Decode(text);
}

inline std::string BytesToText(std::span<const uint8_t> bytes, bool hex) {
    return hex ? ToHex(bytes) : Base64Encode(bytes);
}

}  // namespace qel::tool
