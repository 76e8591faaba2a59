/*
 * Lays the top bar out as a row of named widgets and later writes values into them. Build binds
 * the weak references that the setters use, so a setter called on an unbound or destroyed widget
 * does nothing.
 */
#include "adventure/main_scene/main_scene_top_accessor.h"

#include "base/format.h"
#include "core/nls.h"

namespace qel::Vrel::Game {

MainSceneTopAccessor& MainSceneTopAccessor::Build(const platform::ui::TemplateBuilder& parent) {
    // Widgets appear in the order they are added, so moving a line below changes the bar's layout.
    platform::ui::TemplateBuilder bar = parent.AddRow("TopBar", 3);
    auto& accessor = bar.Add<MainSceneTopAccessor>();
    accessor._gem = &bar.AddText("Gem");
    accessor._name = &bar.AddText("Name");
    accessor._icon = &bar.AddImage("Icon");
    accessor._hpLabel = &bar.AddText("HpLabel", Nls::Str("체력"));
    accessor._hpBar = &bar.AddBar("HpBar", 1);
    accessor._hpInfo = &bar.AddText("Hp");
    accessor._act = &bar.AddText("Act");
    accessor._progressBar = &bar.AddBar("ProgressBar", 0);
    accessor._progress = &bar.AddText("Progress");
    return accessor;
}

// Only the hp caption is rewritten here. The gem caption is looked up inside Gem, so after a
// language change Gem must be called again with the current amount.
void MainSceneTopAccessor::RefreshLabels() {
    if (auto* text = _hpLabel.Get()) text->SetText(Nls::Str("체력"));
}

void MainSceneTopAccessor::Gem(int64_t gem) {
    if (auto* text = _gem.Get()) text->SetText(Nls::Str("보석") + " " + Format("{0:N0}", gem));
}

void MainSceneTopAccessor::Name(const std::string& name) {
    if (auto* text = _name.Get()) text->SetText(name);
}

void MainSceneTopAccessor::Character(const GameCommon::Data::IDisplay* display) {
    if (auto* image = _icon.Get()) image->SetSprite(display != nullptr ? display->GetImage() : std::string());
}

void MainSceneTopAccessor::HpInfo(int32_t hp, int32_t maxHp) {
    if (auto* text = _hpInfo.Get()) text->SetText(Format("{0:N0}/{1:N0}", hp, maxHp));
    // A maximum of zero or less empties the bar instead of dividing by it; 84 of 120 fills it to
    // 0.7.
    if (auto* bar = _hpBar.Get()) bar->SetFillAmount(maxHp > 0 ? static_cast<float>(hp) / static_cast<float>(maxHp) : 0.0f);
}

void MainSceneTopAccessor::Act(int32_t act) {
    if (auto* text = _act.Get()) text->SetText(Format("Act {0:N0}", act));
}

void MainSceneTopAccessor::Progress(int32_t progress, int32_t total) {
    // Guarded like the hp bar: 3 of 5 fills 0.6, and a total of 0 gives an empty bar.
    if (auto* bar = _progressBar.Get())
        bar->SetFillAmount(total > 0 ? static_cast<float>(progress) / static_cast<float>(total) : 0.0f);
    if (auto* text = _progress.Get()) text->SetText(Format("{0}/{1}", progress, total));
}

}  // namespace qel::Vrel::Game
