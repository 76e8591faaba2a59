/*
 * Encrypts and decrypts whole buffers with AES in CBC mode through OpenSSL's EVP interface. Both
 * public functions go through Run, which checks the sizes, sets up a context and makes the update
 * and final calls in that order. Each failure comes back as nullopt, without telling which step
 * failed.
 */
#include "platform/crypto/aes_cbc.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace qel::platform::crypto {
namespace {

// Lets unique_ptr free the context on each of Run's early returns.
struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

// The key length in bytes alone selects the AES variant; any other length gives null, which Run
// refuses.
const EVP_CIPHER* CipherFor(size_t keySize) {
    switch (keySize) {
        case 16:
            return EVP_aes_128_cbc();
        case 24:
            return EVP_aes_192_cbc();
        case 32:
            return EVP_aes_256_cbc();
        default:
            return nullptr;
    }
}

std::optional<std::vector<uint8_t>> Run(bool encrypt, std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                        std::span<const uint8_t> input) {
    const EVP_CIPHER* cipher = CipherFor(key.size());
    if (cipher == nullptr || iv.size() != AesBlockSize) return std::nullopt;
    // OpenSSL counts in int; larger inputs are refused rather than split.
    if (input.size() > static_cast<size_t>(INT_MAX) - AesBlockSize) return std::nullopt;
    // Padding makes every ciphertext at least one block long and a whole number of blocks.
    if (!encrypt && (input.empty() || input.size() % AesBlockSize != 0)) return std::nullopt;

    std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> context(EVP_CIPHER_CTX_new());
    if (!context) return std::nullopt;
    if (EVP_CipherInit_ex(context.get(), cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
        return std::nullopt;
    }
    // Padding is on by default in EVP and adds 1 to 16 bytes: 20 bytes of plain text become 32,
    // and 16 also become 32. The spare block covers this.
    std::vector<uint8_t> output(input.size() + AesBlockSize);
    int written = 0;
    if (EVP_CipherUpdate(context.get(), output.data(), &written, input.data(), static_cast<int>(input.size())) != 1) {
        return std::nullopt;
    }
    int last = 0;
    // Writes the padded last block when encrypting; when decrypting it checks and strips the
    // padding, and fails if that is malformed, as it mostly is with a wrong key.
    if (EVP_CipherFinal_ex(context.get(), output.data() + written, &last) != 1) return std::nullopt;
    // Cuts the buffer to what was written; decrypted text is shorter than its input.
    output.resize(static_cast<size_t>(written) + static_cast<size_t>(last));
    return output;
}

}  // namespace

std::optional<std::vector<uint8_t>> AesCbcEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                                  std::span<const uint8_t> plain) {
    return Run(true, key, iv, plain);
}

std::optional<std::vector<uint8_t>> AesCbcDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                                  std::span<const uint8_t> cipher) {
    return Run(false, key, iv, cipher);
}

}  // namespace qel::platform::crypto
