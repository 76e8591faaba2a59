/*
 * Builds the node tree of each preview line and fills it from a goods and the state it would
 * change. A static Build adds the component to a new column of its parent and keeps weak
 * references to the texts and cards inside; an Init call then writes the current and resulting
 * values. Init may run again on the same line, because it sets the visibility of the optional
 * cards every time. Stat lines work out their own capped numbers, while skill lines take grades
 * and use counts from RewardGrade. Goods, stats and run are only read.
 */
#include "ui/dialogs/reward_confirm_lines.h"

#include <algorithm>
#include <limits>

#include "adventure/emblem_extensions.h"
#include "adventure/string_extensions.h"
#include "base/format.h"
#include "base/round.h"
#include "core/enum_names.h"
#include "core/nls.h"
#include "data/emblem.h"
#include "data/game_rule.h"
#include "data/goods_type.h"
#include "data/skill_extensions.h"
#include "data/value.h"
#include "ui/dialogs/reward_card.h"
#include "ui/dialogs/reward_grade.h"

namespace qel {

namespace ui = platform::ui;
namespace GD = GameCommon::Data;
using Vrel::Game::EmblemExtensions;
using Vrel::Game::StringExtensions;

namespace {

void SetText(const ui::WeakRef<ui::Text>& text, const std::string& value) {
    if (ui::Text* t = text.Get()) t->SetText(value);
}

void SetShown(const ui::Component* component, bool shown) {
    if (component != nullptr) component->GetNode().SetActive(shown);
}

// A value id is 1010000 + its unit.
constexpr int32_t kValueIdBase = 1010000;

// A rule without limits when none is loaded.
int32_t Limit(int32_t GD::GameRule::StatsRule::*limit) {
    // The member pointer picks the field, so one function serves all five limits read below. With
    // no rule loaded the result is the largest int32, which leaves any ordinary total uncapped.
    const auto rule = GD::GameRule::Data();
    return rule ? (rule->Stats).*limit : std::numeric_limits<int32_t>::max();
}

}  // namespace

// --- stat and recovery ---

RewardConfirmStat& RewardConfirmStat::Build(const ui::TemplateBuilder& parent, std::string name) {
    ui::TemplateBuilder line = parent.AddColumn(std::move(name));
    auto& view = line.Add<RewardConfirmStat>();
    view._headLine = &line.AddText("HeadLine");
    view._desc = &line.AddText("Desc");
    return view;
}

// Turns a value goods into a before-and-after line by recovering the unit from its id and reading
// the matching stat. A goods of another type, or an id that maps to no unit handled here, yields
// the bare display name.
std::string RewardConfirmStat::HeadLine(const GD::Goods& goods, const GD::IStats& stats) {
    const std::string name = goods.Display()->GetName();
    if (goods.Type != &GD::GoodsType::Value) return name;
    const auto whole = [&](int32_t current, int32_t limit) {
        // The sum is taken in 64 bits so that a large count cannot overflow before the cap. With
        // current 10, count 5 and limit 12 the raised value 15 is cut to 12; with count -20 the
        // sum -10 is lifted to 0.
        const int64_t raised = int64_t{current} + goods.Count;
        const int64_t shown = std::max<int64_t>(raised <= limit ? raised : limit, 0);
        return Format("{0} : {1} -> {2}", name, current, shown);
    };
    const auto chance = [&](float rate, int32_t limit) {
        // Rates are fractions, while counts and limits are whole percentage points. A rate of
        // 0.125 is 12.5%, and a count of 5 under a limit of 50 passes the check at 17.5, then
        // shows 5 + 12 = 17, because the half rounds to the even 12. The cap test uses the
        // unrounded percentage.
        const float percent = rate * 100.0f;
        const int64_t raised = percent + static_cast<float>(goods.Count) <= static_cast<float>(limit)
                                   ? goods.Count + static_cast<int64_t>(RoundHalfEven(percent))
                                   : limit;
        return Format("{0} : {1}% -> {2}%", name, percent, std::max<int64_t>(raised, 0));
    };
    switch (static_cast<GD::Value::UnitType>(goods.Id - kValueIdBase)) {
        case GD::Value::UnitType::Attack:
            return whole(stats.GetAttack(), Limit(&GD::GameRule::StatsRule::AttackLimit));
        case GD::Value::UnitType::Defense:
            return whole(stats.GetDefense(), Limit(&GD::GameRule::StatsRule::DefenseLimit));
        case GD::Value::UnitType::MaxHp:
            return whole(stats.GetMaxHp(), Limit(&GD::GameRule::StatsRule::MaxHpLimit));
        case GD::Value::UnitType::CriticalChance:
            return chance(stats.GetCriticalChance(), Limit(&GD::GameRule::StatsRule::CritLimit));
        case GD::Value::UnitType::DodgeChance:
            return chance(stats.GetDodgeChance(), Limit(&GD::GameRule::StatsRule::DodgeLimit));
        case GD::Value::UnitType::Hp: {
            // Healing is bounded by the maximum in the stats, not by a game rule: 30 of 40 with a
            // count of 25 gives 55 and shows 40.
            const int64_t healed = int64_t{stats.GetHp()} + goods.Count;
            return Format("{0} : {1} -> {2}", name, stats.GetHp(), std::min<int64_t>(healed, stats.GetMaxHp()));
        }
        default:
            return name;
    }
}

void RewardConfirmStat::Init(const GD::Goods& goods, const GD::IStats& stats) {
    SetText(_headLine, HeadLine(goods, stats));
    SetText(_desc, goods.Display()->GetDescription());
}

void RewardConfirmStat::InitRecovery(const GD::Goods& goods) {
    // Id 0 stands for all skills and has no single skill to name, so fixed texts are used and the
    // method returns before asking the goods for its display.
    if (goods.Id == 0) {
        SetText(_headLine, Nls::Str("스킬 횟수 회복"));
        SetText(_desc, Nls::TryFormat("모든 스킬의 횟수를 {0}회 회복합니다.", goods.Count));
        return;
    }
    // One skill's recovery: its name and description.
    const auto display = goods.Display();
    SetText(_headLine, display->GetName());
    SetText(_desc, display->GetDescription());
}

// --- emblem gained or raised ---

RewardConfirmEmblem& RewardConfirmEmblem::Build(const ui::TemplateBuilder& parent, std::string name) {
    ui::TemplateBuilder line = parent.AddColumn(std::move(name));
    auto& view = line.Add<RewardConfirmEmblem>();
    view._headLine = &line.AddText("HeadLine");
    ui::TemplateBuilder cards = line.AddRow("Cards", 2);
    view._cardOld = &EmblemLevelInfoCard::Build(cards, "Old");
    view._arrow = &cards.AddText("Arrow", "->");
    view._cardNew = &EmblemLevelInfoCard::Build(cards, "New");
    view._desc = &line.AddText("Desc");
    return view;
}

// The arrow follows the new card, since it only makes sense between two cards. When a single card
// is shown it is the one in the old slot, whatever level it holds.
void RewardConfirmEmblem::ShowCards(bool oldCard, bool newCard) {
    SetShown(_cardOld.Get(), oldCard);
    SetShown(_cardNew.Get(), newCard);
    if (ui::Text* arrow = _arrow.Get()) arrow->GetNode().SetActive(newCard);
}

// Chooses one of five views, and the order of the tests matters: no room wins over everything,
// fate emblems skip the level comparison, then come a raise, an emblem already at its maximum and
// a new one. Callers must therefore pass room as true for an emblem that is already held, or its
// raise would be shown as refused.
void RewardConfirmEmblem::Init(const GD::Goods& goods, int32_t level, bool room) {
    const std::string name = goods.Display()->GetName();
    const auto row = GD::Emblem::Table()->TryGet(goods.Id);
    const auto tierOf = [&](int32_t l) {
        const auto* effect = row ? (*row)[l] : nullptr;
        return effect != nullptr ? effect->Tier : 0;
    };
    const auto levelText = [&](int32_t l) { return row ? EmblemExtensions::GetLevelText(*row, l) : std::string(); };
    SetText(_desc, goods.Display()->GetDescription());
    EmblemLevelInfoCard* old = _cardOld.Get();
    EmblemLevelInfoCard* next = _cardNew.Get();
    if (!room) {
        ShowCards(false, false);
        SetText(_headLine, Nls::TryFormat("획득 불가 : {0} (Lv. {1})", name, goods.Count));
        const auto rule = GD::GameRule::Data();
        SetText(_desc,
                Nls::TryFormat(
                    "더 이상 새로운 능력을 획득할 수 없습니다.\n한 번의 모험에서 최대 {0}종의 능력을 가질 수 있습니다.",
                    rule ? rule->Reward.MaxEmblemKind : 0));
        return;
    }
    // A fate emblem is shown without a before state: its level is the goods' count, and it is
    // drawn alone in the old card's slot.
    if (row && row->IsFate) {
        SetText(_headLine, Nls::Str("운명 카드 특수 효과"));
        ShowCards(true, false);
        if (old != nullptr) {
            old->SetLevelInfo(goods.Count, tierOf(goods.Count), true);
            old->SetLevelText(levelText(goods.Count));
            old->PostAddPrefixInLevel(name);
            old->SetLevelTitle(name + " :");
        }
        return;
    }
    const int32_t maxLevel = row ? row->MaxLevel : 0;
    if (level > 0 && level < maxLevel) {
        // Held level 2 with a count of 3 and a maximum of 4 gives 5, shown as 4.
        const int32_t to = static_cast<int32_t>(std::min<int64_t>(maxLevel, int64_t{level} + goods.Count));
        SetText(_headLine, Format("{0} (Lv. {1})  ->  (Lv. {2})", name, level, to));
        ShowCards(true, true);
        if (old != nullptr) {
            // The last argument is false for a level the run already holds and true for one the
            // goods would bring, here and in the other branches.
            old->SetLevelInfo(level, tierOf(level), false);
            old->SetLevelText(levelText(level));
            old->PostAddPrefixInLevel(name);
        }
        if (next != nullptr) {
            next->SetLevelInfo(to, tierOf(to), true);
            next->SetLevelText(levelText(to));
            next->PostAddPrefixInLevel(name);
        }
        return;
    }
    // Reached when the held level is at or above the maximum, which is taken as 0 for an emblem
    // without a row. Only the held level is shown and no target is computed.
    if (level > 0) {
        SetText(_headLine, Nls::TryFormat("{0} 이미 최대 레벨입니다.", StringExtensions::AppendJosaEunNeun(name)));
        ShowCards(true, false);
        if (old != nullptr) {
            old->SetLevelInfo(level, tierOf(level), false);
            old->SetLevelText(levelText(level));
        }
        return;
    }
    // The emblem is not held, so the count itself is the starting level. The text uses
    // placeholders 0 and 2, so the 0 passed in between is not printed: a count of 2 reads Lv. 2.
    SetText(_headLine, Nls::TryFormat("신규 능력 : {0} (Lv. {2})", name, 0, goods.Count));
    ShowCards(true, false);
    if (old != nullptr) {
        old->SetLevelInfo(goods.Count, tierOf(goods.Count), true);
        old->SetLevelText(levelText(goods.Count));
    }
}

// --- emblem removed ---

RewardConfirmEraseEmblem& RewardConfirmEraseEmblem::Build(const ui::TemplateBuilder& parent, std::string name) {
    ui::TemplateBuilder line = parent.AddColumn(std::move(name));
    auto& view = line.Add<RewardConfirmEraseEmblem>();
    view._headLine = &line.AddText("HeadLine");
    view._desc = &line.AddText("Desc");
    return view;
}

void RewardConfirmEraseEmblem::Init(int32_t emblemId, int32_t currentLevel) {
    const auto row = GD::Emblem::Table()->TryGet(emblemId);
    SetText(_headLine,
            Nls::TryFormat("<주의> 능력 제거 : {0} (Lv.{1})", row ? row->Name : std::string(), currentLevel));
    SetText(_desc, row ? row->Text : std::string());
}

// --- skills ---

RewardConfirmSkillCard& RewardConfirmSkillCard::Build(const ui::TemplateBuilder& parent, std::string name) {
    ui::TemplateBuilder card = parent.AddColumn(std::move(name));
    auto& view = card.Add<RewardConfirmSkillCard>();
    view._iconFrame = &card.AddImage("IconFrame");
    view._icon = &card.AddImage("Icon");
    ui::TemplateBuilder head = card.AddRow("Head", 1);
    view._name = &head.AddText("Name");
    view._gradeGem = &head.AddImage("GradeGem");
    view._count = &head.AddText("Count");
    view._desc = &card.AddText("Desc");
    return view;
}

// Ends by activating the node, because InitOld may have hidden this card on an earlier call.
void RewardConfirmSkillCard::Show(GD::GradeType grade, const std::string& icon, const std::string& count,
                                  const std::string& desc) {
    if (ui::Image* image = _icon.Get()) image->SetSprite(icon);
    if (ui::Image* frame = _iconFrame.Get())
        frame->SetColor(RewardGrade::IconFrame(grade, _gradeColorContainerMap.get()));
    SetText(_count, count);
    SetText(_desc, desc);
    GetNode().SetActive(true);
}

void RewardConfirmSkillCard::InitOld(const GD::Skill& row, const Vrel::Game::AdventureContext& run) {
    const auto* held = run.Skills.Find(row.Id);
    if (held == nullptr) {
        GetNode().SetActive(false);
        return;
    }
    // A count of 0 asks GetSkillGrade for the present grade without a raise, as this card shows
    // the state before the goods is taken.
    const GD::GradeType grade = RewardGrade::GetSkillGrade(row, 0, run);
    const GD::Goods goods(GD::GoodsType::Skill, row.Id, 0);
    const int32_t uses = GD::SkillExtensions::CountWithGrade(row, static_cast<GD::GradeType>(held->Grade)).first;
    std::string desc = GD::SkillExtensions::GetEffectText(row, grade, run, nullptr);
    if (desc.empty()) desc = row.GetDescription();
    // An unlimited skill shows no count, as on every other card.
    Show(grade, RewardCard::IconOf(*_iconContainerMap, goods), RewardGrade::CountText({held->Amount, uses}), desc);
}

void RewardConfirmSkillCard::InitNew(const GD::Goods& goods, const Vrel::Game::AdventureContext& run) {
    const GD::GradeType grade = RewardGrade::GetGrade(goods, run);
    const auto row = GD::Skill::Table()->TryGet(goods.Id);
    std::string desc = row ? GD::SkillExtensions::GetEffectText(*row, grade, run, nullptr) : std::string();
    if (desc.empty()) desc = goods.Display()->GetDescription();
    Show(grade, RewardCard::IconOf(*_iconContainerMap, goods),
         RewardGrade::CountText(RewardGrade::GetSkillCount(goods.Id, grade, run)), desc);
}

RewardConfirmSkill& RewardConfirmSkill::Build(const ui::TemplateBuilder& parent, std::string name) {
    ui::TemplateBuilder line = parent.AddColumn(std::move(name));
    auto& view = line.Add<RewardConfirmSkill>();
    view._lootState = &line.AddText("LootState");
    view._headLine = &line.AddText("HeadLine");
    ui::TemplateBuilder cards = line.AddColumns("Cards", 24);
    ui::TemplateBuilder before = cards.AddColumn("Before");
    view._skillEmpty = &before.AddText("Empty", "-");
    view._skillOld = &RewardConfirmSkillCard::Build(before, "Old");
    view._arrow = &cards.AddColumn("ArrowColumn").AddText("Arrow", "->");
    view._skillNew = &RewardConfirmSkillCard::Build(cards.AddColumn("After"), "New");
    return view;
}

// Picks between replacing, learning and raising from two facts: whether the run holds this skill
// and whether its row names a prerequisite. A held skill counts as a raise even when it has a
// prerequisite. Each branch sets the empty mark and the old card again, so nothing remains from an
// earlier goods.
void RewardConfirmSkill::Init(const GD::Goods& goods, const Vrel::Game::AdventureContext& run) {
    const std::string name = goods.Display()->GetName();
    const auto row = GD::Skill::Table()->TryGet(goods.Id);
    const auto* held = run.Skills.Find(goods.Id);
    const auto prerequisite =
        row && row->Prerequisite != 0 ? GD::Skill::Table()->TryGet(row->Prerequisite) : std::shared_ptr<GD::Skill>();
    ui::Text* empty = _skillEmpty.Get();
    RewardConfirmSkillCard* old = _skillOld.Get();
    // The row alone decides that this is a replacement. If the run does not hold the prerequisite,
    // InitOld hides the old card while the headline still names it.
    if (held == nullptr && row && row->Prerequisite != 0) {
        SetText(_lootState, Nls::Str("- 스킬 교체 -"));
        SetText(_headLine, Format("『 {0} 』 -> 『 {1} 』", prerequisite ? prerequisite->Name : std::string(), name));
        if (empty != nullptr) empty->GetNode().SetActive(false);
        if (old != nullptr) {
            if (prerequisite) {
                old->InitOld(*prerequisite, run);
            } else {
                old->GetNode().SetActive(false);
            }
        }
    } else if (held == nullptr) {
        SetText(_lootState, Nls::Str("- 신규 스킬 획득 -"));
        SetText(_headLine, Format("『 {0} 』", name));
        if (empty != nullptr) empty->GetNode().SetActive(true);
        if (old != nullptr) old->GetNode().SetActive(false);
    } else {
        SetText(_lootState, Nls::Str("- 스킬 등급 상승 -"));
        // For a row without a prerequisite this is the held grade plus the count, capped at
        // Mythic, so raising a skill already at Mythic prints the same grade on both sides.
        const GD::GradeType next = row ? RewardGrade::GetSkillGrade(*row, goods.Count, run) : GD::GradeType::None;
        SetText(_headLine, Format("『 {0} 』 : {1} -> {2}", name, EnumToString(static_cast<GD::GradeType>(held->Grade)),
                                  EnumToString(next)));
        if (empty != nullptr) empty->GetNode().SetActive(false);
        if (old != nullptr) {
            if (row) {
                old->InitOld(*row, run);
            } else {
                old->GetNode().SetActive(false);
            }
        }
    }
    if (RewardConfirmSkillCard* next = _skillNew.Get()) next->InitNew(goods, run);
}

}  // namespace qel
