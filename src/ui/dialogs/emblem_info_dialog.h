#pragma once

// An emblem explained: its name with the held level, its description and one card per level with the
// level's text, the held level highlighted. EmblemLevelInfoCard is also the level card of the reward
// preview.
//
//   auto handle = EmblemInfoDialog::PrepareModal(EmblemInfoDialog::Template());
//   handle->WithDialog([&](EmblemInfoDialog* d) { if (d) d->Init(*emblemRow, heldLevel); });
//   handle->Show();

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/emblem.h"
#include "platform/ui/component.h"
#include "platform/ui/image.h"
#include "platform/ui/object.h"
#include "platform/ui/object_template.h"
#include "platform/ui/template_builder.h"
#include "platform/ui/text.h"
#include "ui/asset_containers.h"
#include "ui/color_preset.h"
#include "ui/ui_dialog_t.h"

namespace qel {

class EmblemLevelInfoCard : public platform::ui::Component {
  public:
    static EmblemLevelInfoCard& Build(const platform::ui::TemplateBuilder& parent, std::string name);

    // The label "Lv. {level} :" in the tier's colour; the level text and the background highlighted when
    // current.
    void SetLevelInfo(int32_t level, int32_t tier, bool current);
    void SetLevelText(const std::string& text);
    void SetLevelTitle(const std::string& title);
    // "{prefix} {label}".
    void PostAddPrefixInLevel(const std::string& prefix);

    platform::ui::WeakRef<platform::ui::Text> _level;
    platform::ui::WeakRef<platform::ui::Text> _levelText;
    platform::ui::WeakRef<platform::ui::Image> _bg;
    ColorPreset _emblemTextDefault{platform::ui::Color{0.8f, 0.8f, 0.8f, 1}};
    ColorPreset _emblemTextCurrent{platform::ui::Color::White()};
    ColorPreset _emblemBgDefault{platform::ui::Color{0, 0, 0, 0.5f}};
    std::shared_ptr<IntTypeColorContainer> _tierColorContainer = std::make_shared<IntTypeColorContainer>();
};

class EmblemInfoDialog : public UiDialogT<EmblemInfoDialog> {
  public:
    static constexpr const char* kTemplateAddress = "EmblemInfo";
    // Levels past the last card are not shown.
    static constexpr size_t kLevelCards = 10;

    static void RegisterTemplate();
    static platform::ui::ObjectTemplate<EmblemInfoDialog> Template() {
        return platform::ui::ObjectTemplate<EmblemInfoDialog>(kTemplateAddress);
    }

    void Init(const GameCommon::Data::Emblem& emblem, int32_t level);

    platform::ui::WeakRef<platform::ui::Text> _name;
    platform::ui::WeakRef<platform::ui::Text> _text;
    std::vector<platform::ui::WeakRef<EmblemLevelInfoCard>> _cards;
};

// The colour of a tier; opaque white when the container has none.
platform::ui::Color TierColor(const IIntTypeColorContainer& colors, int32_t tier);

}  // namespace qel
