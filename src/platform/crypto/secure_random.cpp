#include "platform/crypto/secure_random.h"

#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace qel::platform::crypto {

void FillSecureRandom(std::span<uint8_t> out) {
    while (!out.empty()) {
        const size_t chunk = std::min(out.size(), static_cast<size_t>(INT_MAX));
        if (RAND_bytes(out.data(), static_cast<int>(chunk)) != 1) {
            throw std::runtime_error("crypto: the secure random source failed");
        }
        out = out.subspan(chunk);
    }
}

std::vector<uint8_t> SecureRandomBytes(size_t count) {
    std::vector<uint8_t> bytes(count);
    FillSecureRandom(bytes);
    return bytes;
}

}  // namespace qel::platform::crypto
