#pragma once

// The lines of the reward preview, one per change taking a goods makes to the run: a stat (current ->
// new), an emblem gained or raised (level cards before and after), an emblem removed, a skill recovery,
// a skill learnt, replaced or raised (skill cards before and after).

#include <cstdint>
#include <memory>
#include <string>

#include "adventure/adventure_context.h"
#include "data/goods.h"
#include "data/i_stats.h"
#include "data/skill.h"
#include "platform/ui/component.h"
#include "platform/ui/image.h"
#include "platform/ui/object.h"
#include "platform/ui/template_builder.h"
#include "platform/ui/text.h"
#include "ui/asset_containers.h"
#include "ui/dialogs/emblem_info_dialog.h"

namespace qel {

// A headline and a description (also the recovery line).
class RewardConfirmStat : public platform::ui::Component {
  public:
    static RewardConfirmStat& Build(const platform::ui::TemplateBuilder& parent, std::string name);
    void Init(const GameCommon::Data::Goods& goods, const GameCommon::Data::IStats& stats);
    // A skill recovery: every skill (id 0) or one.
    void InitRecovery(const GameCommon::Data::Goods& goods);
    // "{name} : {current} -> {new}" of a value goods; the display name for any other.
    static std::string HeadLine(const GameCommon::Data::Goods& goods, const GameCommon::Data::IStats& stats);

    platform::ui::WeakRef<platform::ui::Text> _headLine;
    platform::ui::WeakRef<platform::ui::Text> _desc;
};

class RewardConfirmEmblem : public platform::ui::Component {
  public:
    static RewardConfirmEmblem& Build(const platform::ui::TemplateBuilder& parent, std::string name);
    // level is the held level (0 when not held); room whether a new emblem kind may still be taken.
    void Init(const GameCommon::Data::Goods& goods, int32_t level, bool room);

    platform::ui::WeakRef<EmblemLevelInfoCard> _cardOld;
    platform::ui::WeakRef<EmblemLevelInfoCard> _cardNew;
    platform::ui::WeakRef<platform::ui::Text> _headLine;
    platform::ui::WeakRef<platform::ui::Text> _desc;
    platform::ui::WeakRef<platform::ui::Text> _arrow;

  private:
    void ShowCards(bool oldCard, bool newCard);
};

class RewardConfirmEraseEmblem : public platform::ui::Component {
  public:
    static RewardConfirmEraseEmblem& Build(const platform::ui::TemplateBuilder& parent, std::string name);
    void Init(int32_t emblemId, int32_t currentLevel);

    platform::ui::WeakRef<platform::ui::Text> _headLine;
    platform::ui::WeakRef<platform::ui::Text> _desc;
};

class RewardConfirmSkillCard : public platform::ui::Component {
  public:
    static RewardConfirmSkillCard& Build(const platform::ui::TemplateBuilder& parent, std::string name);
    // The held skill of row; the card hides when the run does not hold it.
    void InitOld(const GameCommon::Data::Skill& row, const Vrel::Game::AdventureContext& run);
    void InitNew(const GameCommon::Data::Goods& goods, const Vrel::Game::AdventureContext& run);

    platform::ui::WeakRef<platform::ui::Text> _name;
    platform::ui::WeakRef<platform::ui::Text> _count;
    platform::ui::WeakRef<platform::ui::Text> _desc;
    platform::ui::WeakRef<platform::ui::Image> _icon;
    platform::ui::WeakRef<platform::ui::Image> _gradeGem;
    platform::ui::WeakRef<platform::ui::Image> _iconFrame;
    std::shared_ptr<IconContainerMap> _iconContainerMap = std::make_shared<IconContainerMap>();
    std::shared_ptr<GradeTypeSpriteContainer> _gemContainerMap = std::make_shared<GradeTypeSpriteContainer>();
    std::shared_ptr<GradeTypeColorContainer> _gradeColorContainerMap = std::make_shared<GradeTypeColorContainer>();

  private:
    void Show(GameCommon::Data::GradeType grade, const std::string& icon, const std::string& count,
              const std::string& desc);
};

class RewardConfirmSkill : public platform::ui::Component {
  public:
    static RewardConfirmSkill& Build(const platform::ui::TemplateBuilder& parent, std::string name);
    void Init(const GameCommon::Data::Goods& goods, const Vrel::Game::AdventureContext& run);

    platform::ui::WeakRef<platform::ui::Text> _lootState;
    platform::ui::WeakRef<platform::ui::Text> _headLine;
    platform::ui::WeakRef<platform::ui::Text> _arrow;
    platform::ui::WeakRef<platform::ui::Text> _skillEmpty;
    platform::ui::WeakRef<RewardConfirmSkillCard> _skillOld;
    platform::ui::WeakRef<RewardConfirmSkillCard> _skillNew;
};

}  // namespace qel
