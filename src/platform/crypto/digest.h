#pragma once

// Message digests and HMAC over OpenSSL.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace qel::platform::crypto {

using Sha256Digest = std::array<uint8_t, 32>;
using Md5Digest = std::array<uint8_t, 16>;

Sha256Digest Sha256(std::span<const uint8_t> bytes);
Sha256Digest Sha256(std::string_view bytes);
// MD5 is kept only where a stored format was built on it; it protects nothing.
Md5Digest Md5(std::span<const uint8_t> bytes);
Md5Digest Md5(std::string_view bytes);
Sha256Digest HmacSha256(std::span<const uint8_t> key, std::span<const uint8_t> bytes);

}  // namespace qel::platform::crypto
