/*
 * Asks the player to confirm a reward and previews what taking it would change. Ask opens the
 * dialog, has Init fill it, and suspends until it is hidden; the answer travels back through a
 * shared flag that OnOK sets by way of _confirmAction. Init fills the head and, for skills and
 * items, adds lines to a list, with AddItemLines working out removed emblems, stat changes, gained
 * emblems and recoveries. The preview only reads the run. _optionObjects mirrors the order of the
 * lines on screen and must be kept in step with it.
 */
#include "ui/dialogs/reward_confirm_dialog.h"

#include <algorithm>

#include "base/format.h"
#include "data/emblem.h"
#include "data/game_rule.h"
#include "data/goods_type.h"
#include "data/item.h"
#include "data/skill.h"
#include "data/user_emblem_sort_order.h"
#include "platform/ui/template_builder.h"
#include "ui/dialogs/dialog_layout.h"
#include "ui/dialogs/reward_card.h"
#include "ui/dialogs/reward_confirm_lines.h"
#include "ui/dialogs/reward_grade.h"
#include "ui/localization.h"
#include "ui/ui_services.h"

namespace qel {

namespace ui = platform::ui;
namespace GD = GameCommon::Data;

void RewardConfirmDialog::RegisterTemplate() {
    ui::NodeTemplates::Register(kTemplateAddress, [](ui::Node& root) {
        ui::TemplateBuilder box(root);
        auto& dialog = box.Add<RewardConfirmDialog>();
        box.AsPanel().Hidden();
        box.AddTitle("Caption", "보상 확인").GetNode().AddComponent<Localization>();
        dialog._iconFrame = &box.AddImage("IconFrame");
        ui::TemplateBuilder head = box.AddRow("Head", 2);
        dialog._icon = &head.AddImage("Icon");
        dialog._name = &head.AddText("Name");
        dialog._gradeGem = &head.AddImage("GradeGem");
        dialog._grade = &head.AddText("Grade");
        dialog._flavorText = &box.AddText("FlavorText");
        dialog._slotContainer = &box.AddList("Lines").GetNode();
        ui::TemplateBuilder buttons = box.AddRow("Buttons", 2);
        dialog._buttons = &buttons.GetNode();
        ui::BindClick(dialogs_detail::LocalisedButton(buttons, "Ok", "확인", U"y\r"), dialog,
                      &RewardConfirmDialog::OnOK);
        ui::BindClick(dialogs_detail::LocalisedButton(buttons, "Cancel", "취소", U"n"), dialog,
                      &RewardConfirmDialog::OnCancel);
    });
}

// The goods are taken by value so the coroutine keeps its own copy. The run is a reference and
// must stay alive until Init has read it.
platform::Task<bool> RewardConfirmDialog::Ask(GD::Goods goods, const Vrel::Game::AdventureContext& run) {
    const auto dialogTemplate = Template();
    // Without a template there is nobody to ask, so the reward counts as confirmed and the caller
    // carries on.
    if (!dialogTemplate.IsRegistered()) co_return true;
    // The flag is shared between the coroutine and the action stored in the dialog, so it outlives
    // whichever ends first. It starts false, so hiding the dialog by other means than OK counts as
    // a refusal.
    auto confirmed = std::make_shared<bool>(false);
    auto handle = PrepareModal(dialogTemplate);
    handle->WithDialog([&](RewardConfirmDialog* dialog) {
        if (dialog == nullptr) return;
        dialog->Init(goods, run);
        dialog->_confirmAction = [confirmed] { *confirmed = true; };
    });
    handle->Show();
    co_await handle->WaitForHidden();
    co_return *confirmed;
}

// The refs are dropped together with the nodes, which also restarts the line numbering at 1 for
// the next Init.
void RewardConfirmDialog::ClearLines() {
    for (const auto& line : _optionObjects)
        if (ui::Node* node = line.Get()) node->Destroy();
    _optionObjects.clear();
}

// The slot container is dereferenced without a test, so callers must have checked it, as Init does
// before adding any line. The name uses the current size plus one, so with two lines present the
// new node is "Line3".
ui::Node& RewardConfirmDialog::NewLine() {
    ui::Node& slots = *_slotContainer.Get();
    ui::TemplateBuilder line =
        ui::TemplateBuilder(slots).AddGroup(Format("Line{0}", static_cast<int32_t>(_optionObjects.size() + 1)));
    _optionObjects.emplace_back(&line.GetNode());
    return line.GetNode();
}

void RewardConfirmDialog::Init(const GD::Goods& goods, const Vrel::Game::AdventureContext& run) {
    // Init may run again on the same dialog, so the lines of the previous goods go first.
    ClearLines();
    const auto skill = goods.Type == &GD::GoodsType::Skill ? GD::Skill::Table()->TryGet(goods.Id) : nullptr;
    // A skill's grade is worked out from its row, the count and the run; other goods, and a skill
    // without a row, use the grade they carry.
    const GD::GradeType grade = skill ? RewardGrade::GetSkillGrade(*skill, goods.Count, run) : goods.Grade();
    const auto display = goods.Display();
    if (ui::Image* icon = _icon.Get()) icon->SetSprite(RewardCard::IconOf(*_iconContainerMap, goods));
    if (ui::Image* gem = _gradeGem.Get()) gem->SetSprite(_gemContainerMap->Item(grade).value_or(std::string()));
    if (ui::Image* frame = _iconFrame.Get())
        frame->SetColor(RewardGrade::IconFrame(grade, _gradeColorContainerMap.get()));
    if (ui::Text* text = _grade.Get()) text->SetText(RewardGrade::Stars(grade));
    if (ui::Text* name = _name.Get()) name->SetText(display->GetName());
    std::string flavor;
    if (_slotContainer.Get() != nullptr) {
        if (goods.Type == &GD::GoodsType::Skill) {
            if (skill) flavor = Format("\"{0}\"", skill->FlavorText);
            RewardConfirmSkill::Build(ui::TemplateBuilder(NewLine()), "Skill").Init(goods, run);
        } else if (goods.Type == &GD::GoodsType::Item) {
            if (const auto item = GD::Item::Table()->TryGet(goods.Id)) flavor = Format("\"{0}\"", item->FlavorText);
            AddItemLines(goods, run);
        }
    }
    if (ui::Text* text = _flavorText.Get()) text->SetText(flavor);
}

// Removal lines are built first because their number feeds the emblem room needed by the effect
// lines, which are then moved in front of them.
void RewardConfirmDialog::AddItemLines(const GD::Goods& goods, const Vrel::Game::AdventureContext& run) {
    const auto item = GD::Item::Table()->TryGet(goods.Id);
    if (!item) return;
    int32_t removals = 0;
    for (const auto& replacing : item->Replacing) {
        if (!replacing || replacing->Type != &GD::GoodsType::Emblem) continue;
        // Id 0 names no particular emblem and is resolved against the held ones below; another id
        // is looked up directly and shows level 0 when it is not held.
        int32_t id = replacing->Id;
        int32_t level = 0;
        if (id != 0) {
            if (const auto* held = run.Emblems.Find(id)) level = held->Level;
        } else {
            // The held emblem that sorts last goes.
            const GameCommon::Model::UserEmblem* last = nullptr;
            for (const auto& [heldId, held] : run.Emblems) {
                // A result of zero or less means the candidate sorts at or after the current pick,
                // so among equals the later one met wins.
                if (last == nullptr || GameCommon::Model::UserEmblemSortOrder::Compare(*last, held) <= 0) {
                    last = &held;
                    id = heldId;
                }
            }
            // With no emblem held there is nothing to remove, so no line is added.
            if (last == nullptr) continue;
            level = last->Level;
        }
        RewardConfirmEraseEmblem::Build(ui::TemplateBuilder(NewLine()), "Erase").Init(id, level);
        ++removals;
    }
    const auto rule = GD::GameRule::Data();
    // Room is the limit plus the removals minus the kinds held: a limit of 5 with 5 held and 1
    // removal leaves 1. Of two ordinary emblems not yet held, the first then finds room and the
    // second does not. Missing rules count as a limit of 0.
    int64_t room = int64_t{removals} + (rule ? rule->Reward.MaxEmblemKind : 0) - run.Emblems.Count();
    for (const auto& effect : item->Effects) {
        if (!effect) continue;
        // The size taken here shows later whether this effect added a line. Kinds without a line
        // must not trigger the move, or a removal line would be shifted instead.
        const size_t before = _optionObjects.size();
        if (effect->Type == &GD::GoodsType::Value) {
            RewardConfirmStat::Build(ui::TemplateBuilder(NewLine()), "Stat").Init(*effect, run);
        } else if (effect->Type == &GD::GoodsType::Emblem) {
            const auto row = GD::Emblem::Table()->TryGet(effect->Id);
            if (!row) continue;
            // Fate emblems are held in a separate collection, so the current level has to come
            // from the matching one.
            const auto& emblems = row->IsFate ? run.FateEmblems : run.Emblems;
            const auto* held = emblems.Find(effect->Id);
            // An emblem already held passes as having room whatever the count, since it raises no
            // number of kinds.
            RewardConfirmEmblem::Build(ui::TemplateBuilder(NewLine()), "Emblem")
                .Init(*effect, held != nullptr ? held->Level : 0, room > 0 || held != nullptr);
            if (held == nullptr) --room;
        } else if (effect->Type == &GD::GoodsType::SkillRecovery) {
            RewardConfirmStat::Build(ui::TemplateBuilder(NewLine()), "Recovery").InitRecovery(*effect);
        }
        // Effect lines come before the removal lines.
        if (_optionObjects.size() > before && removals > 0) {
            ui::Node* line = _optionObjects.back().Get();
            // The new node sits last, behind the removals, so stepping back by their number puts
            // it just before them: at index 3 with 2 removals it goes to 1.
            line->SetSiblingIndex(line->SiblingIndex() - static_cast<size_t>(removals));
            // The same move in the list of refs: E1, R1, R2, E2 becomes E1, E2, R1, R2. Effects
            // keep their own order and the removals stay at the end for the next pass.
            std::rotate(_optionObjects.end() - 1 - removals, _optionObjects.end() - 1, _optionObjects.end());
        }
    }
}

void RewardConfirmDialog::OnOK() {
    UiServices::PlaySfx("SFX_GetReward");
    // The action runs before Close, because hiding the dialog resumes Ask, which then reads the
    // flag.
    if (_confirmAction) _confirmAction();
    Close();
}

// Closes without running the action, so the flag keeps its initial false.
void RewardConfirmDialog::OnCancel() {
    Close();
}

}  // namespace qel
