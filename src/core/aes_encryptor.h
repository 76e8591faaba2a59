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
// An encryptor derives its key and IV once, on first use (PBKDF2 costs far more than a table's
// decryption); the static forms derive on every call.

#include <cstdint>
#include <memory>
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

    AesEncryptor(std::string key, KeySize keySize);

    std::optional<std::string> Encrypt(const std::optional<std::string>& input) const override;
    std::optional<std::string> Decrypt(const std::optional<std::string>& input) const override;

    static std::optional<std::string> AesEncrypt(const std::optional<std::string>& input, std::string_view key,
                                                 KeySize keySize);
    static std::optional<std::string> AesDecrypt(const std::optional<std::string>& input, std::string_view key,
                                                 KeySize keySize);

    struct Derived;

  private:
    const Derived* Derivation() const;

    std::string _key;
    KeySize _keySize;
    // Shared by copies, which have the same phrase; derived under a once flag, so const calls from
    // several threads are safe.
    std::shared_ptr<Derived> _derived;
};

}  // namespace qel
