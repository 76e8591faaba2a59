#include "core/language_code_helper.h"

#include <algorithm>

#include "core/detail/exact_enum_parse.h"

namespace qel {

bool LanguageCodeHelper::IsSupported(LanguageCode code) {
    return std::find(SupportedLanguages.begin(), SupportedLanguages.end(), code) != SupportedLanguages.end();
}

LanguageCode LanguageCodeHelper::ToLanguageCode(std::string_view text) {
    const auto code = detail::TryParseEnumExact<LanguageCode>(text);
    return code && IsSupported(*code) ? *code : LanguageCode::English;
}

}  // namespace qel
