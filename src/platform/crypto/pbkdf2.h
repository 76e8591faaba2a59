#pragma once

// PBKDF2 (RFC 8018) with HMAC-SHA1, over OpenSSL. No lower bound is put on the salt or the iteration
// count here; callers that have one (the text encryptor requires 8 salt bytes) check it themselves.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qel::platform::crypto {

// No value when OpenSSL refuses (an iteration count below 1, a length of 0).
std::optional<std::vector<uint8_t>> Pbkdf2HmacSha1(std::span<const uint8_t> password, std::span<const uint8_t> salt,
                                                   int iterations, size_t length);

}  // namespace qel::platform::crypto
