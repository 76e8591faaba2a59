#pragma once

// The device-wide record: the language chosen on this device, shared by every end point.

#include <string_view>

#include "core/language_code.h"
#include "core/record_declaration.h"

namespace qel {

struct DeviceConfig {
    static constexpr std::string_view DeviceConfigKey = "Qel.DeviceConfig";

    qel::LanguageCode LanguageCode = qel::LanguageCode::None;

    // An absent or empty stored text, or one that does not read (logged), gives a new record.
    static DeviceConfig Load();
    // Writes the record and saves the settings file.
    void Save() const;

    static auto Members() {
        return DeclareRecord<DeviceConfig>("DeviceConfig", Member("LanguageCode", &DeviceConfig::LanguageCode));
    }
};

}  // namespace qel
