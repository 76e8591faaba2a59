#pragma once

// The monster of a fight, or the boss of the act: its picture, name, description, tip and four stats
// (HP, attack, critical and dodge chance), each opening its stat's explanation.
//
//   MonsterInfoDialog::Open(bossRow, gameContext.DifficultiySpec.get());   // null row: "no information"
//
// or, with stats of one's own:
//   auto handle = MonsterInfoDialog::PrepareModal(MonsterInfoDialog::Template());
//   handle->WithDialog([&](MonsterInfoDialog* d) { if (d) d->Init(*row, stats, row->Tip); });
//   handle->Show();

#include <memory>
#include <string>

#include "data/i_display.h"
#include "data/i_stats.h"
#include "data/monster.h"
#include "data/pellan_support/i_difficulty_spec.h"
#include "platform/ui/image.h"
#include "platform/ui/object.h"
#include "platform/ui/object_template.h"
#include "platform/ui/text.h"
#include "ui/asset_containers.h"
#include "ui/dialogs/stats_info_dialog.h"
#include "ui/ui_dialog_t.h"

namespace qel {

class MonsterInfoDialog : public UiDialogT<MonsterInfoDialog> {
  public:
    static constexpr const char* kTemplateAddress = "MonsterInfo";

    static void RegisterTemplate();
    static platform::ui::ObjectTemplate<MonsterInfoDialog> Template() {
        return platform::ui::ObjectTemplate<MonsterInfoDialog>(kTemplateAddress);
    }
    // The monster's row with its stats at the difficulty (every rate 1 without one) and its tip, modal.
    // Without a monster, or without the dialog's template, the OK box "보스 정보 없음" / "정보 없음".
    static std::shared_ptr<UiDialog::Handle> Open(
        const std::shared_ptr<const GameCommon::Data::Monster>& monster,
        const Vrel::PellanSupport::GameCommon::Data::IDifficultySpec* difficulty);

    void Init(const GameCommon::Data::IDisplay& display, const GameCommon::Data::IStats& stats, const std::string& tip);

    const std::shared_ptr<SpriteContainer>& IllustMonster() const { return _illustMonster; }

    platform::ui::WeakRef<platform::ui::Image> _illuset;
    platform::ui::WeakRef<platform::ui::Text> _name;
    platform::ui::WeakRef<platform::ui::Text> _description;
    platform::ui::WeakRef<platform::ui::Text> _tip;
    platform::ui::WeakRef<StatInfoCard> _hp;
    platform::ui::WeakRef<StatInfoCard> _attack;
    platform::ui::WeakRef<StatInfoCard> _criticalChance;
    platform::ui::WeakRef<StatInfoCard> _dodgeChance;
    std::shared_ptr<SpriteContainer> _illustMonster = std::make_shared<SpriteContainer>();
};

}  // namespace qel
