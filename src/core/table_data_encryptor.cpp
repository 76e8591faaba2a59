/*
 * Passes the configured phrase and a 128-bit key size to AesEncryptor, adding nothing else.
 */
#include "core/table_data_encryptor.h"

#include "core/detail/phrase_setting.h"

namespace qel {

TableDataEncryptor::TableDataEncryptor(const platform::Config& config)
    : AesEncryptor(detail::PhraseSetting(config, PhraseSettingKey, "TableDataEncryptor"), KeySize::KeySize128) {}

}  // namespace qel
