#pragma once

// The encryptor of the service configuration's connection data. The server end-point data reach it as
// their nested LoadBalanceControllerEncryptor. Its pass phrase is the setting
// "encryption.loadBalanceControllerPhrase"; when that is missing every non-empty text gives null.

#include <string_view>

#include "core/aes_encryptor.h"
#include "platform/config.h"

namespace qel {

class LoadBalanceControllerEncryptor : public AesEncryptor {
  public:
    static constexpr std::string_view PhraseSettingKey = "encryption.loadBalanceControllerPhrase";

    LoadBalanceControllerEncryptor() : LoadBalanceControllerEncryptor(platform::Config::Current()) {}
    explicit LoadBalanceControllerEncryptor(const platform::Config& config);
};

}  // namespace qel
