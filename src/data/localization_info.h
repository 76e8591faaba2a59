#pragma once

// The languages (table LocalizationInfoTable), loaded alone by the title screen before every other
// table. KeyCode names the language's localisation assets.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/language_code.h"
#include "core/record_declaration.h"
#include "data/data_table.h"

namespace qel::GameCommon::Data {

struct LocalizationInfo : DataTable<LocalizationInfo> {
    int32_t Id = 0;
    LanguageCode Language = LanguageCode::Afrikaans;
    // Offered in the language setting.
    bool IsEnable = false;
    std::string Name;
    std::string KeyCode;

    // The first row, in table order, of the language; null when none.
    static std::shared_ptr<LocalizationInfo> GetLocalizationInfo(LanguageCode language);
    // KeyCode of that row, else of the English row; "" when neither exists (the data must hold an
    // English row).
    static std::string GetKeyCode(LanguageCode language);
    // The first row whose KeyCode is exactly keyCode; null when none.
    static std::shared_ptr<LocalizationInfo> GetLocalizationInfoByKeyCode(std::string_view keyCode);

    static auto Members() {
        return DeclareRecord<LocalizationInfo>(
            "GameCommon.Data.LocalizationInfo", Member("Id", &LocalizationInfo::Id),
            Member("Language", &LocalizationInfo::Language), Member("IsEnable", &LocalizationInfo::IsEnable),
            Member("Name", &LocalizationInfo::Name), Member("KeyCode", &LocalizationInfo::KeyCode));
    }
};

}  // namespace qel::GameCommon::Data
