/*
 * Fills the parts of the character information from table rows and the player's holdings, and
 * opens a detail dialog when an emblem, skill or fate goods is clicked. The stat, skill and fate
 * views build a fixed set of cards once and refill them; the emblem view destroys its cards and
 * builds new ones on each SetEmblems. Widgets are held through weak references, so a destroyed one
 * is skipped. The skill and fate views also keep a plain pointer to the run for later clicks, so
 * Clear or a new context must come before that run ends.
 */
#include "ui/dialogs/character_info_views.h"

#include <algorithm>

#include "adventure/number_extensions.h"
#include "base/format.h"
#include "data/goods_type.h"
#include "data/skill.h"
#include "data/skill_extensions.h"
#include "data/user_emblem_sort_order.h"
#include "data/value.h"
#include "ui/dialogs/dialog_layout.h"
#include "ui/dialogs/reward_grade.h"

namespace qel {

namespace ui = platform::ui;
namespace GD = GameCommon::Data;
using Vrel::Game::IntExtensions;

namespace {

// An expired reference is passed over, so callers need no check of their own.
void SetText(const ui::WeakRef<ui::Text>& text, const std::string& value) {
    if (ui::Text* t = text.Get()) t->SetText(value);
}

}  // namespace

// --- character card ---

void CharacterInfoCard::SetCharacter(const GD::IDisplay& display) {
    // An image key without a sprite in the container is handed on as the sprite itself, through
    // SpriteOr.
    if (ui::Image* illust = _illust.Get())
        illust->SetSprite(dialogs_detail::SpriteOr(*_charIllustContainer, display.GetImage()));
    SetText(_name, display.GetName());
}

// --- stats ---

StatsInfoView& StatsInfoView::Build(const ui::TemplateBuilder& parent) {
    ui::TemplateBuilder row = parent.AddRow("Stats", 2);
    // The view and its four cards are built through the same row builder.
    auto& view = row.Add<StatsInfoView>();
    view._attack = &StatInfoCard::Build(row, "Attack", GD::Value::TableId::Attack);
    view._defense = &StatInfoCard::Build(row, "Defense", GD::Value::TableId::Defense);
    view._criticalChance = &StatInfoCard::Build(row, "CriticalChance", GD::Value::TableId::CriticalChance);
    view._dodgeChance = &StatInfoCard::Build(row, "DodgeChance", GD::Value::TableId::DodgeChance);
    return view;
}

void StatsInfoView::SetStats(const GD::IStats& stats) {
    // Each card is paired with the stat name that Build gave it, so one loop can do the null check
    // for all four. The pairs point at the members instead of copying the weak references.
    const std::pair<ui::WeakRef<StatInfoCard>*, const char*> cards[] = {{&_attack, "Attack"},
                                                                        {&_defense, "Defense"},
                                                                        {&_criticalChance, "CriticalChance"},
                                                                        {&_dodgeChance, "DodgeChance"}};
    for (const auto& [card, statName] : cards)
        if (StatInfoCard* c = card->Get()) c->Show(statName, stats);
}

// --- emblems ---

EmblemInfoCard& EmblemInfoCard::Build(const ui::TemplateBuilder& parent, std::string name) {
    ui::Button& button = parent.AddButton(std::move(name), "");
    // Icon and level are built under the button's own node; the name reuses the button's label,
    // which stays empty until SetInfo.
    ui::TemplateBuilder inside(button.GetNode());
    auto& card = inside.Add<EmblemInfoCard>();
    card._button = &button;
    card._name = ui::ButtonLabel(button);
    card._icon = &inside.AddImage("Icon");
    card._level = &inside.AddText("Level");
    return card;
}

void EmblemInfoCard::SetInfo(const GD::IDisplay& display, int32_t level, int32_t tier, int32_t maxLevel) {
    // One tier colour serves icon, name and level; a tier without a preset gives white.
    const ui::Color color = TierColor(*_tierColorContainer, tier);
    if (ui::Image* icon = _icon.Get()) {
        // Unlike the character picture, an unknown image key leaves the icon empty and does not
        // fall back to the key.
        icon->SetSprite(_emblemIconContainer->Item(display.GetImage()).value_or(std::string()));
        icon->SetColor(color);
    }
    if (ui::Text* name = _name.Get()) {
        name->SetText(display.GetName());
        name->SetColor(color);
    }
    if (ui::Text* text = _level.Get()) {
        text->SetText(Format("{0}/{1}", IntExtensions::ToLevelString(level), maxLevel));
        text->SetColor(color);
    }
}

void EmblemInfoView::SetEmblems(const Emblems& emblems) {
    // The old cards go first, otherwise each call would add its cards after the previous ones.
    Clear();
    ui::Node* root = _root.Get();
    if (root == nullptr) return;
    struct Held {
        std::shared_ptr<GD::Emblem> row;
        GameCommon::Model::UserEmblem emblem;
    };
    std::vector<Held> held;
    // An emblem whose id is not in the table is left out. The row found here is kept beside the
    // user's emblem, so the table is asked only once per id.
    for (const auto& [id, emblem] : emblems)
        if (auto row = GD::Emblem::Table()->TryGet(id)) held.push_back({std::move(row), emblem});
    // Emblems that compare equal stay in the dictionary's order.
    std::stable_sort(held.begin(), held.end(), [](const Held& x, const Held& y) {
        return GameCommon::Model::UserEmblemSortOrder::Compare(x.emblem, y.emblem) < 0;
    });
    for (const Held& entry : held) {
        EmblemInfoCard& card = EmblemInfoCard::Build(ui::TemplateBuilder(*root), Format("Emblem{0}", entry.row->Id));
        // A level without an effect yields null and is shown with tier 0.
        const auto* effect = (*entry.row)[entry.emblem.Level];
        card.SetInfo(*entry.row, entry.emblem.Level, effect != nullptr ? effect->Tier : 0, entry.row->MaxLevel);
        card.GetNode().SetActive(true);
        // The click comes long after this loop, when held is gone. The listener therefore owns a
        // share of the row and copies of the level and the template.
        const std::shared_ptr<const GD::Emblem> row = entry.row;
        const int32_t level = entry.emblem.Level;
        const auto dialogTemplate = _infoDialogTemplate;
        if (ui::Button* button = card._button.Get()) {
            button->AddClickListener([row, level, dialogTemplate] {
                // Without a registered template the click does nothing.
                if (!dialogTemplate.IsRegistered()) return;
                auto handle = EmblemInfoDialog::PrepareModal(dialogTemplate);
                handle->WithDialog([&](EmblemInfoDialog* dialog) {
                    if (dialog != nullptr) dialog->Init(*row, level);
                });
                handle->Show();
            });
        }
    }
}

void EmblemInfoView::Clear() {
    ui::Node* root = _root.Get();
    if (root == nullptr) return;
    // Walks a copy of the child list, so a child leaving the root during Destroy cannot disturb
    // the loop.
    for (ui::Node* child : std::vector<ui::Node*>(root->Children().begin(), root->Children().end())) child->Destroy();
}

// --- skills ---

SkillInfoView& SkillInfoView::Build(const ui::TemplateBuilder& parent) {
    auto& view = parent.Add<SkillInfoView>();
    // Names count from one while the click index counts from zero: i = 0 makes "Skill1" and
    // reports card 0.
    for (size_t i = 0; i < kCards; ++i) {
        ui::Button& button = parent.AddButton(Format("Skill{0}", static_cast<int32_t>(i + 1)), "");
        ui::TemplateBuilder inside(button.GetNode());
        Card card;
        card.button = &button;
        card.name = ui::ButtonLabel(button);
        card.icon = &inside.AddImage("Icon");
        card.count = &inside.AddText("Count");
        card.grade = &inside.AddText("Grade");
        // The listener holds the view weakly, so a click after the view is gone is ignored.
        ui::WeakRef<SkillInfoView> self(&view);
        button.AddPersistentClickListener([self, i] {
            if (SkillInfoView* v = self.Get()) v->OnCardClick(i);
        });
        // Cards stay hidden until SetSkillsContext has a skill for them.
        button.GetNode().SetActive(false);
        view._cards.push_back(card);
    }
    return view;
}

void SkillInfoView::SetSkillsContext(const Skills& skills, const Vrel::Game::AdventureContext& run) {
    _run = &run;
    struct Held {
        std::shared_ptr<GD::Skill> row;
        GameCommon::Model::UserSkill skill;
    };
    std::vector<Held> held;
    for (const auto& [id, skill] : skills) {
        // The cut comes before the sort and counts only ids found in the table. With 8 cards and
        // 10 known skills, the first 8 in dictionary order are kept and then sorted; the ninth
        // stays out even if its SortOrder is lower.
        if (held.size() >= _cards.size()) break;
        if (auto row = GD::Skill::Table()->TryGet(id)) held.push_back({std::move(row), skill});
    }
    std::stable_sort(held.begin(), held.end(),
                     [](const Held& x, const Held& y) { return x.skill.SortOrder < y.skill.SortOrder; });
    // Rebuilt along with the cards, because OnCardClick looks up the skill id here.
    _shown.clear();
    for (size_t i = 0; i < _cards.size(); ++i) {
        const Card& card = _cards[i];
        ui::Button* button = card.button.Get();
        if (button == nullptr) continue;
        if (i >= held.size()) {
            // A cleared card: nothing to show in the terminal, so it goes away.
            SetText(card.name, {});
            SetText(card.count, {});
            SetText(card.grade, {});
            if (ui::Image* icon = card.icon.Get()) icon->SetSprite({});
            button->SetInteractable(false);
            button->GetNode().SetActive(false);
            continue;
        }
        const Held& entry = held[i];
        _shown.push_back(entry.row->Id);
        SetText(card.name, entry.row->Name);
        if (ui::Image* icon = card.icon.Get())
            icon->SetSprite(_skillIconContainer->Item(entry.row->GetImage()).value_or(std::string()));
        const auto grade = static_cast<GD::GradeType>(entry.skill.Grade);
        // An unlimited skill has no count. Otherwise the amount stands before the first value of
        // CountWithGrade: amount 2 and value 3 give "2/3".
        SetText(card.count, entry.row->Unlimited()
                                ? std::string()
                                : Format("{0}/{1}", entry.skill.Amount,
                                         GD::SkillExtensions::CountWithGrade(*entry.row, grade).first));
        SetText(card.grade, RewardGrade::Stars(grade));
        // Undoes the clearing above, since a card emptied by an earlier call may be filled again.
        button->SetInteractable(true);
        button->GetNode().SetActive(true);
    }
}

void SkillInfoView::OnCardClick(size_t index) {
    // Covers clicks that arrive before a context is set or after Clear.
    if (index >= _shown.size() || _run == nullptr) return;
    SkillInfoDialog::Open(_skillInfoDialogTemplate, GD::Goods(GD::GoodsType::Skill, _shown[index], 0), *_run);
}

void SkillInfoView::Clear() {
    // Only the data behind the clicks is dropped; the cards keep their look until the next
    // SetSkillsContext.
    _run = nullptr;
    _shown.clear();
}

// --- fate goods ---

FateInfoView& FateInfoView::Build(const ui::TemplateBuilder& parent) {
    auto& view = parent.Add<FateInfoView>();
    for (size_t i = 0; i < kCards; ++i) {
        ui::Button& button = parent.AddButton(Format("Fate{0}", static_cast<int32_t>(i + 1)), "");
        ui::WeakRef<FateInfoView> self(&view);
        // OnClick takes a signed index, so the loop counter is converted once here and captured by
        // value.
        const auto index = static_cast<int32_t>(i);
        button.AddPersistentClickListener([self, index] {
            if (FateInfoView* v = self.Get()) v->OnClick(index);
        });
        button.GetNode().SetActive(false);
        view._cards.emplace_back(&button);
    }
    return view;
}

void FateInfoView::SetFateContext(const std::vector<GD::Goods>& fateGoods, const Vrel::Game::AdventureContext& run) {
    // The goods are copied, so the caller's list may go away; the run is only pointed to and must
    // stay alive.
    _fateList = fateGoods;
    _context = &run;
    for (size_t i = 0; i < _cards.size(); ++i) {
        ui::Button* button = _cards[i].Get();
        if (button == nullptr) continue;
        ui::Text* label = ui::ButtonLabel(*button);
        // The size check comes first and guards the element access. Cards keep their list
        // position: if entry 1 of three has no Type, the first and third cards show and the second
        // stays hidden.
        const bool shown = i < _fateList.size() && _fateList[i].Type != nullptr;
        if (label != nullptr) {
            label->SetText(shown ? Format("\"{0}\"", _fateList[i].Display()->GetName()) : std::string());
            ui::Color color = ui::Color::White();
            if (shown) {
                // A grade without a preset keeps the white set above, which also resets the colour
                // left by earlier goods.
                if (auto preset = _colorContainer->Item(_fateList[i].Grade())) color = preset->Value();
            }
            label->SetColor(color);
        }
        // An empty card shows nothing in the terminal.
        button->GetNode().SetActive(shown);
    }
}

void FateInfoView::OnClick(int32_t index) {
    // OnClick is public, so any index may come in; a negative one, one past the list or a call
    // without a run is ignored.
    if (index < 0 || static_cast<size_t>(index) >= _fateList.size() || _context == nullptr) return;
    SkillInfoDialog::Open(_skillInfoDialogTemplate, _fateList[static_cast<size_t>(index)], *_context);
}

void FateInfoView::Clear() {
    // Emptying the list and dropping the run both make OnClick return early; the cards themselves
    // are not hidden here.
    _fateList.clear();
    _context = nullptr;
}

}  // namespace qel
