/*
 * Finds language rows by walking the whole table, since they are keyed by id and not by language
 * or key code.
 */
#include "data/localization_info.h"

namespace qel::GameCommon::Data {

std::shared_ptr<LocalizationInfo> LocalizationInfo::GetLocalizationInfo(LanguageCode language) {
    for (const auto& row : Table()->Values()) {
        if (row && row->Language == language) return row;
    }
    return nullptr;
}

std::string LocalizationInfo::GetKeyCode(LanguageCode language) {
    auto row = GetLocalizationInfo(language);
    // Asking for a language without a row tries English next; the empty string is returned when
    // that is missing too.
    if (!row) row = GetLocalizationInfo(LanguageCode::English);
    return row ? row->KeyCode : std::string();
}

std::shared_ptr<LocalizationInfo> LocalizationInfo::GetLocalizationInfoByKeyCode(std::string_view keyCode) {
    for (const auto& row : Table()->Values()) {
        if (row && row->KeyCode == keyCode) return row;
    }
    return nullptr;
}

}  // namespace qel::GameCommon::Data
