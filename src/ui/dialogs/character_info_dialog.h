#pragma once

// The character of the run: picture and name, attack, defense, critical and dodge chance, the held
// emblems, the held skills and the fate goods earned in the run; every entry opens its details.
//
//   CharacterInfoDialog::Open(run);   // the main screen's information button, the battle's `i`
//
// The run must outlive the dialog (it is the run being played); the views drop it when the dialog hides.

#include <memory>
#include <vector>

#include "adventure/adventure_context.h"
#include "base/ordered_dictionary.h"
#include "data/goods.h"
#include "data/i_display.h"
#include "data/user_emblem.h"
#include "data/user_skill.h"
#include "platform/ui/object.h"
#include "platform/ui/object_template.h"
#include "ui/dialogs/character_info_views.h"
#include "ui/ui_dialog_t.h"

namespace qel {

class CharacterInfoDialog : public UiDialogT<CharacterInfoDialog> {
  public:
    static constexpr const char* kTemplateAddress = "CharacterInfo";

    static void RegisterTemplate();
    static platform::ui::ObjectTemplate<CharacterInfoDialog> Template() {
        return platform::ui::ObjectTemplate<CharacterInfoDialog>(kTemplateAddress);
    }
    // Prepares the dialog modally with the run's display, the run, its emblems, skills and fate goods,
    // and shows it. An invalid (closed) handle when the template is not registered.
    static std::shared_ptr<UiDialog::Handle> Open(const Vrel::Game::AdventureContext& run);

    void Init(const GameCommon::Data::IDisplay& display, const Vrel::Game::AdventureContext& run,
              const OrderedDictionary<int32_t, GameCommon::Model::UserEmblem>& emblems,
              const OrderedDictionary<int32_t, GameCommon::Model::UserSkill>& skills,
              const std::vector<GameCommon::Data::Goods>& fateGoods);
    void OnHide() override;

    platform::ui::WeakRef<CharacterInfoCard> _characterCard;
    platform::ui::WeakRef<StatsInfoView> _statsView;
    platform::ui::WeakRef<EmblemInfoView> _emblemView;
    platform::ui::WeakRef<FateInfoView> _fateView;
    platform::ui::WeakRef<SkillInfoView> _skillView;

  private:
    void CleanUp();
};

// Registers the templates of every information dialog (character, stat, emblem, skill, monster).
void RegisterInfoDialogTemplates();

}  // namespace qel
