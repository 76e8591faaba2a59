#pragma once

// AES-CBC with PKCS7 padding under a key and IV derived from a pass phrase, carried as Base64, so that
// text one side encrypts the other can decrypt:
//   password = the phrase in UTF-8, salt = the phrase in 7-bit ASCII (one byte per character, "?" for
//   anything else); PBKDF2-HMAC-SHA1 with 1000 iterations; the first keySize/8 derived bytes are the key
//   and the next 16 the IV.
// The IV depends only on the phrase, so the same text always gives the same cipher text. A phrase of
// fewer than 8 characters is too short a salt: every non-empty input then gives null.
//
//   AesEncryptor encryptor(phrase, AesEncryptor::KeySize::KeySize128);
//   std::optional<std::string> cipher = encryptor.Encrypt(json);   // null on failure
//   std::optional<std::string> plain = encryptor.Decrypt(*cipher); // null for a wrong phrase
//
// The derivation runs on every call; callers protect a few texts at a time.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/i_encryptor.h"

namespace qel {

class AesEncryptor : public IEncryptor {
  public:
    enum class KeySize : int32_t { KeySize128 = 128, KeySize256 = 256 };

    static constexpr int Iterations = 1000;
    static constexpr size_t MinimumSaltLength = 8;

    AesEncryptor(std::string key, KeySize keySize) : _key(std::move(key)), _keySize(keySize) {}

    std::optional<std::string> Encrypt(const std::optional<std::string>& input) const override {
        return AesEncrypt(input, _key, _keySize);
    }
    std::optional<std::string> Decrypt(const std::optional<std::string>& input) const override {
        return AesDecrypt(input, _key, _keySize);
    }

    static std::optional<std::string> AesEncrypt(const std::optional<std::string>& input, std::string_view key,
                                                 KeySize keySize);
    static std::optional<std::string> AesDecrypt(const std::optional<std::string>& input, std::string_view key,
                                                 KeySize keySize);

  private:
    std::string _key;
    KeySize _keySize;
};

}  // namespace qel
