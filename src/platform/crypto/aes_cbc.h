#pragma once

// AES in CBC mode with PKCS7 padding, over OpenSSL. The key is 16, 24 or 32 bytes (AES-128/192/256)
// and the initialisation vector 16 bytes. Every failure (a key or IV of the wrong size, cipher text
// that is not whole blocks, padding that does not check) gives no value instead of an error.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qel::platform::crypto {

inline constexpr size_t AesBlockSize = 16;

std::optional<std::vector<uint8_t>> AesCbcEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                                  std::span<const uint8_t> plain);
std::optional<std::vector<uint8_t>> AesCbcDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                                  std::span<const uint8_t> cipher);

}  // namespace qel::platform::crypto
