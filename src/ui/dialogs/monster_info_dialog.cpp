/*
 * Lays out the monster dialog as a registered template and opens modal instances of it filled from
 * a monster row. RegisterTemplate has to run before Open can show the dialog, because Open answers
 * with a message box while the template address is unregistered. Open derives the stats for the
 * difficulty, then passes the row, those stats and the row's tip to Init, which writes them
 * through the weak refs that the template bound.
 */
#include "ui/dialogs/monster_info_dialog.h"

#include "battle/monster_extensions.h"
#include "core/nls.h"
#include "data/value.h"
#include "platform/ui/template_builder.h"
#include "ui/dialogs/info_dialog_layout.h"
#include "ui/localization.h"
#include "ui/message_box.h"

namespace qel {

namespace ui = platform::ui;
using GameCommon::Data::Value;

void MonsterInfoDialog::RegisterTemplate() {
    // The weak refs assigned in this lambda are the ones Init writes through, so a widget added
    // here needs its own binding before Init can fill it.
    ui::NodeTemplates::Register(kTemplateAddress, [](ui::Node& root) {
        ui::TemplateBuilder box(root);
        auto& dialog = box.Add<MonsterInfoDialog>();
        box.AsPanel().Hidden();
        dialog._name = &box.AddTitle("Name");
        ui::TemplateBuilder head = box.AddRow("Head", 2);
        dialog._illuset = &head.AddImage("Illust");
        dialog._description = &head.AddText("Description");
        ui::TemplateBuilder stats = box.AddRow("Stats", 2);
        dialog._hp = &StatInfoCard::Build(stats, "Hp", Value::TableId::Hp);
        dialog._attack = &StatInfoCard::Build(stats, "Attack", Value::TableId::Attack);
        dialog._criticalChance = &StatInfoCard::Build(stats, "CriticalChance", Value::TableId::CriticalChance);
        dialog._dodgeChance = &StatInfoCard::Build(stats, "DodgeChance", Value::TableId::DodgeChance);
        dialog._tip = &box.AddText("Tip");
        dialogs_detail::AddCloseButton(box, dialog);
    });
}

std::shared_ptr<UiDialog::Handle> MonsterInfoDialog::Open(
    const std::shared_ptr<const GameCommon::Data::Monster>& monster,
    const Vrel::PellanSupport::GameCommon::Data::IDifficultySpec* difficulty) {
    const auto dialogTemplate = Template();
    if (!monster || !dialogTemplate.IsRegistered())
        return MessageBox::Show(Nls::Str("보스 정보 없음"), Nls::Str("정보 없음"), MessageBox::Type::Ok);
    auto handle = PrepareModal(dialogTemplate);
    const TrainedStats stats = MonsterExtensions::GetStatsWithDifficulty(*monster, difficulty);
    // Filling comes before Show, so the dialog appears with its content already set.
    handle->WithDialog([&](MonsterInfoDialog* dialog) {
        if (dialog != nullptr) dialog->Init(*monster, stats, monster->Tip);
    });
    handle->Show();
    return handle;
}

// Each widget is resolved through its weak ref and skipped when it is gone, so a layout without
// one of them still gets the rest filled.
void MonsterInfoDialog::Init(const GameCommon::Data::IDisplay& display, const GameCommon::Data::IStats& stats,
                             const std::string& tip) {
    if (ui::Image* illust = _illuset.Get())
        illust->SetSprite(dialogs_detail::SpriteOr(*_illustMonster, display.GetImage()));
    if (ui::Text* name = _name.Get()) name->SetText(display.GetName());
    if (ui::Text* description = _description.Get()) description->SetText(display.GetDescription());
    if (ui::Text* text = _tip.Get()) text->SetText(tip);
    // The pairs hold pointers to the weak refs, so a card is resolved when the loop reaches it.
    const std::pair<ui::WeakRef<StatInfoCard>*, const char*> cards[] = {
        {&_hp, "Hp"}, {&_attack, "Attack"}, {&_criticalChance, "CriticalChance"}, {&_dodgeChance, "DodgeChance"}};
    for (const auto& [card, statName] : cards)
        if (StatInfoCard* c = card->Get()) c->Show(statName, stats);
}

}  // namespace qel
