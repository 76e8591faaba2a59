#include "core/load_balance_controller_encryptor.h"

#include "core/detail/phrase_setting.h"

namespace qel {

LoadBalanceControllerEncryptor::LoadBalanceControllerEncryptor(const platform::Config& config)
    : AesEncryptor(detail::PhraseSetting(config, PhraseSettingKey, "LoadBalanceControllerEncryptor"),
                   KeySize::KeySize128) {}

}  // namespace qel
