/*
 * Shows an emblem with one card per level. RegisterTemplate describes the dialog's nodes once,
 * with a fixed number of level cards; Init then fills them for one emblem and hides those it does
 * not need. Each level card takes its colours from the tier and from whether it is the held level,
 * while its text is set separately.
 */
#include "ui/dialogs/emblem_info_dialog.h"

#include <algorithm>

#include "adventure/emblem_extensions.h"
#include "adventure/number_extensions.h"
#include "base/format.h"
#include "core/log_manager.h"
#include "ui/dialogs/info_dialog_layout.h"
#include "ui/localization.h"

namespace qel {

namespace ui = platform::ui;
using Vrel::Game::EmblemExtensions;
using Vrel::Game::IntExtensions;

platform::ui::Color TierColor(const IIntTypeColorContainer& colors, int32_t tier) {
    if (auto preset = colors.Item(tier)) return preset->Value();
    return platform::ui::Color::White();
}

EmblemLevelInfoCard& EmblemLevelInfoCard::Build(const ui::TemplateBuilder& parent, std::string name) {
    ui::TemplateBuilder row = parent.AddRow(std::move(name), 1);
    auto& card = row.Add<EmblemLevelInfoCard>();
    card._bg = &row.AddImage("Bg");
    card._level = &row.AddText("Level");
    card._levelText = &row.AddText("LevelText");
    return card;
}

void EmblemLevelInfoCard::SetLevelInfo(int32_t level, int32_t tier, bool current) {
    const ui::Color color = TierColor(*_tierColorContainer, tier);
    if (ui::Text* label = _level.Get()) {
        label->SetText(Format("{0} :", IntExtensions::ToLevelString(level)));
        label->SetColor(color);
    }
    if (ui::Text* text = _levelText.Get()) {
        // The level text changes only between its two presets; the tier colours the label and, on
        // the current level, the background.
        text->SetColor(current ? _emblemTextCurrent.Value() : _emblemTextDefault.Value());
    }
    // The current card's background takes the tier's colour but the default's alpha, so with the
    // 0.5 preset it stays half transparent.
    if (ui::Image* bg = _bg.Get())
        bg->SetColor(current ? color.WithAlpha(_emblemBgDefault.Value().a) : _emblemBgDefault.Value());
}

void EmblemLevelInfoCard::SetLevelText(const std::string& text) {
    if (ui::Text* t = _levelText.Get()) t->SetText(text);
}

void EmblemLevelInfoCard::SetLevelTitle(const std::string& title) {
    if (ui::Text* label = _level.Get()) label->SetText(title);
}

void EmblemLevelInfoCard::PostAddPrefixInLevel(const std::string& prefix) {
    // Reads the label back, so it must follow SetLevelInfo or SetLevelTitle, which overwrite it.
    // Calling it twice adds two prefixes.
    if (ui::Text* label = _level.Get()) label->SetText(Format("{0} {1}", prefix, label->GetText()));
}

void EmblemInfoDialog::RegisterTemplate() {
    ui::NodeTemplates::Register(kTemplateAddress, [](ui::Node& root) {
        ui::TemplateBuilder box(root);
        auto& dialog = box.Add<EmblemInfoDialog>();
        box.AsPanel().Hidden();
        dialog._name = &box.AddTitle("Name");
        dialog._text = &box.AddText("Text");
        ui::TemplateBuilder levels = box.AddColumn("Levels");
        for (size_t i = 0; i < kLevelCards; ++i)
            dialog._cards.emplace_back(
                &EmblemLevelInfoCard::Build(levels, Format("Level{0}", static_cast<int32_t>(i + 1))));
        dialogs_detail::AddCloseButton(box, dialog);
    });
}

void EmblemInfoDialog::Init(const GameCommon::Data::Emblem& emblem, int32_t level) {
    if (ui::Text* name = _name.Get())
        name->SetText(Format("{0} ({1})", emblem.Name, IntExtensions::ToLevelString(level)));
    if (ui::Text* text = _text.Get()) text->SetText(emblem.Text);
    // A negative maximum becomes 0 before the cast to size_t below, where it would turn into a
    // huge number and set off the warning.
    const int32_t maxLevel = std::max(0, emblem.MaxLevel);
    if (static_cast<size_t>(maxLevel) > _cards.size()) {
        LogManager::GetLogger("EmblemInfoDialog")
            ->WarnFormat("Emblem {0} has {1} levels; {2} are shown.", emblem.Id, maxLevel,
                         static_cast<int32_t>(_cards.size()));
    }
    for (size_t i = 0; i < _cards.size(); ++i) {
        EmblemLevelInfoCard* card = _cards[i].Get();
        if (card == nullptr) continue;
        // Cards count from 0 and levels from 1. With 10 cards and a maximum of 5, cards 0 to 4
        // show levels 1 to 5 and the rest are hidden.
        const int32_t l = static_cast<int32_t>(i) + 1;
        const bool shown = l <= maxLevel;
        card->GetNode().SetActive(shown);
        if (!shown) continue;
        // A level without an effect still gets its card, coloured as tier 0.
        const auto* effect = emblem[l];
        card->SetLevelInfo(l, effect != nullptr ? effect->Tier : 0, l == level);
        card->SetLevelText(EmblemExtensions::GetLevelText(emblem, l));
    }
}

}  // namespace qel
