/*
 * Builds the widgets of a goods card and fills them for one goods and run. Build adds the
 * component and its child widgets to the parent's node and binds them; SetGoodsContext can then be
 * called repeatedly on the same card. Each such call either clears and hides the card, or derives
 * the grade first and lets it choose the frame, gem, stars and particle effects. The sprites come
 * from the card's containers, and a sprite that is not found becomes an empty name.
 */
#include "ui/dialogs/reward_card.h"

#include <algorithm>

#include "base/format.h"
#include "core/nls.h"
#include "data/goods_type.h"
#include "data/skill.h"
#include "data/skill_extensions.h"
#include "ui/dialogs/reward_grade.h"

namespace qel {

namespace GD = GameCommon::Data;
namespace ui = platform::ui;

namespace {

void SetText(const ui::WeakRef<ui::Text>& text, const std::string& value) {
    if (ui::Text* t = text.Get()) t->SetText(value);
}

void SetSprite(const ui::WeakRef<ui::Image>& image, const std::string& sprite) {
    if (ui::Image* i = image.Get()) i->SetSprite(sprite);
}

}  // namespace

RewardCard& RewardCard::Build(const ui::TemplateBuilder& parent, std::u32string pickKey) {
    auto& card = parent.Add<RewardCard>();
    card._uiCard = &parent.AddImage("Card");
    card._uiIcon = &parent.AddImage("Icon");
    // With a key, the name is the button's own label, so SetGoodsContext writes the name the same
    // way in both layouts. Without one, _pick stays unbound.
    if (!pickKey.empty()) {
        ui::Button& pick = parent.AddButton("Pick", "", std::move(pickKey));
        card._pick = &pick;
        card._uiName = ui::ButtonLabel(pick);
    } else {
        card._uiName = &parent.AddText("Name");
    }
    ui::TemplateBuilder grade = parent.AddRow("Grade", 2);
    card._uiKind = &grade.AddText("Kind");
    card._uiGradeGem = &grade.AddImage("GradeGem");
    card._uiCount = &grade.AddText("Count");
    card._uiDescription = &parent.AddText("Description");
    ui::TemplateBuilder effects = parent.AddGroup("Effects");
    for (size_t k = 0; k < kEffectCount; ++k) {
        ui::TemplateBuilder effect = effects.AddGroup(Format("Effect{0}", static_cast<int32_t>(k + 1)));
        card._uiEffect[k] = &effect.Add<ui::Particle>();
        // Effects start inactive; SetGoodsContext switches on as many as the grade calls for.
        effect.GetNode().SetActive(false);
    }
    return card;
}

// Kinds are told apart by the address of the shared GoodsType objects, so a null type simply
// matches none and gives an empty string.
std::string RewardCard::KindText(const Goods& goods) {
    if (goods.Type == &GD::GoodsType::Skill) return Nls::Str("기술");
    if (goods.Type == &GD::GoodsType::Emblem) return Nls::Str("문장");
    if (goods.Type == &GD::GoodsType::Item) return Nls::Str("아이템");
    if (goods.Type == &GD::GoodsType::Value) return Nls::Str("능력치");
    if (goods.Type == &GD::GoodsType::SkillRecovery) return Nls::Str("회복");
    return {};
}

// Two lookups: the type's alias picks the container, then the display image picks the sprite in
// it. A miss at either step gives an empty name.
std::string RewardCard::IconOf(IconContainerMap& icons, const Goods& goods) {
    if (goods.Type == nullptr) return {};
    const auto container = icons.Item(goods.Type->Alias());
    if (!container) return {};
    return container->Item(goods.Display()->GetImage()).value_or(std::string());
}

void RewardCard::Clear() {
    SetSprite(_uiIcon, {});
    SetText(_uiCount, {});
    SetText(_uiName, {});
    SetText(_uiDescription, {});
    SetText(_uiKind, {});
}

void RewardCard::SetGoodsContext(const std::optional<Goods>& goods, const Run* run) {
    // This check must stay first, since the code below dereferences the goods, its type and the
    // run.
    if (!goods || goods->Type == nullptr || run == nullptr) {
        Clear();
        GetNode().SetActive(false);
        return;
    }
    const GD::GradeType grade = RewardGrade::GetGrade(*goods, *run);
    const auto display = goods->Display();
    SetSprite(_uiCard, _gradeTypeCardContainer->Item(grade).value_or(std::string()));
    SetSprite(_uiIcon, IconOf(*_iconContainerMap, *goods));
    SetText(_uiName, display->GetName());

    // An id with a skill row shows the effect text worked out for this grade and run; other goods
    // show their plain description.
    const auto skill = GD::Skill::Table()->TryGet(goods->Id);
    SetText(_uiDescription,
            skill ? GD::SkillExtensions::GetEffectText(*skill, grade, *run, nullptr) : display->GetDescription());
    SetSprite(_uiGradeGem, _gemContainerMap->Item(grade).value_or(std::string()));

    // Clamping keeps at least one effect and at most kEffectCount: grade value 3 plays effects 1
    // to 3, 0 still plays one, and 9 plays six.
    const int32_t steps = std::clamp(static_cast<int32_t>(grade), 1, static_cast<int32_t>(kEffectCount));
    for (size_t k = 0; k < kEffectCount; ++k) {
        ui::Particle* effect = _uiEffect[k].Get();
        if (effect == nullptr) continue;
        const bool plays = static_cast<int32_t>(k) < steps;
        // The node is activated before Play, and effects left over from a higher grade are
        // switched off when the card is reused.
        effect->GetNode().SetActive(plays);
        if (plays) effect->Play();
    }

    SetText(_uiCount, goods->Type == &GD::GoodsType::Skill
                          ? RewardGrade::CountText(RewardGrade::GetSkillCount(goods->Id, grade, *run))
                          : std::string());
    // Emblems show their level in place of stars, so an emblem with Count 3 reads "문장  Lv.3". A
    // kind without a word shows the stars alone, without the leading spaces.
    std::string kind = KindText(*goods);
    const std::string stars =
        goods->Type == &GD::GoodsType::Emblem ? Format("Lv.{0}", goods->Count) : RewardGrade::Stars(grade);
    if (!stars.empty()) kind += kind.empty() ? stars : "  " + stars;
    SetText(_uiKind, kind);
    GetNode().SetActive(true);
}

}  // namespace qel
