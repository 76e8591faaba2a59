#pragma once

#include <array>
#include <string_view>

#include "core/language_code.h"

namespace qel {

class LanguageCodeHelper {
  public:
    static constexpr std::array<LanguageCode, 3> SupportedLanguages{LanguageCode::English, LanguageCode::Korean,
                                                                    LanguageCode::Japanese};

    // The language whose member name or number the text is, when it is supported; English
    // for any other language and for a text that names none.
    static LanguageCode ToLanguageCode(std::string_view text);
    static bool IsSupported(LanguageCode code);
};

}  // namespace qel
