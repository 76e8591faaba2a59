/*
 * Turns text into Base64 cipher text and back. Encryption cleans the text as UTF-8, derives key
 * and IV from the phrase, encrypts and encodes; decryption runs the same path backwards. The
 * member functions share one stored derivation, the static ones make their own, and both then use
 * EncryptWith and DecryptWith. Null or empty input comes back unchanged, and a failed step or a
 * standard exception becomes nullopt.
 */
#include "core/aes_encryptor.h"

#include <array>
#include <exception>
#include <mutex>
#include <vector>

#include "base/base64.h"
#include "base/utf16.h"
#include "platform/crypto/aes_cbc.h"
#include "platform/crypto/pbkdf2.h"

namespace qel {
namespace {

namespace crypto = platform::crypto;

// Key and IV lie back to back in one buffer: 16 + 16 = 32 bytes for KeySize128, 32 + 16 = 48 for
// KeySize256. Key() and Iv() are views into it, so they must not outlive this object.
struct KeyAndIv {
    std::vector<uint8_t> derived;
    size_t keyLength = 0;

    std::span<const uint8_t> Key() const { return std::span(derived).first(keyLength); }
    std::span<const uint8_t> Iv() const { return std::span(derived).subspan(keyLength, crypto::AesBlockSize); }
};

std::span<const uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::optional<KeyAndIv> Derive(std::string_view phrase, AesEncryptor::KeySize keySize) {
    size_t keyLength = 0;
    switch (keySize) {
        case AesEncryptor::KeySize::KeySize128:
            keyLength = 16;
            break;
        case AesEncryptor::KeySize::KeySize256:
            keyLength = 32;
            break;
        // Reached by a number cast to KeySize that is neither 128 nor 256; without it the key
        // length would stay 0.
        default:
            return std::nullopt;
    }
    const std::string password = SanitizeUtf8(phrase);
    std::vector<uint8_t> salt;
    // The salt gets one byte per code point, not per UTF-8 byte: "é" is two bytes in the password
    // but a single "?" here. The length test below therefore counts characters, so seven of them
    // fail however many bytes they take.
    for (const char32_t c : CodePoints(password)) salt.push_back(c < 0x80 ? static_cast<uint8_t>(c) : '?');
    if (salt.size() < AesEncryptor::MinimumSaltLength) return std::nullopt;

    auto derived =
        crypto::Pbkdf2HmacSha1(BytesOf(password), salt, AesEncryptor::Iterations, keyLength + crypto::AesBlockSize);
    if (!derived) return std::nullopt;
    return KeyAndIv{std::move(*derived), keyLength};
}

// The input must hold a value, as it is dereferenced unchecked; both callers return early for null
// and empty.
std::optional<std::string> EncryptWith(const std::optional<std::string>& input, const KeyAndIv& keyAndIv) {
    const std::string plain = SanitizeUtf8(*input);
    const auto cipher = crypto::AesCbcEncrypt(keyAndIv.Key(), keyAndIv.Iv(), BytesOf(plain));
    if (!cipher) return std::nullopt;
    return Base64Encode(*cipher);
}

std::optional<std::string> DecryptWith(const std::vector<uint8_t>& cipher, const KeyAndIv& keyAndIv) {
    auto plain = crypto::AesCbcDecrypt(keyAndIv.Key(), keyAndIv.Iv(), cipher);
    if (!plain) return std::nullopt;
    return SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(plain->data()), plain->size()));
}

}  // namespace

struct AesEncryptor::Derived {
    std::once_flag once;
    std::optional<qel::KeyAndIv> keyAndIv;  // none for a phrase that cannot key the cipher
};

AesEncryptor::AesEncryptor(std::string key, KeySize keySize)
    : _key(std::move(key)), _keySize(keySize), _derived(std::make_shared<Derived>()) {}

const AesEncryptor::Derived* AesEncryptor::Derivation() const {
    // Copies share the flag, and whichever calls first derives for all of them. A nullopt result
    // is kept and not tried again, but if Derive throws, the flag stays open and the next call
    // retries.
    std::call_once(_derived->once, [this] { _derived->keyAndIv = Derive(_key, _keySize); });
    return _derived.get();
}

std::optional<std::string> AesEncryptor::Encrypt(const std::optional<std::string>& input) const {
    // Returned before the phrase is looked at, so empty input succeeds even with a phrase too
    // short to derive from.
    if (!input || input->empty()) return input;
    try {
        const Derived* derived = Derivation();
        if (!derived->keyAndIv) return std::nullopt;
        return EncryptWith(input, *derived->keyAndIv);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::string> AesEncryptor::Decrypt(const std::optional<std::string>& input) const {
    if (!input || input->empty()) return input;
    try {
        // Decoding comes before the derivation, so text that is not Base64 is turned away without
        // the cost of PBKDF2.
        const auto cipher = TryBase64Decode(*input);
        if (!cipher) return std::nullopt;
        const Derived* derived = Derivation();
        if (!derived->keyAndIv) return std::nullopt;
        return DecryptWith(*cipher, *derived->keyAndIv);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::string> AesEncryptor::AesEncrypt(const std::optional<std::string>& input, std::string_view key,
                                                    KeySize keySize) {
    if (!input || input->empty()) return input;
    try {
        const auto keyAndIv = Derive(key, keySize);
        if (!keyAndIv) return std::nullopt;
        return EncryptWith(input, *keyAndIv);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::string> AesEncryptor::AesDecrypt(const std::optional<std::string>& input, std::string_view key,
                                                    KeySize keySize) {
    if (!input || input->empty()) return input;
    try {
        const auto cipher = TryBase64Decode(*input);
        if (!cipher) return std::nullopt;
        const auto keyAndIv = Derive(key, keySize);
        if (!keyAndIv) return std::nullopt;
        return DecryptWith(*cipher, *keyAndIv);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace qel
