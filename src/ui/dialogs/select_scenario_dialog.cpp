/*
 * Builds the scenario selection dialog, shows one scenario and one difficulty at a time, and hands
 * the confirmed pair to OnSelect. RegisterTemplate creates the widgets and binds the buttons; Init
 * then supplies the account keeper and restores the stored choice. Init, paging and a finished
 * purchase redraw through SetScenarioUIs, difficulty steps through SetDifficultyUIs, with
 * _scenario and _difficulty as the shared state. Both gate the Select button, but separately:
 * ownership decides whether it is shown, the difficulty lock whether it can be pressed. The
 * synopsis starts typing from a redraw or from OnEnable, whichever finds the dialog active.
 */
#include "ui/dialogs/select_scenario_dialog.h"

#include <algorithm>
#include <string>

#include "app/g.h"
#include "app/services/preferences.h"
#include "app/services/typewriter_sfx.h"
#include "core/clock.h"
#include "core/eid_helper.h"
#include "core/nls.h"
#include "data/eid_maker.h"
#include "data/pellan_support/shop_product.h"
#include "data/scenario_extenions.h"
#include "ui/dialogs/dialog_layout.h"
#include "ui/localization.h"
#include "ui/ui_extensions.h"

namespace qel {

namespace ui = platform::ui;
using GameCommon::Data::EidMaker;
using GameCommon::Data::ScenarioExtenions;
using PDifficulty = Vrel::PellanSupport::GameCommon::Data::Difficulty;
using Vrel::PellanSupport::GameCommon::Data::ShopProduct;

namespace {

// Scans the whole table, so row order does not matter. Null rows are skipped, and the result is
// null when nothing remains.
std::shared_ptr<GameCommon::Data::Scenario> LowestIdScenario() {
    std::shared_ptr<GameCommon::Data::Scenario> lowest;
    for (const auto& row : GameCommon::Data::Scenario::Table()->Values())
        if (row && (!lowest || row->Id < lowest->Id)) lowest = row;
    return lowest;
}

// Falls back to the lowest id when the wanted row is gone, for example a stored choice whose
// scenario is no longer in the table. Null is returned only when the table has no usable row, so
// callers still have to check.
std::shared_ptr<GameCommon::Data::Scenario> ScenarioOrLowest(int32_t id) {
    if (auto row = GameCommon::Data::Scenario::Table()->TryGet(id)) return row;
    return LowestIdScenario();
}

}  // namespace

void SelectScenarioDialog::RegisterTemplate() {
    ui::NodeTemplates::Register(kTemplateAddress, [](ui::Node& root) {
        ui::TemplateBuilder box(root);
        auto& dialog = box.Add<SelectScenarioDialog>();
        // The panel starts hidden, so Init can fill it before it is shown; typing requested until
        // then is picked up by OnEnable.
        box.AsPanel().Hidden();
        box.AddTitle("Caption", "시나리오 선택").GetNode().AddComponent<Localization>();
        dialog.BuildTopBar(box);

        ui::TemplateBuilder head = box.AddRow("Head", 2);
        dialog._illust = &head.AddImage("Illust");
        dialog._title = &head.AddText("Title");
        ui::TemplateBuilder notification = head.AddGroup("Notification");
        notification.AddText("New", "<color=#FFCC33FF>NEW</color>");
        dialog._notification = &notification.GetNode();

        ui::TemplateBuilder desc = box.AddGroup("Desc");
        desc.Add<ui::Text>();
        dialog._animatedDesc = &desc.Add<ui::Typewriter>();
        TypewriterSFX::AttachTo(*dialog._animatedDesc);
        // The listener holds a weak reference, so a finish reported after the dialog is gone does
        // nothing.
        dialog._animatedDesc->AddFinishedListener([ref = ui::WeakRef<SelectScenarioDialog>(&dialog)] {
            if (auto* self = ref.Get()) self->OnPlayFinish();
        });

        ui::TemplateBuilder difficulty = box.AddGroup("Difficulty");
        dialog._difficultyName = &difficulty.AddText("Name");
        dialog._difficultyDesc = &difficulty.AddText("Desc");

        ui::TemplateBuilder steps = box.AddRow("Steps", 2);
        // The key strings pair the plain and shifted characters of one key on a US layout, so both
        // - and _ make it easier without regard to Shift.
        dialog._easier = &dialogs_detail::LocalisedButton(steps, "Easier", "쉽게", U"-_");
        dialog._harder = &dialogs_detail::LocalisedButton(steps, "Harder", "어렵게", U"+=");
        dialog._prevScenario = &dialogs_detail::LocalisedButton(steps, "Prev", "이전", U"<,");
        dialog._nextScenario = &dialogs_detail::LocalisedButton(steps, "Next", "다음", U">.");

        ui::TemplateBuilder actions = box.AddRow("Actions", 2);
        dialog._selectButton =
            &dialogs_detail::LocalisedButton(actions, "Select", "선택", {ui::Button::kEnterKey});
        ui::Button& buy = dialogs_detail::LocalisedButton(actions, "Buy", "구매", U"b");
        dialog._buyButton = &buy;
        dialog._price = &actions.AddText("Price");
        dialog.BuildCurtain(box);

        ui::BindClick(*dialog._easier, dialog, &SelectScenarioDialog::MakeEasier);
        ui::BindClick(*dialog._harder, dialog, &SelectScenarioDialog::MakeHarder);
        ui::BindClick(*dialog._prevScenario, dialog, &SelectScenarioDialog::PrevScenario);
        ui::BindClick(*dialog._nextScenario, dialog, &SelectScenarioDialog::NextScenario);
        ui::BindClick(*dialog._selectButton, dialog, &SelectScenarioDialog::SelectOk);
        ui::BindClick(buy, dialog, &SelectScenarioDialog::BuyScenario);
    });
}

// Zero has to be tested before the clamp, which would otherwise turn a missing value into 1. Other
// values are limited to the range: 12 becomes 8, -3 becomes 1 and 5 stays 5.
int32_t SelectScenarioDialog::StoredDifficulty(int32_t stored) {
    if (stored == 0) return static_cast<int32_t>(Kind::Hard);
    return std::clamp(stored, kEasiest, kHardest);
}

void SelectScenarioDialog::Init(const Vrel::IUserContextKeeper& keeper) {
    _ucKeeper = &keeper;
    Preferences* preferences = G::Preferences();
    // The settings hold the scenario's serial, not its table id; EidMaker::Scenario builds the id
    // below. Without preferences the dialog starts from serial 1 and a missing difficulty.
    const int32_t prevScenario = preferences != nullptr ? preferences->PlayConfig().PrevScenario : 1;
    const int32_t prevDifficulty = preferences != nullptr ? preferences->PlayConfig().PrevDifficulty : 0;
    _scenario = ScenarioOrLowest(EidMaker::Scenario(prevScenario));
    _difficulty = StoredDifficulty(prevDifficulty);
    UpdateFateLevelText();
    UpdateGemText();
    // The keeper, _scenario and _difficulty must be set by now, because the two redraws read the
    // account for ownership and for the hardest clear.
    SetScenarioUIs(_scenario.get());
    SetDifficultyUIs(_difficulty);
    ShowCurtain(false);
}

// Without an account, or without its scenario list, nothing counts as owned, so the dialog offers
// Buy instead of Select.
bool SelectScenarioDialog::Owns(int32_t scenarioId) const {
    auto uc = Account();
    return uc && uc->Scenarios() && uc->Scenarios()->ContainsKey(scenarioId);
}

// Looks the row up again by id rather than trusting the pointer, so a redraw after a purchase
// shows the current table data. A null argument shows the lowest scenario.
void SelectScenarioDialog::SetScenarioUIs(const Scenario* current) {
    // The previous synopsis must stop typing before its text is replaced further down.
    if (auto* typewriter = _animatedDesc.Get()) typewriter->Stop();
    auto row = current != nullptr ? ScenarioOrLowest(current->Id) : LowestIdScenario();
    if (!row) {
        // No scenario at all: nothing to choose or buy.
        if (auto* text = _title.Get()) text->SetText("?");
        if (auto* button = _selectButton.Get()) button->GetNode().SetActive(false);
        if (auto* button = _buyButton.Get()) button->GetNode().SetActive(false);
        if (auto* text = _price.Get()) text->GetNode().SetActive(false);
        if (auto* button = _prevScenario.Get()) button->SetInteractable(false);
        if (auto* button = _nextScenario.Get()) button->SetInteractable(false);
        return;
    }
    // The argument may point into the object _scenario held until now, so it is not read after
    // this assignment; row keeps the new one alive.
    _scenario = row;
    if (auto* image = _illust.Get()) image->SetSprite(dialogs_detail::SpriteOr(_illustContainer, std::to_string(row->Id)));
    if (auto* text = _title.Get()) text->SetText(row->Name);
    // The text is set hidden first and revealed by ShowText, so the full synopsis does not flash
    // up before typing begins.
    if (auto* typewriter = _animatedDesc.Get()) typewriter->SetTextHidden(row->Synopsis);
    if (auto* button = _prevScenario.Get()) button->SetInteractable(!ScenarioExtenions::IsFirst(*row));
    if (auto* button = _nextScenario.Get()) button->SetInteractable(!ScenarioExtenions::IsLast(*row));
    UpdatePromotionUi(row->SortOrder);
    ShowText();

    // Select and Buy exclude each other: exactly one is active, and the price goes with Buy.
    const bool owned = Owns(row->Id);
    if (auto* button = _selectButton.Get()) button->GetNode().SetActive(owned);
    if (auto* button = _buyButton.Get()) button->GetNode().SetActive(!owned);
    if (auto* text = _price.Get()) text->GetNode().SetActive(!owned);
    if (!owned) {
        // The price comes from the shop product derived from the scenario id. A scenario without a
        // product still shows the Buy button, with a text saying it cannot be bought.
        auto product = ShopProduct::Table()->TryGet(EidMaker::ScenarioProduct(row->Id));
        if (auto* text = _price.Get())
            text->SetText(product ? Format("{0}", product->Price) : Nls::Str("구매 불가"));
    }
}

// Redraws the texts and the step buttons for the given level and locks Select when that level is
// not open yet. The level can still be viewed while locked, so the player can read what it needs.
void SelectScenarioDialog::SetDifficultyUIs(int32_t difficulty) {
    auto uc = Account();
    const int32_t hardestCleared = uc && uc->Statistics() ? uc->Statistics()->HardestCleared() : 0;
    // Levels 1 and 2 are always open. Level 5 needs a hardest clear of at least 4: with 3 the test
    // 3 < 4 locks it, with 4 it opens. Without statistics the hardest clear is 0, which locks
    // everything from 3 up.
    const bool locked = difficulty > 2 && hardestCleared < difficulty - 1;
    if (auto* button = _selectButton.Get()) {
        button->SetInteractable(!locked);
        // Passing a null material takes the grey off again when the player steps back to an open
        // level.
        TransformExtensions::ChangeMaterialHierarchy(button->GetNode(), locked ? _imageGrayScaleMaterial : nullptr);
    }
    auto row = PDifficulty::Table()->TryGet(EidMaker::Difficulty(static_cast<Kind>(difficulty)));
    std::string name = "?";
    std::string desc = "?";
    if (row) {
        name = Format("{0} : {1}", Nls::Str("난이도"), row->Name);
        // The row's first text describes an open level, the second a locked one; a row with too
        // few texts shows a question mark.
        const size_t index = locked ? 1 : 0;
        desc = index < row->Text.size() ? row->Text[index] : "?";
    }
    if (auto* text = _difficultyName.Get()) text->SetText(name);
    if (auto* text = _difficultyDesc.Get()) text->SetText(desc);
    if (auto* button = _easier.Get()) button->SetInteractable(difficulty >= kEasiest + 1);
    if (auto* button = _harder.Get()) button->SetInteractable(difficulty <= kHardest - 1);
}

// Records the viewed sort order as a high-water mark, then lights the NEW badge if a scenario
// beyond the mark is still in its promotion period. With a mark of 2, viewing sort order 3 stores
// 3, and only a promoted scenario at 4 or higher keeps the badge on.
void SelectScenarioDialog::UpdatePromotionUi(int32_t sortOrder) {
    Preferences* preferences = G::Preferences();
    if (preferences == nullptr) return;
    AuxConfig& aux = preferences->AuxConfig();
    // The mark only rises, so paging back to earlier scenarios neither lowers it nor causes a
    // save. It is raised before the badge is worked out, so the scenario on screen does not count
    // as new.
    if (aux.LastScenarioVisited < sortOrder) {
        aux.LastScenarioVisited = sortOrder;
        aux.Save();
    }
    const DateTime now = Clock::DateLineNow();
    bool promoted = false;
    for (const auto& row : Scenario::Table()->Values())
        if (row && now < row->PromotionEnd && aux.LastScenarioVisited < row->SortOrder) promoted = true;
    if (auto* node = _notification.Get()) node->SetActive(promoted);
}

// Starts the typing that ShowText skipped while the dialog was inactive, as when Init runs before
// the dialog is shown.
void SelectScenarioDialog::OnEnable() {
    ShowText();
}

void SelectScenarioDialog::ShowText() {
    if (!IsActiveAndEnabled()) return;
    ui::Typewriter* typewriter = _animatedDesc.Get();
    if (typewriter == nullptr) return;
    // Cleared before Start, so a finish reported from within Start would not be overwritten.
    _playFinished = false;
    typewriter->Start(2);
}

void SelectScenarioDialog::OnPlayFinish() {
    _playFinished = true;
}

// Returns true only when the tap sped up running text; otherwise it returns false and changes
// nothing.
bool SelectScenarioDialog::OnTap() {
    ui::Typewriter* typewriter = _animatedDesc.Get();
    if (_playFinished || typewriter == nullptr || !typewriter->IsTyping()) return false;
    typewriter->SetSpeed(50);
    return true;
}

void SelectScenarioDialog::MakeEasier() {
    // The button is disabled at the end of the range too, but this guard keeps _difficulty within
    // 1 to 8 for direct callers.
    if (_difficulty <= kEasiest) return;
    SetDifficultyUIs(--_difficulty);
}

void SelectScenarioDialog::MakeHarder() {
    if (_difficulty >= kHardest) return;
    SetDifficultyUIs(++_difficulty);
}

void SelectScenarioDialog::PrevScenario() {
    if (!_scenario) return;
    if (auto prev = ScenarioExtenions::Prev(*_scenario)) {
        _scenario = prev;
        SetScenarioUIs(_scenario.get());
    }
}

void SelectScenarioDialog::NextScenario() {
    if (!_scenario) return;
    if (auto next = ScenarioExtenions::Next(*_scenario)) {
        _scenario = next;
        SetScenarioUIs(_scenario.get());
    }
}

// Stores the choice, then reports it. The settings are written before OnSelect runs, so the opener
// already finds the new values there.
void SelectScenarioDialog::SelectOk() {
    if (!_scenario) return;
    if (Preferences* preferences = G::Preferences()) {
        PlayConfig& play = preferences->PlayConfig();
        // Turns the table id back into the serial that Init expects.
        const int32_t serial = Ostrel::GameCommon::Data::EidHelper::GetData(_scenario->Id);
        bool changed = false;
        if (serial != play.PrevScenario) {
            play.PrevScenario = serial;
            changed = true;
        }
        if (_difficulty != play.PrevDifficulty) {
            play.PrevDifficulty = _difficulty;
            changed = true;
        }
        // One save covers both values, and confirming the same choice again writes nothing.
        if (changed) play.Save();
    }
    const Result result(_scenario->Id, static_cast<Kind>(_difficulty));
    if (OnSelect) OnSelect(result);
    // Clearing the scenario makes a second press return at the top, so OnSelect is not called
    // twice for one choice while the dialog stays open. Paging and buying also do nothing until a
    // scenario is set again.
    _scenario.reset();
}

// The completion holds a weak reference because the purchase may end after the dialog is gone. If
// it is still there, the redraw checks ownership again and swaps Buy for Select.
void SelectScenarioDialog::BuyScenario() {
    if (!_scenario) return;
    BuyShopProduct(
        EidMaker::ScenarioProduct(_scenario->Id), 0,
        [self = ui::WeakRef<SelectScenarioDialog>(this)] {
            if (auto* dialog = self.Get()) dialog->RefreshState();
        },
        EventType::BuyScenario);
}

void SelectScenarioDialog::RefreshState() {
    SetScenarioUIs(_scenario.get());
}

}  // namespace qel
