#pragma once

// One goods shown as a card before it is taken: icon, name, the grade it will have for this run (its
// stars in the terminal), the kind, the use counts of a skill, the description (a skill's effect text
// with the run's values), and one particle effect per grade step.
//
//   RewardCard& card = RewardCard::Build(column, U"1");   // the name is the card's pick button
//   card.SetGoodsContext(goods, &run);                    // an empty goods hides the card

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "adventure/adventure_context.h"
#include "data/goods.h"
#include "platform/ui/button.h"
#include "platform/ui/component.h"
#include "platform/ui/image.h"
#include "platform/ui/object.h"
#include "platform/ui/particle.h"
#include "platform/ui/template_builder.h"
#include "platform/ui/text.h"
#include "ui/asset_containers.h"

namespace qel {

class RewardCard : public platform::ui::Component {
  public:
    using Goods = GameCommon::Data::Goods;
    using Run = Vrel::Game::AdventureContext;
    static constexpr size_t kEffectCount = 6;

    // The card's layout in parent's node; with a key its name is the label of a pick button (_pick).
    static RewardCard& Build(const platform::ui::TemplateBuilder& parent, std::u32string pickKey = {});

    // (goods, run): an empty goods (or no run) hides the card and clears its texts and icon.
    void SetGoodsContext(const std::optional<Goods>& goods, const Run* run);
    const std::shared_ptr<GradeTypeSpriteContainer>& GradeTypeCard() const { return _gradeTypeCardContainer; }

    // Bound by the layout.
    platform::ui::WeakRef<platform::ui::Image> _uiIcon;
    platform::ui::WeakRef<platform::ui::Image> _uiCard;
    platform::ui::WeakRef<platform::ui::Image> _uiGradeGem;
    platform::ui::WeakRef<platform::ui::Text> _uiCount;
    platform::ui::WeakRef<platform::ui::Text> _uiName;
    platform::ui::WeakRef<platform::ui::Text> _uiDescription;
    // The terminal's line of kind and grade stars.
    platform::ui::WeakRef<platform::ui::Text> _uiKind;
    platform::ui::WeakRef<platform::ui::Button> _pick;
    std::array<platform::ui::WeakRef<platform::ui::Particle>, kEffectCount> _uiEffect;
    std::shared_ptr<GradeTypeSpriteContainer> _gradeTypeCardContainer = std::make_shared<GradeTypeSpriteContainer>();
    std::shared_ptr<GradeTypeSpriteContainer> _gemContainerMap = std::make_shared<GradeTypeSpriteContainer>();
    std::shared_ptr<IconContainerMap> _iconContainerMap = std::make_shared<IconContainerMap>();

    // The kind's word on a card ("기술", "문장", ...); empty for kinds no card shows.
    static std::string KindText(const Goods& goods);
    // The sprite of the goods' display image in the icon container of its kind; empty when none.
    static std::string IconOf(IconContainerMap& icons, const Goods& goods);

  private:
    void Clear();
};

}  // namespace qel
