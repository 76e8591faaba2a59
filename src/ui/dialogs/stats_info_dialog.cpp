/*
 * Draws a stat from two lookups: the value table gives its texts by id, and the icon and colour
 * containers give its looks by stat name. A StatInfoCard keeps both keys, and a click on its
 * button passes them to a newly prepared StatsInfoDialog. Card and dialog each use their own
 * containers, so an entry added to the card's does not by itself reach the dialog.
 */
#include "ui/dialogs/stats_info_dialog.h"

#include "adventure/number_extensions.h"
#include "base/format.h"
#include "data/value.h"
#include "ui/dialogs/info_dialog_layout.h"
#include "ui/localization.h"

namespace qel {

namespace ui = platform::ui;
using GameCommon::Data::Value;
using Vrel::Game::FloatExtensions;

platform::ui::Color ColorOr(const IColorContainer& colors, const std::string& key) {
    if (auto preset = colors.Item(key)) return preset->Value();
    return platform::ui::Color::White();
}

void StatsInfoDialog::RegisterTemplate() {
    ui::NodeTemplates::Register(kTemplateAddress, [](ui::Node& root) {
        ui::TemplateBuilder box(root);
        auto& dialog = box.Add<StatsInfoDialog>();
        box.AsPanel().Hidden();
        box.AddTitle("Caption", "능력치 정보").GetNode().AddComponent<Localization>();
        ui::TemplateBuilder head = box.AddRow("Head", 2);
        dialog._icon = &head.AddImage("Icon");
        dialog._name = &head.AddText("Name");
        dialog._desc = &box.AddText("Desc");
        dialogs_detail::AddCloseButton(box, dialog);
    });
}

// An id without a row blanks both texts, while icon and colour still follow statName, because the
// two keys are looked up apart.
void StatsInfoDialog::Init(int32_t valueId, const std::string& statName) {
    if (ui::Image* icon = _icon.Get()) {
        icon->SetSprite(dialogs_detail::SpriteOr(*_statIconContainer, statName));
        icon->SetColor(ColorOr(*_statColorContainer, statName));
    }
    const auto row = Value::Table()->TryGet(valueId);
    // The texts are format texts without arguments: doubled braces become single.
    if (ui::Text* name = _name.Get()) name->SetText(row ? TryFormat(row->Name) : std::string());
    if (ui::Text* desc = _desc.Get()) desc->SetText(row ? TryFormat(row->Desc) : std::string());
}

StatInfoCard& StatInfoCard::Build(const ui::TemplateBuilder& parent, std::string name, int32_t valueId) {
    ui::Button& button = parent.AddButton(std::move(name), "");
    ui::TemplateBuilder inside(button.GetNode());
    auto& card = inside.Add<StatInfoCard>();
    card._button = &button;
    card._label = ui::ButtonLabel(button);
    card._icon = &inside.AddImage("Icon");
    card._amount = &inside.AddText("Amount");
    card._valueId = valueId;
    // The listener holds the card weakly, so a click after the card is gone does nothing. It reads
    // _valueId at the click, not at the build.
    ui::WeakRef<StatInfoCard> self(&card);
    button.AddPersistentClickListener([self] {
        if (StatInfoCard* c = self.Get()) c->OnClick(c->_valueId);
    });
    return card;
}

void StatInfoCard::SetStatName(const std::string& statName) {
    // Kept for OnClick, which passes it to the dialog as the key for icon and colour.
    _statname = statName;
    const ui::Color color = ColorOr(*_statColorContainer, statName);
    if (ui::Image* icon = _icon.Get()) {
        // Only a real icon shows: the label already names the stat.
        icon->SetSprite(_statIconContainer->Item(statName).value_or(std::string()));
        icon->SetColor(color);
    }
    if (ui::Text* amount = _amount.Get()) amount->SetColor(color);
    if (ui::Text* label = _label.Get()) {
        const auto row = Value::Table()->TryGet(_valueId);
        label->SetText(row ? TryFormat(row->Name) : statName);
    }
}

void StatInfoCard::SetAmount(const std::string& amount) {
    if (ui::Text* text = _amount.Get()) text->SetText(amount);
}

void StatInfoCard::Show(const std::string& statName, const GameCommon::Data::IStats& stats) {
    SetStatName(statName);
    SetAmount(AmountText(statName, stats));
}

// Names match exactly, case included: "Hp" gives the hp amount, while "HP" gives an empty text,
// with which Show blanks the amount. The two chances go through ToPercent before the percent sign
// is added.
std::string StatInfoCard::AmountText(const std::string& statName, const GameCommon::Data::IStats& stats) {
    if (statName == "Attack") return Format("{0:N0}", stats.GetAttack());
    if (statName == "Defense") return Format("{0:N0}", stats.GetDefense());
    if (statName == "Hp") return Format("{0:N0}", stats.GetHp());
    if (statName == "CriticalChance") return Format("{0:N0}%", FloatExtensions::ToPercent(stats.GetCriticalChance()));
    if (statName == "DodgeChance") return Format("{0:N0}%", FloatExtensions::ToPercent(stats.GetDodgeChance()));
    return {};
}

// Takes the id from the caller but the stat name from the card, so an id other than the card's own
// would pair one stat's texts with another's icon. Without a registered template the click has no
// effect.
void StatInfoCard::OnClick(int32_t valueId) {
    if (!_infoTemplate.IsRegistered()) return;
    auto handle = StatsInfoDialog::PrepareModal(_infoTemplate);
    const std::string statName = _statname;
    handle->WithDialog([valueId, &statName](StatsInfoDialog* dialog) {
        if (dialog != nullptr) dialog->Init(valueId, statName);
    });
    handle->Show();
}

}  // namespace qel
