#pragma once

// Switches the game to a language: the general translation table into Nls, the localised
// texts of every loaded design table patched into its rows, the stage-event script texts
// (through the hook the adventure installs), then the language-changed event.
//
// Localised table text, one asset per table and language ("MonsterTable@en"): lines of
// TAB-separated columns "Table.RowId.Field", the source text (not read), the text ("\n" in
// it becomes a line break). A line that does not name a row and a text field of it is
// skipped alone. Lines for a text-array field replace the whole array with their texts in
// line order. Patches are never undone: a field the new language does not mention keeps the
// text of the language applied before.
//
// Main thread only. The resource manager must outlive the manager's tasks.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/services/resource_manager.h"
#include "core/game_event.h"
#include "core/i_log.h"
#include "core/language_code.h"
#include "data/data_loader.h"
#include "platform/task/task.h"
#include "platform/ui/component.h"
#include "platform/ui/object.h"

namespace qel {

class ILocaleInitializer {
  public:
    virtual ~ILocaleInitializer() = default;
    virtual LanguageCode CurrentLanguageCode() const = 0;
};

// Picks the font that replaces a reference font; this game keeps every text's own font.
class LocalizationConfig {
  public:
    const void* GetFont(int /*referenceFontId*/) const { return nullptr; }
};

class LocalizationManager final : public platform::ui::Component, public ILocaleInitializer {
  public:
    using TableMap = DataLoader::TableMap;
    // The stage-event text switch: (language, forceReload), run to its end.
    using ScriptLanguageHook = std::function<platform::Task<void>(LanguageCode language, bool forceReloadNls)>;

    explicit LocalizationManager(ResourceManager* resourceManager = nullptr);
    ~LocalizationManager() override;

    void SetResourceManager(ResourceManager* resourceManager) { _resourceManager = resourceManager; }
    void SetLanguageChangedEvent(std::shared_ptr<GameEvent> event) { _languageChangedEvent = std::move(event); }
    const std::shared_ptr<GameEvent>& LanguageChangedEvent() const { return _languageChangedEvent; }
    void SetScriptLanguageHook(ScriptLanguageHook hook) { _scriptLanguageHook = std::move(hook); }
    const LocalizationConfig& Config() const { return _config; }

    // The loaded design tables to patch; empty: nothing is patched.
    const TableMap& DataTables() const { return _dataTables; }
    void SetDataTables(TableMap tables) { _dataTables = std::move(tables); }

    LanguageCode CurrentLanguageCode() const override { return _currentLanguageCode; }

    // Takes the language of another manager; English when there is none or it has none.
    platform::Task<void> Init(const ILocaleInitializer* initializer);
    // Makes a language current for the first time, from the application's own table.
    platform::Task<void> Init(LanguageCode languageCode);
    // The same language without force does nothing and raises nothing.
    platform::Task<void> SetLanguage(LanguageCode languageCode, bool forceReloadNls);

    // Patches the rows of one table with a localised table text; returns the number of
    // fields set.
    static int PatchTable(ITemplateTable<int32_t>& table, std::string_view text);

  private:
    platform::Task<std::optional<std::string>> LoadText(AssetCategoryType category, std::string name);
    void RaiseLanguageChanged();

    std::shared_ptr<ILog> _log;
    platform::ui::WeakRef<ResourceManager> _resourceManager;
    LanguageCode _currentLanguageCode = LanguageCode::None;
    TableMap _dataTables;
    LocalizationConfig _config;
    std::shared_ptr<GameEvent> _languageChangedEvent;
    ScriptLanguageHook _scriptLanguageHook;
};

}  // namespace qel
