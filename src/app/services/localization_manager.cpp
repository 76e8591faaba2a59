/*
 * Changes the language by loading texts through the resource manager and applying them in a fixed
 * order: design tables, the Nls table, the Nls language, the script hook, then the event. The
 * event comes last so that its listeners find everything already switched. Init is the shorter
 * path for the first language and touches neither design tables nor scripts. A text that is absent
 * or does not read is passed over, and the switch still completes.
 */
#include "app/services/localization_manager.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/parse.h"
#include "core/log_manager.h"
#include "core/nls.h"
#include "data/localization_info.h"
#include "data/record_type.h"

namespace qel {

namespace {

const std::shared_ptr<ILog>& Log() {
    static const auto log = LogManager::GetLogger("LocalizationManager");
    return log;
}

// Keeps empty parts and returns at least one part, so index 0 is valid even for an empty text:
// "a..b" split at '.' gives "a", "" and "b". The parts are views into text, which must outlive
// them.
std::vector<std::string_view> SplitViews(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

// Turns a backslash followed by 'n' into one line feed, so the four characters a, \, n, b become
// three. Other backslashes are copied unchanged, including one at the very end.
std::string WithLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

LocalizationManager::LocalizationManager(ResourceManager* resourceManager)
    : _log(Log()), _resourceManager(resourceManager) {}

LocalizationManager::~LocalizationManager() {
    StopAllTasks();
}

// Handles "MonsterTable.12.Name", a source and a text by finding row 12 and its text field Name;
// the table part of the address is not compared with the table passed in. Plain fields are set at
// once, array fields after the last line. An array counts as one field set, however many lines fed
// it.
int LocalizationManager::PatchTable(ITemplateTable<int32_t>& table, std::string_view text) {
    if (text.empty()) return 0;
    struct Collected {
        // A plain pointer that does not keep the row alive; the table has to hold the row until
        // the final loop has written to it.
        void* row;
        const TextField* field;
        std::vector<std::string> texts;
    };
    std::vector<Collected> collected;
    int set = 0;
    for (std::string_view line : SplitViews(text, '\n')) {
        // With CRLF line ends the '\r' would otherwise become part of the text and make an empty
        // text column look filled.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto columns = SplitViews(line, '\t');
        // An empty translation leaves the field's present text in place, and adds no entry to an
        // array.
        if (columns.size() < 3 || columns[2].empty()) continue;
        try {
            const auto address = SplitViews(columns[0], '.');
            if (address.size() < 3) continue;
            const auto id = TryParseInt32(address[1]);
            if (!id) continue;
            const std::shared_ptr<void> row = table.TryGetValue(*id);
            if (!row) continue;
            const TextField* field = table.ValueType().FindTextField(address[2]);
            if (field == nullptr) continue;
            std::string value = WithLineBreaks(columns[2]);
            if (field->FieldKind == TextField::Kind::TextArray) {
                // Row and field together identify an array, so its lines need not be adjacent in
                // the text.
                auto it = std::find_if(collected.begin(), collected.end(), [&](const Collected& entry) {
                    return entry.row == row.get() && entry.field == field;
                });
                if (it == collected.end()) {
                    collected.push_back({row.get(), field, {}});
                    it = collected.end() - 1;
                }
                it->texts.push_back(std::move(value));
            } else {
                field->SetText(row.get(), std::move(value));
                ++set;
            }
        } catch (const std::exception&) {
            // One bad line is skipped alone.
        }
    }
    for (auto& entry : collected) {
        try {
            entry.field->SetTexts(entry.row, std::move(entry.texts));
            ++set;
        } catch (const std::exception&) {
        }
    }
    return set;
}

// When the other manager has a language only its code is copied: nothing is loaded and no event is
// raised. Otherwise the English overload does the full first-time work.
platform::Task<void> LocalizationManager::Init(const ILocaleInitializer* initializer) {
    _currentLanguageCode = initializer != nullptr ? initializer->CurrentLanguageCode() : LanguageCode::None;
    if (_currentLanguageCode == LanguageCode::None) co_await Init(LanguageCode::English);
}

platform::Task<void> LocalizationManager::Init(LanguageCode languageCode) {
    _currentLanguageCode = languageCode;
    if (!Nls::ContainsLanguage(languageCode) && _resourceManager) {
        const std::string name =
            "Localization/NlsString@" + GameCommon::Data::LocalizationInfo::GetKeyCode(languageCode) + ".txt";
        const std::optional<std::string> text = co_await LoadText(AssetCategoryType::App, name);
        if (text && !text->empty()) {
            try {
                Nls::LoadTableFromText(languageCode, *text, /*forceReload=*/true);
            } catch (const std::exception& e) {
                _log->ErrorFormat("LocalizationManager: the translation table of {0} does not read: {1}", languageCode,
                                  std::string(e.what()));
            }
        }
    }
    Nls::SetLanguage(languageCode);
    RaiseLanguageChanged();
}

platform::Task<void> LocalizationManager::SetLanguage(LanguageCode languageCode, bool forceReloadNls) {
    if (!forceReloadNls && languageCode == _currentLanguageCode) co_return;
    // Set before the first await, so a second unforced call for the same language returns at once
    // while the loads are still running.
    _currentLanguageCode = languageCode;
    const std::string keyCode = GameCommon::Data::LocalizationInfo::GetKeyCode(languageCode);
    if (_resourceManager) {
        // A copy: the map may be replaced while the loads run.
        const TableMap tables = _dataTables;
        for (const auto& [dataName, table] : tables) {
            if (!table) continue;
            const std::optional<std::string> text =
                co_await LoadText(AssetCategoryType::Localization, dataName + "@" + keyCode);
            if (text) PatchTable(*table, *text);
        }
        if (forceReloadNls || !Nls::ContainsLanguage(languageCode)) {
            const std::optional<std::string> text =
                co_await LoadText(AssetCategoryType::Localization, "NlsString@" + keyCode);
            if (text && !text->empty()) {
                try {
                    Nls::LoadTableFromText(languageCode, *text, forceReloadNls);
                } catch (const std::exception& e) {
                    _log->ErrorFormat("LocalizationManager: the translation table of {0} does not read: {1}",
                                      languageCode, std::string(e.what()));
                }
            }
        }
    }
    Nls::SetLanguage(languageCode);
    if (_scriptLanguageHook) {
        platform::Task<void> scripts = _scriptLanguageHook(languageCode, forceReloadNls);
        // The hook may return a task without a coroutine, which is not awaited.
        if (scripts.IsValid()) co_await scripts;
    }
    RaiseLanguageChanged();
}

// The name is taken by value so that it lives in the coroutine frame; callers pass temporaries. An
// empty optional means that no text was loaded, whereas an asset without content gives an empty
// string.
platform::Task<std::optional<std::string>> LocalizationManager::LoadText(AssetCategoryType category, std::string name) {
    std::optional<std::string> text;
    ResourceManager* resources = _resourceManager.Get();
    if (resources == nullptr) co_return text;
    // A released asset is valid inside its callback only: the text is copied there.
    co_await resources->ProcessLoadAsset<platform::TextAsset>(
        category, std::move(name), [&text](std::shared_ptr<const platform::TextAsset> asset) {
            if (asset) text = asset->text;
        });
    co_return text;
}

void LocalizationManager::RaiseLanguageChanged() {
    if (_languageChangedEvent) _languageChangedEvent->Raise();
}

}  // namespace qel
