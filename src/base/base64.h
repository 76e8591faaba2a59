#pragma once

// Base64 with the standard alphabet and "=" padding, no line breaks. Decoding is
// exactly as strict as the managed runtime's: space, tab, CR and LF are skipped
// anywhere; what remains must be whole groups of four alphabet characters, with
// one or two "=" only at the very end. Like the runtime, the unused low bits of
// the last character are not checked ("QR==" reads as "QQ==").

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

std::string Base64Encode(std::span<const uint8_t> bytes);
std::string Base64Encode(std::string_view bytes);

// FormatError for text that is not Base64.
std::vector<uint8_t> Base64Decode(std::string_view text);
std::optional<std::vector<uint8_t>> TryBase64Decode(std::string_view text);

}  // namespace qel
