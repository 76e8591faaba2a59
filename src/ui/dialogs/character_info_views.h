#pragma once

// The parts of the character information: the character's picture, four stats, the held emblems, the
// held skills and the fate goods of the run. Each entry opens the dialog with its details.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "adventure/adventure_context.h"
#include "base/ordered_dictionary.h"
#include "data/emblem.h"
#include "data/goods.h"
#include "data/i_display.h"
#include "data/i_stats.h"
#include "data/user_emblem.h"
#include "data/user_skill.h"
#include "platform/ui/button.h"
#include "platform/ui/component.h"
#include "platform/ui/image.h"
#include "platform/ui/node.h"
#include "platform/ui/object.h"
#include "platform/ui/object_template.h"
#include "platform/ui/template_builder.h"
#include "platform/ui/text.h"
#include "ui/asset_containers.h"
#include "ui/dialogs/emblem_info_dialog.h"
#include "ui/dialogs/skill_info_dialog.h"
#include "ui/dialogs/stats_info_dialog.h"

namespace qel {

class CharacterInfoCard : public platform::ui::Component {
  public:
    // The picture of the display's image key (the terminal adds the name).
    void SetCharacter(const GameCommon::Data::IDisplay& display);
    const std::shared_ptr<SpriteContainer>& Illusts() const { return _charIllustContainer; }

    platform::ui::WeakRef<platform::ui::Image> _illust;
    platform::ui::WeakRef<platform::ui::Text> _name;
    std::shared_ptr<SpriteContainer> _charIllustContainer = std::make_shared<SpriteContainer>();
};

// Attack, defense, critical and dodge chance.
class StatsInfoView : public platform::ui::Component {
  public:
    static StatsInfoView& Build(const platform::ui::TemplateBuilder& parent);
    void SetStats(const GameCommon::Data::IStats& stats);

    platform::ui::WeakRef<StatInfoCard> _attack;
    platform::ui::WeakRef<StatInfoCard> _defense;
    platform::ui::WeakRef<StatInfoCard> _criticalChance;
    platform::ui::WeakRef<StatInfoCard> _dodgeChance;
};

// One held emblem on a button: name and "Lv. {level}/{max}" in the colour of its tier.
class EmblemInfoCard : public platform::ui::Component {
  public:
    static EmblemInfoCard& Build(const platform::ui::TemplateBuilder& parent, std::string name);
    void SetInfo(const GameCommon::Data::IDisplay& display, int32_t level, int32_t tier, int32_t maxLevel);

    platform::ui::WeakRef<platform::ui::Image> _icon;
    platform::ui::WeakRef<platform::ui::Text> _name;
    platform::ui::WeakRef<platform::ui::Text> _level;
    platform::ui::WeakRef<platform::ui::Button> _button;
    std::shared_ptr<SpriteContainer> _emblemIconContainer = std::make_shared<SpriteContainer>();
    std::shared_ptr<IntTypeColorContainer> _tierColorContainer = std::make_shared<IntTypeColorContainer>();
};

class EmblemInfoView : public platform::ui::Component {
  public:
    using Emblems = OrderedDictionary<int32_t, GameCommon::Model::UserEmblem>;

    // A new card per held emblem of the table, in the held-emblem order; each opens its emblem's details.
    void SetEmblems(const Emblems& emblems);
    // Destroys every card.
    void Clear();

    platform::ui::WeakRef<platform::ui::Node> _root;
    platform::ui::ObjectTemplate<EmblemInfoDialog> _infoDialogTemplate = EmblemInfoDialog::Template();
};

class SkillInfoView : public platform::ui::Component {
  public:
    using Skills = OrderedDictionary<int32_t, GameCommon::Model::UserSkill>;
    static constexpr size_t kCards = 8;

    struct Card {
        platform::ui::WeakRef<platform::ui::Button> button;
        platform::ui::WeakRef<platform::ui::Image> icon;
        platform::ui::WeakRef<platform::ui::Text> name;
        platform::ui::WeakRef<platform::ui::Text> count;
        platform::ui::WeakRef<platform::ui::Text> grade;
    };

    static SkillInfoView& Build(const platform::ui::TemplateBuilder& parent);
    // The first held skills of the table (as many as there are cards), ordered by their sort order; the
    // other cards are cleared. The run must outlive the view's next SetSkillsContext or Clear.
    void SetSkillsContext(const Skills& skills, const Vrel::Game::AdventureContext& run);
    void Clear();
    // The skill ids the cards show, in card order.
    const std::vector<int32_t>& Shown() const { return _shown; }

    std::vector<Card> _cards;
    platform::ui::ObjectTemplate<SkillInfoDialog> _skillInfoDialogTemplate = SkillInfoDialog::Template();
    std::shared_ptr<SpriteContainer> _skillIconContainer = std::make_shared<SpriteContainer>();

  private:
    void OnCardClick(size_t index);

    std::vector<int32_t> _shown;
    const Vrel::Game::AdventureContext* _run = nullptr;
};

class FateInfoView : public platform::ui::Component {
  public:
    static constexpr size_t kCards = 6;

    static FateInfoView& Build(const platform::ui::TemplateBuilder& parent);
    // Card i shows the i-th goods' name in double quotation marks in the colour of its grade.
    void SetFateContext(const std::vector<GameCommon::Data::Goods>& fateGoods, const Vrel::Game::AdventureContext& run);
    void Clear();
    // The details of fate goods i; nothing past the last one.
    void OnClick(int32_t index);

    std::vector<GameCommon::Data::Goods> _fateList;
    const Vrel::Game::AdventureContext* _context = nullptr;
    std::vector<platform::ui::WeakRef<platform::ui::Button>> _cards;
    platform::ui::ObjectTemplate<SkillInfoDialog> _skillInfoDialogTemplate = SkillInfoDialog::Template();
    std::shared_ptr<GradeTypeColorContainer> _colorContainer = std::make_shared<GradeTypeColorContainer>();
};

}  // namespace qel
