#include "core/nls.h"

#include <utility>

namespace qel {
namespace {

struct NlsState {
    std::shared_ptr<const TranslationTable> current = std::make_shared<TranslationTable>();
    std::map<LanguageCode, std::shared_ptr<const TranslationTable>> tables;
    LanguageCode currentLanguageCode = LanguageCode::None;
};

NlsState& State() {
    static NlsState state;
    return state;
}

}  // namespace

const std::shared_ptr<const TranslationTable>& Nls::Current() {
    return State().current;
}

void Nls::LoadTableFromText(LanguageCode languageCode, std::string_view text, bool forceReload) {
    NlsState& state = State();
    if (!forceReload && state.tables.contains(languageCode)) return;
    auto table = std::make_shared<TranslationTable>();
    table->LoadTableFromText(text);
    state.tables[languageCode] = std::move(table);
}

bool Nls::ContainsLanguage(LanguageCode languageCode) {
    return State().tables.contains(languageCode);
}

bool Nls::SetLanguage(LanguageCode languageCode) {
    NlsState& state = State();
    const auto it = state.tables.find(languageCode);
    if (it == state.tables.end()) return false;
    state.current = it->second;
    state.currentLanguageCode = languageCode;
    return true;
}

LanguageCode Nls::CurrentLanguageCode() {
    return State().currentLanguageCode;
}

const std::map<LanguageCode, std::shared_ptr<const TranslationTable>>& Nls::TranslationTableMap() {
    return State().tables;
}

void Nls::Reset() {
    State() = NlsState{};
}

}  // namespace qel
