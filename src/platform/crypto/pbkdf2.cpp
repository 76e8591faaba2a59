#include "platform/crypto/pbkdf2.h"

#include <openssl/evp.h>

#include <climits>

namespace qel::platform::crypto {

std::optional<std::vector<uint8_t>> Pbkdf2HmacSha1(std::span<const uint8_t> password, std::span<const uint8_t> salt,
                                                   int iterations, size_t length) {
    if (iterations < 1 || length == 0 || length > static_cast<size_t>(INT_MAX)) return std::nullopt;
    if (password.size() > static_cast<size_t>(INT_MAX) || salt.size() > static_cast<size_t>(INT_MAX)) {
        return std::nullopt;
    }
    std::vector<uint8_t> output(length);
    // OpenSSL reads a null pointer as "no bytes" only together with length 0.
    static const uint8_t kNothing = 0;
    const auto* pass = password.empty() ? &kNothing : password.data();
    const auto* saltBytes = salt.empty() ? &kNothing : salt.data();
    if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(pass), static_cast<int>(password.size()), saltBytes,
                          static_cast<int>(salt.size()), iterations, EVP_sha1(), static_cast<int>(length),
                          output.data()) != 1) {
        return std::nullopt;
    }
    return output;
}

}  // namespace qel::platform::crypto
