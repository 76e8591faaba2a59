/*
 * Shows one status effect in a dialog: a card with icon, stack count and a helpful or harmful
 * label, above a name and a description. RegisterTemplate has to run before the dialog can be
 * created from its address; Init then looks the effect up in the table and fills the card and the
 * texts.
 */
#include "battle/view/status_effect_info_dialog.h"

#include "base/format.h"
#include "battle/status_effect_extensions.h"
#include "ui/dialogs/info_dialog_layout.h"
#include "ui/localization.h"

namespace qel {

namespace ui = platform::ui;
using GameCommon::Data::StatusEffect;

// Both labels are created and the closing SetIsHarmful(false) leaves just the helpful one active,
// so a card never starts with two labels.
StatusEffectCard& StatusEffectCard::Build(const ui::TemplateBuilder& parent, std::string name) {
    ui::TemplateBuilder row = parent.AddRow(std::move(name), 2);
    auto& card = row.Add<StatusEffectCard>();
    card._icon = &row.AddImage("Icon");
    card._stack = &row.AddText("Stack");
    ui::Text& buff = row.AddText("BuffBg", "이로움");
    buff.GetNode().AddComponent<Localization>();
    card._BuffBg = &buff;
    ui::Text& debuff = row.AddText("DeBuffBg", "해로움");
    debuff.GetNode().AddComponent<Localization>();
    card._DeBuffBg = &debuff;
    card.SetIsHarmful(false);
    return card;
}

void StatusEffectCard::SetIcon(const std::string& sprite) {
    if (ui::Image* icon = _icon.Get()) icon->SetSprite(sprite);
}

void StatusEffectCard::SetIsHarmful(bool harmful) {
    if (ui::Text* buff = _BuffBg.Get()) buff->GetNode().SetActive(!harmful);
    if (ui::Text* debuff = _DeBuffBg.Get()) debuff->GetNode().SetActive(harmful);
}

void StatusEffectCard::SetInfo(int32_t tableId, int32_t stack) {
    _tableId = tableId;
    _stackCount = stack;
    if (ui::Text* text = _stack.Get()) text->SetText(Format("{0}", stack));
}

void StatusEffectInfoDialog::RegisterTemplate() {
    ui::NodeTemplates::Register(kTemplateAddress, [](ui::Node& root) {
        ui::TemplateBuilder box(root);
        auto& dialog = box.Add<StatusEffectInfoDialog>();
        box.AsPanel().Hidden();
        dialog._name = &box.AddTitle("Name");
        dialog._card = &StatusEffectCard::Build(box, "Card");
        dialog._desc = &box.AddText("Desc");
        dialogs_detail::AddCloseButton(box, dialog);
    });
}

// The card is filled even for an id the table lacks: it keeps the given icon and stack and counts
// as not harmful.
void StatusEffectInfoDialog::Init(const std::string& icon, int32_t tableId, int32_t stack) {
    const auto row = StatusEffect::Table()->TryGet(tableId);
    if (StatusEffectCard* card = _card.Get()) {
        card->SetIcon(icon);
        card->SetInfo(tableId, stack);
        card->SetIsHarmful(row && row->Harmful);
    }
    if (!row) {
        // Clearing both texts keeps those of an earlier Init from staying on screen.
        if (ui::Text* name = _name.Get()) name->SetText({});
        if (ui::Text* desc = _desc.Get()) desc->SetText({});
        return;
    }
    // The row is passed twice, once for its display texts and once for computing the effect value.
    SetText(*row, *row, stack);
}

// A name "Burn" with 3 stacks reads "Burn (3)". The description is a format pattern filled with
// the value ToEffectValue derives from the effect and its stacks.
void StatusEffectInfoDialog::SetText(const GameCommon::Data::IDisplay& display, const StatusEffect& effect,
                                     int32_t stack) {
    if (ui::Text* name = _name.Get()) name->SetText(Format("{0} ({1})", display.GetName(), stack));
    if (ui::Text* desc = _desc.Get())
        desc->SetText(TryFormat(display.GetDescription(), StatusEffectExtensions::ToEffectValue(effect, stack)));
}

}  // namespace qel
