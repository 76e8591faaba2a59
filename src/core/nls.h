#pragma once

// Localised texts. Every text the player sees is written in the code as its Korean source text
// and looked up in the current language's TranslationTable:
//
//   Nls::Str("보석이 부족합니다.")
//   Nls::Format("{0}보석으로 구매하시겠습니까?", price)      // FormatError on a mismatch
//   Nls::TryFormat(downloadedText, name)                    // logs and shows it unformatted
//   Nls::Str(ResultCode::Ok)                                // "@ResultCode.Ok"
//
// Lookups work before any language is loaded (an empty table: every text shows its source).
// Main thread only.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/language_code.h"
#include "core/translation_table.h"

namespace qel {

class Nls {
  public:
    // Parses text into a new table for the language when forceReload is set or none is loaded
    // yet; otherwise does nothing. Never changes the current language, even when it replaces
    // the current language's table. DuplicateKeyError rejects the whole text.
    static void LoadTableFromText(LanguageCode languageCode, std::string_view text, bool forceReload);
    static bool ContainsLanguage(LanguageCode languageCode);
    // False, changing nothing, when no table of the language is loaded.
    static bool SetLanguage(LanguageCode languageCode);
    // The language last made current; None before any.
    static LanguageCode CurrentLanguageCode();
    static const TranslationTable& CurrentTable() { return *Current(); }
    static const std::map<LanguageCode, std::shared_ptr<const TranslationTable>>& TranslationTableMap();

    static std::string Str(std::string_view key) { return Current()->Str(key); }
    template <Formattable... A>
    static std::string Format(std::string_view key, const A&... args) {
        return Current()->Format(key, args...);
    }
    template <Formattable... A>
    static std::string TryFormat(std::string_view key, const A&... args) {
        return Current()->TryFormat(key, args...);
    }
    template <TranslatableEnum E>
    static std::string Str(E value) {
        return Current()->Str(value);
    }
    template <TranslatableEnum E>
    static std::string Str(E value, std::string_view ns) {
        return Current()->Str(value, ns);
    }
    // A number where a key or an enumeration value is meant never yields a text.
    template <typename T>
    requires std::is_arithmetic_v<T>
    static void Str(T) = delete;
    template <typename T>
    requires std::is_arithmetic_v<T>
    static void Str(T, std::string_view) = delete;

    // Back to the state at start: no language loaded, an empty current table.
    static void Reset();

  private:
    static const std::shared_ptr<const TranslationTable>& Current();
};

}  // namespace qel
