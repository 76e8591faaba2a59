#pragma once

#include <string_view>

#include "core/locale_code.h"

namespace qel {

class GuildLocaleCodeHelper {
  public:
    // "None", "Global", "Argentina", ...; ArgumentOutOfRangeError naming "v" for a code of 66 or more.
    static std::string_view ToLocaleName(LocaleCode code);
    // The code whose member name or number the text is, else None.
    static LocaleCode ToLocaleCode(std::string_view text);
};

}  // namespace qel
