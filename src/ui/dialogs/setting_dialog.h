#pragma once

// The settings of the main screen: music, sound effects, the game speed and the battle state
// effects as toggles, a step to the next enabled language, and giving up the running
// adventure. Toggles change the settings record at once and raise their channel; the
// listeners store and apply them. A confirmed give-up closes the dialog and raises the
// restart channel once it has hidden.
//
//   auto handle = SettingDialog::PrepareModal(SettingDialog::Template());
//   handle->WithDialog([&](SettingDialog* d) {
//       d->PlayLogRules = &rules;
//       d->Init(G::Preferences()->ApplicationConfig(), allowGiveUp, act, difficulty);
//   });
//   handle->Show();
//
// Keys: the toggles are numbered, l steps the language, x gives up.

#include <cstdint>
#include <functional>
#include <memory>

#include "app/services/application_config.h"
#include "core/game_event.h"
#include "core/i_game_event_listener.h"
#include "core/language_code.h"
#include "data/localization_info.h"
#include "data/pellan_support/i_difficulty_spec.h"
#include "platform/task/task.h"
#include "platform/ui/button.h"
#include "platform/ui/object.h"
#include "platform/ui/object_template.h"
#include "platform/ui/text.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/ui_dialog_t.h"

namespace qel {

class SettingDialog : public UiDialogT<SettingDialog>, public IGameEventListener {
  public:
    using IDifficultySpec = Vrel::PellanSupport::GameCommon::Data::IDifficultySpec;
    using LanguageSwitch = std::function<platform::Task<void>(LanguageCode language)>;

    static constexpr const char* kTemplateAddress = "SettingDialog";

    static void RegisterTemplate();
    static platform::ui::ObjectTemplate<SettingDialog> Template() {
        return platform::ui::ObjectTemplate<SettingDialog>(kTemplateAddress);
    }

    // The enabled language after the current one by id, wrapping; a current language without a
    // row counts as below every id. None when no language is enabled.
    static std::shared_ptr<GameCommon::Data::LocalizationInfo> NextLanguage(LanguageCode current);

    ~SettingDialog() override;

    // Set by the opener or the template; an unset channel is not raised.
    std::shared_ptr<GameEvent> SettingsBgmChangedEvent;
    std::shared_ptr<GameEvent> SettingsSfxChangedEvent;
    std::shared_ptr<GameEvent> SettingsChangedEvent;
    std::shared_ptr<GameEvent> RequestRestartEvent;
    // The score shown in the give-up question; without rules it shows none.
    const IPlayLogRules* PlayLogRules = nullptr;
    // Switches the game's language (not forced); by default the localisation manager's.
    LanguageSwitch SetLanguage;

    void Init(ApplicationConfig& config, bool allowRestart, int32_t act,
              std::shared_ptr<const IDifficultySpec> difficulty);

    void OnBgmButtonClick();
    void OnSfxButtonClick();
    void OnTextFXButtonClick();
    void OnStateFXButtonClick();
    void OnLanguageButtonClick();
    void OnRestartBtnClick();
    void OnLanguageChanged();
    void RequestRestart();
    void OnHide() override;

    void OnEventRaised() override { OnLanguageChanged(); }
    bool IsLoading() const;

    // Bound by the template.
    platform::ui::WeakRef<platform::ui::Text> _language;
    platform::ui::WeakRef<platform::ui::Text> _bgm;
    platform::ui::WeakRef<platform::ui::Text> _sfx;
    platform::ui::WeakRef<platform::ui::Text> _textFX;
    platform::ui::WeakRef<platform::ui::Text> _stateFX;
    platform::ui::WeakRef<platform::ui::Button> _restartButton;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void SetLabels();
    void SetLanguageLabel();
    void ShowLoading(bool shown);
    platform::Task<void> ChangeLanguage(LanguageCode language);
    static void RaiseIfSet(const std::shared_ptr<GameEvent>& channel);

    ApplicationConfig* _config = nullptr;
    int32_t _act = 0;
    std::shared_ptr<const IDifficultySpec> _difficulty;
    std::function<void()> _onRequestRestart;
    platform::ui::WeakRef<platform::ui::Node> _loading;
    std::shared_ptr<GameEvent> _languageChannel;
};

}  // namespace qel
