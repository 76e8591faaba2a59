#pragma once

// The encryptor of the data-table assets. Its pass phrase is the setting "encryption.tableDataPhrase";
// when that is missing every non-empty text gives null (and an error is logged once per encryptor).

#include <string_view>

#include "core/aes_encryptor.h"
#include "platform/config.h"

namespace qel {

class TableDataEncryptor : public AesEncryptor {
  public:
    static constexpr std::string_view PhraseSettingKey = "encryption.tableDataPhrase";

    TableDataEncryptor() : TableDataEncryptor(platform::Config::Current()) {}
    explicit TableDataEncryptor(const platform::Config& config);
};

}  // namespace qel
