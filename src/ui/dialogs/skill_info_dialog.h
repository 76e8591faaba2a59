#pragma once

// A goods explained on a reward card, with the grade, counts and effect values it has for the run: what
// the character information opens for a held skill or a fate goods.
//
//   auto handle = SkillInfoDialog::PrepareModal(SkillInfoDialog::Template());
//   handle->WithDialog([&](SkillInfoDialog* d) { if (d) d->Init(goods, run); });
//   handle->Show();

#include "adventure/adventure_context.h"
#include "data/goods.h"
#include "platform/ui/object.h"
#include "platform/ui/object_template.h"
#include "ui/dialogs/reward_card.h"
#include "ui/ui_dialog_t.h"

namespace qel {

class SkillInfoDialog : public UiDialogT<SkillInfoDialog> {
  public:
    static constexpr const char* kTemplateAddress = "SkillInfo";

    static void RegisterTemplate();
    static platform::ui::ObjectTemplate<SkillInfoDialog> Template() {
        return platform::ui::ObjectTemplate<SkillInfoDialog>(kTemplateAddress);
    }
    // Prepares, initialises and shows the dialog from its template; nothing when it is not registered.
    static void Open(const platform::ui::ObjectTemplate<SkillInfoDialog>& dialogTemplate,
                     const GameCommon::Data::Goods& goods, const Vrel::Game::AdventureContext& run);

    void Init(const GameCommon::Data::Goods& goods, const Vrel::Game::AdventureContext& run);

    platform::ui::WeakRef<RewardCard> _rewordCard;
};

}  // namespace qel
