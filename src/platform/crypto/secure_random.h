#pragma once

// Bytes from the operating system's cryptographic random source (OpenSSL's DRBG).

#include <cstdint>
#include <span>
#include <vector>

namespace qel::platform::crypto {

// std::runtime_error when the source cannot deliver; never falls back to a weaker one.
void FillSecureRandom(std::span<uint8_t> out);
std::vector<uint8_t> SecureRandomBytes(size_t count);

}  // namespace qel::platform::crypto
