/*
 * Builds the dialog's nodes in code and fills them for one goods. The registered builder binds the
 * reward card, Open prepares a dialog from the template, and Init, called through the handle,
 * passes the goods and the run to the bound card.
 */
#include "ui/dialogs/skill_info_dialog.h"

#include "platform/ui/template_builder.h"
#include "ui/dialogs/info_dialog_layout.h"
#include "ui/localization.h"

namespace qel {

namespace ui = platform::ui;

void SkillInfoDialog::RegisterTemplate() {
    ui::NodeTemplates::Register(kTemplateAddress, [](ui::Node& root) {
        ui::TemplateBuilder box(root);
        auto& dialog = box.Add<SkillInfoDialog>();
        box.AsPanel().Hidden();
        box.AddTitle("Caption", "상세 정보").GetNode().AddComponent<Localization>();
        dialog._rewordCard = &RewardCard::Build(box.AddColumn("Card"));
        dialogs_detail::AddCloseButton(box, dialog);
    });
}

void SkillInfoDialog::Open(const ui::ObjectTemplate<SkillInfoDialog>& dialogTemplate,
                           const GameCommon::Data::Goods& goods, const Vrel::Game::AdventureContext& run) {
    if (!dialogTemplate.IsRegistered()) return;
    auto handle = PrepareModal(dialogTemplate);
    handle->WithDialog([&](SkillInfoDialog* dialog) {
        if (dialog != nullptr) dialog->Init(goods, run);
    });
    handle->Show();
}

// The card is held weakly: when no live card is bound, Init does nothing.
void SkillInfoDialog::Init(const GameCommon::Data::Goods& goods, const Vrel::Game::AdventureContext& run) {
    if (RewardCard* card = _rewordCard.Get()) card->SetGoodsContext(goods, &run);
}

}  // namespace qel
