#include "platform/crypto/digest.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <climits>
#include <stdexcept>

namespace qel::platform::crypto {
namespace {

std::span<const uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

template <size_t N>
std::array<uint8_t, N> Digest(const EVP_MD* md, std::span<const uint8_t> bytes) {
    std::array<uint8_t, N> out{};
    unsigned int length = 0;
    // EVP_Digest only fails when OpenSSL itself is broken (out of memory, no provider).
    if (EVP_Digest(bytes.data(), bytes.size(), out.data(), &length, md, nullptr) != 1 || length != N) {
        throw std::runtime_error("crypto: digest failed");
    }
    return out;
}

}  // namespace

Sha256Digest Sha256(std::span<const uint8_t> bytes) {
    return Digest<32>(EVP_sha256(), bytes);
}
Sha256Digest Sha256(std::string_view bytes) {
    return Sha256(BytesOf(bytes));
}
Md5Digest Md5(std::span<const uint8_t> bytes) {
    return Digest<16>(EVP_md5(), bytes);
}
Md5Digest Md5(std::string_view bytes) {
    return Md5(BytesOf(bytes));
}

Sha256Digest HmacSha256(std::span<const uint8_t> key, std::span<const uint8_t> bytes) {
    if (key.size() > static_cast<size_t>(INT_MAX)) throw std::length_error("crypto: HMAC key too long");
    Sha256Digest out{};
    unsigned int length = 0;
    static const uint8_t kNothing = 0;
    if (HMAC(EVP_sha256(), key.empty() ? &kNothing : key.data(), static_cast<int>(key.size()), bytes.data(),
             bytes.size(), out.data(), &length) == nullptr ||
        length != out.size()) {
        throw std::runtime_error("crypto: HMAC failed");
    }
    return out;
}

}  // namespace qel::platform::crypto
