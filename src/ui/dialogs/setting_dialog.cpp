/*
 * Shows the settings and turns button presses into changes of the ApplicationConfig given to Init.
 * A toggle flips its value, rewrites the labels and then raises a channel for listeners. Changing
 * the language and giving up first ask through a message box whose callback holds the dialog
 * weakly. The language change then runs as a task behind a loading overlay, while a give-up is
 * parked in _onRequestRestart and raised from OnHide. While enabled, the dialog listens for
 * language changes in order to rewrite its labels.
 */
#include "ui/dialogs/setting_dialog.h"

#include <algorithm>
#include <vector>

#include "app/g.h"
#include "app/services/localization_manager.h"
#include "core/nls.h"
#include "platform/task/task_owner.h"
#include "platform/ui/template_builder.h"
#include "ui/dialogs/dialog_layout.h"
#include "ui/localization.h"
#include "ui/message_box.h"
#include "ui/ui_services.h"

namespace qel {

namespace ui = platform::ui;
using GameCommon::Data::LocalizationInfo;

namespace {

// The first row of the language in table order; none when the table lacks it.
std::shared_ptr<LocalizationInfo> RowOf(LanguageCode language) {
    return LocalizationInfo::GetLocalizationInfo(language);
}

// Takes the current state and returns the opposite action: a setting that is on reads "끄기" (turn
// off), so the label tells what a press will do.
std::string OffOrOn(bool on) {
    return Nls::Str(on ? "끄기" : "켜기");
}

}  // namespace

void SettingDialog::RegisterTemplate() {
    ui::NodeTemplates::Register(kTemplateAddress, [](ui::Node& root) {
        ui::TemplateBuilder box(root);
        auto& dialog = box.Add<SettingDialog>();
        box.AsPanel().Hidden();
        box.AddTitle("Caption", "설정").GetNode().AddComponent<Localization>();
        ui::TemplateBuilder toggles = box.AddColumn("Toggles");
        // The toggles are created without text because SetLabels composes it from the settings;
        // the fixed give-up label below gets a Localization component instead.
        ui::Button& bgm = toggles.AddButton("Bgm", "");
        ui::Button& sfx = toggles.AddButton("Sfx", "");
        ui::Button& text = toggles.AddButton("TextFX", "");
        ui::Button& state = toggles.AddButton("StateFX", "");
        ui::Button& language = toggles.AddButton("Language", "", U"l");
        ui::Button& restart = box.AddButton("Restart", "", U"x");
        dialog._bgm = ui::ButtonLabel(bgm);
        dialog._sfx = ui::ButtonLabel(sfx);
        dialog._textFX = ui::ButtonLabel(text);
        dialog._stateFX = ui::ButtonLabel(state);
        dialog._language = ui::ButtonLabel(language);
        dialog._restartButton = &restart;
        if (ui::Text* label = ui::ButtonLabel(restart)) {
            label->SetText("포기하기");
            label->GetNode().AddComponent<Localization>();
        }
        ui::BindClick(bgm, dialog, &SettingDialog::OnBgmButtonClick);
        ui::BindClick(sfx, dialog, &SettingDialog::OnSfxButtonClick);
        ui::BindClick(text, dialog, &SettingDialog::OnTextFXButtonClick);
        ui::BindClick(state, dialog, &SettingDialog::OnStateFXButtonClick);
        ui::BindClick(language, dialog, &SettingDialog::OnLanguageButtonClick);
        ui::BindClick(restart, dialog, &SettingDialog::OnRestartBtnClick);
    });
}

// Covers destruction while still registered. After OnDisable the channel is already null, so the
// listener is not removed twice.
SettingDialog::~SettingDialog() {
    if (_languageChannel) _languageChannel->UnregisterListener(this);
}

// Sorts the enabled rows by id and takes the first one above the current id. With ids 1, 3 and 5
// enabled, 3 leads to 5 and 5 wraps to 1; a current language that is disabled with id 4 still
// leads to 5. If the current language is the only enabled one, it is returned itself.
std::shared_ptr<LocalizationInfo> SettingDialog::NextLanguage(LanguageCode current) {
    auto currentRow = RowOf(current);
    std::vector<std::shared_ptr<LocalizationInfo>> candidates;
    // Only enabled rows become candidates, but the current row is looked up without that filter,
    // so a language disabled since it was chosen keeps its place in the order.
    for (const auto& row : LocalizationInfo::Table()->Values())
        if (row && row->IsEnable) candidates.push_back(row);
    if (candidates.empty()) return nullptr;
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a->Id < b->Id; });
    if (!currentRow) return candidates.front();
    for (const auto& row : candidates)
        if (row->Id > currentRow->Id) return row;
    return candidates.front();
}

void SettingDialog::Init(ApplicationConfig& config, bool allowRestart, int32_t act,
                         std::shared_ptr<const IDifficultySpec> difficulty) {
    // A pooled instance never carries a give-up of its last showing into this one.
    _onRequestRestart = nullptr;
    // Only the address is kept, so the config must outlive the dialog's use of it. Until this is
    // set, the label updates and the setting buttons do nothing.
    _config = &config;
    SetLabels();
    if (auto* button = _restartButton.Get()) button->SetInteractable(allowRestart);
    _act = act;
    _difficulty = std::move(difficulty);
    // The overlay is built on the first Init and reused by later ones, so showing a pooled
    // instance again does not stack a second one.
    if (!_loading) {
        ui::TemplateBuilder overlay(GetNode().AddChild("Loading"));
        overlay.AsPanel();
        overlay.AddText("Text", "…");
        _loading = &overlay.GetNode();
    }
    // Also clears an overlay left visible by an earlier showing.
    ShowLoading(false);
}

// The overlay's own active flag is the loading state, so there is no separate flag to keep in
// step. Before Init has built the overlay this is false.
bool SettingDialog::IsLoading() const {
    ui::Node* node = _loading.Get();
    return node != nullptr && node->ActiveSelf();
}

void SettingDialog::ShowLoading(bool shown) {
    if (auto* node = _loading.Get()) node->SetActive(shown);
}

void SettingDialog::SetLanguageLabel() {
    if (_config == nullptr) return;
    auto row = RowOf(_config->GetLanguageCode());
    if (auto* text = _language.Get()) text->SetText(Nls::TryFormat("현재 언어 {0}", row ? row->Name : std::string("?")));
}

// Rewrites every composed label, since a language change affects all of them and not just the
// value that was toggled. It may run before Init, through OnEnable, and then returns without a
// config.
void SettingDialog::SetLabels() {
    if (_config == nullptr) return;
    SetLanguageLabel();
    if (auto* text = _bgm.Get()) text->SetText(Nls::TryFormat("배경음악 {0}", OffOrOn(_config->BGM())));
    if (auto* text = _sfx.Get()) text->SetText(Nls::TryFormat("효과음 {0}", OffOrOn(_config->SFX())));
    if (auto* text = _textFX.Get())
        text->SetText(Nls::TryFormat("게임 속도 {0}", Nls::Str(_config->TEXTFX() ? "보통" : "빠름")));
    if (auto* text = _stateFX.Get()) text->SetText(Nls::TryFormat("전투시 상태 연출 {0}", OffOrOn(_config->STATEFX())));
}

void SettingDialog::RaiseIfSet(const std::shared_ptr<GameEvent>& channel) {
    if (channel) channel->Raise();
}

// The value is changed before the channel is raised, so listeners that read the config see the new
// state. The other toggles keep the same order.
void SettingDialog::OnBgmButtonClick() {
    if (_config == nullptr) return;
    _config->SetBGM(!_config->BGM());
    SetLabels();
    RaiseIfSet(SettingsBgmChangedEvent);
}

void SettingDialog::OnSfxButtonClick() {
    if (_config == nullptr) return;
    _config->SetSFX(!_config->SFX());
    SetLabels();
    RaiseIfSet(SettingsSfxChangedEvent);
}

void SettingDialog::OnTextFXButtonClick() {
    if (_config == nullptr) return;
    _config->SetTEXTFX(!_config->TEXTFX());
    SetLabels();
    // Game speed and battle state effects share this general channel with the language change,
    // whereas music and sound effects each have their own.
    RaiseIfSet(SettingsChangedEvent);
}

void SettingDialog::OnStateFXButtonClick() {
    if (_config == nullptr) return;
    _config->SetSTATEFX(!_config->STATEFX());
    SetLabels();
    RaiseIfSet(SettingsChangedEvent);
}

void SettingDialog::OnLanguageButtonClick() {
    // A press during a running switch is ignored, so a second language change cannot be asked for
    // from here until the overlay is hidden.
    if (_config == nullptr || IsLoading()) return;
    auto next = NextLanguage(_config->GetLanguageCode());
    if (!next) return;
    auto box = MessageBox::Show(Nls::Str("언어 설정"), Nls::TryFormat("다음 언어로 변경하시겠습니까?\n{0}", next->Name),
                                MessageBox::Type::YesNo);
    ui::WeakRef<SettingDialog> self(this);
    // The language is copied out so the callback applies the one named in the question, whatever
    // the config holds by the time it is answered.
    const LanguageCode language = next->Language;
    box->OnClose = [self, language](UiDialog*, std::shared_ptr<UiDialog::IResult> result) {
        SettingDialog* dialog = self.Get();
        if (dialog == nullptr || !MessageBox::IsPositive(result)) return;
        platform::StartTask(*dialog, dialog->ChangeLanguage(language));
    };
}

// Runs as a task started on the dialog. The overlay goes up before the first wait and comes down
// after the last step, which blocks further language presses for the whole switch.
platform::Task<void> SettingDialog::ChangeLanguage(LanguageCode language) {
    ShowLoading(true);
    if (_config != nullptr) _config->SetLanguageCode(language);
    SetLanguageLabel();
    // A switch supplied by the opener takes precedence over the localisation manager. With
    // neither, the code is still stored in the config and the channel raised.
    if (SetLanguage) {
        platform::Task<void> switching = SetLanguage(language);
        co_await std::move(switching);
    } else if (LocalizationManager* manager = G::LocalizationManager()) {
        platform::Task<void> switching = manager->SetLanguage(language, /*forceReloadNls=*/false);
        co_await std::move(switching);
    }
    // Raised after the wait, so listeners react once the switch has completed.
    RaiseIfSet(SettingsChangedEvent);
    ShowLoading(false);
}

// Asks before giving up and adds the score to the question when there are rules and the difficulty
// is recordable; otherwise that part stays empty. The -1 used without rules is never passed on,
// because the score is computed only when rules exist.
void SettingDialog::OnRestartBtnClick() {
    const int32_t eventId = PlayLogRules != nullptr ? PlayLogRules->CalculateEventIDbyAct(_act) : -1;
    std::string score;
    if (PlayLogRules != nullptr && _difficulty && _difficulty->IsRecordable())
        score = Nls::TryFormat("\n이번 게임의 점수는 {0}점으로 기록됩니다.",
                               PlayLogRules->CalculateLogPoint(eventId, _difficulty.get()));
    auto box = MessageBox::Show(Nls::Str("포기하기"), Format("{0}{1}", Nls::Str("모험을 다시 시작하시겠습니까?"), score),
                                MessageBox::Type::YesNo);
    ui::WeakRef<SettingDialog> self(this);
    box->OnClose = [self](UiDialog*, std::shared_ptr<UiDialog::IResult> result) {
        SettingDialog* dialog = self.Get();
        if (dialog == nullptr || !MessageBox::IsPositive(result)) return;
        // The request is parked rather than raised here, so the restart begins only once the
        // dialog has hidden. It must be stored before Close, since OnHide is where it is picked
        // up.
        dialog->_onRequestRestart = [self] {
            if (SettingDialog* d = self.Get()) d->RequestRestart();
        };
        dialog->Close();
    };
}

void SettingDialog::RequestRestart() {
    RaiseIfSet(RequestRestartEvent);
}

void SettingDialog::OnHide() {
    // Taken before it runs: the restart replaces the screen, and a pooled instance shown again
    // must not restart a second time.
    std::function<void()> request = std::move(_onRequestRestart);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly. A dialog
    // hidden without a confirmed give-up finds it empty and raises nothing.
    _onRequestRestart = nullptr;
    if (request) request();
}

void SettingDialog::OnLanguageChanged() {
    SetLabels();
}

void SettingDialog::OnEnable() {
    UiDialogT<SettingDialog>::OnEnable();
    // The channel is kept as a member so that OnDisable and the destructor unregister from the
    // same one that was registered with.
    _languageChannel = UiServices::LanguageChanged();
    if (_languageChannel) _languageChannel->RegisterListener(this);
    // The language or the settings may have changed while the dialog was disabled and not
    // listening, so the labels are rewritten on each enable.
    SetLabels();
}

// Undoes OnEnable in reverse order, with the base class last.
void SettingDialog::OnDisable() {
    if (_languageChannel) _languageChannel->UnregisterListener(this);
    _languageChannel.reset();
    UiDialogT<SettingDialog>::OnDisable();
}

}  // namespace qel
