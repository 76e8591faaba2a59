#pragma once

// One stat explained: its icon in its colour, the value row's name and description. A StatInfoCard (a
// stat's icon, name and amount on a button) opens it for its stat.
//
//   auto handle = StatsInfoDialog::PrepareModal(StatsInfoDialog::Template());
//   handle->WithDialog([](StatsInfoDialog* d) { if (d) d->Init(Value::TableId::Attack, "Attack"); });
//   handle->Show();

#include <cstdint>
#include <memory>
#include <string>

#include "data/i_stats.h"
#include "platform/ui/button.h"
#include "platform/ui/component.h"
#include "platform/ui/image.h"
#include "platform/ui/object.h"
#include "platform/ui/object_template.h"
#include "platform/ui/template_builder.h"
#include "platform/ui/text.h"
#include "ui/asset_containers.h"
#include "ui/ui_dialog_t.h"

namespace qel {

class StatsInfoDialog : public UiDialogT<StatsInfoDialog> {
  public:
    static constexpr const char* kTemplateAddress = "StatsInfo";

    static void RegisterTemplate();
    static platform::ui::ObjectTemplate<StatsInfoDialog> Template() {
        return platform::ui::ObjectTemplate<StatsInfoDialog>(kTemplateAddress);
    }

    // The value row of valueId gives name and description; statName picks icon and colour.
    void Init(int32_t valueId, const std::string& statName);

    platform::ui::WeakRef<platform::ui::Image> _icon;
    platform::ui::WeakRef<platform::ui::Text> _name;
    platform::ui::WeakRef<platform::ui::Text> _desc;
    std::shared_ptr<SpriteContainer> _statIconContainer = std::make_shared<SpriteContainer>();
    std::shared_ptr<ColorContainer> _statColorContainer = std::make_shared<ColorContainer>();
};

// A stat on a button: the value row's name (the stat name without a row), the amount in the stat's
// colour. A click opens the stat's StatsInfoDialog.
class StatInfoCard : public platform::ui::Component {
  public:
    // The card's button in parent, bound to the value row of valueId.
    static StatInfoCard& Build(const platform::ui::TemplateBuilder& parent, std::string name, int32_t valueId);

    // "Attack", "Defense", "Hp", "CriticalChance" or "DodgeChance": the icon, the colour and the label.
    void SetStatName(const std::string& statName);
    void SetAmount(const std::string& amount);
    // The stat's name and its amount in stats: "{0:N0}" of the number, "{0:N0}%" of a chance.
    void Show(const std::string& statName, const GameCommon::Data::IStats& stats);
    static std::string AmountText(const std::string& statName, const GameCommon::Data::IStats& stats);
    const std::string& StatName() const { return _statname; }
    int32_t ValueId() const { return _valueId; }
    void OnClick(int32_t valueId);

    const std::shared_ptr<SpriteContainer>& Icons() const { return _statIconContainer; }
    const std::shared_ptr<ColorContainer>& Colors() const { return _statColorContainer; }

    platform::ui::WeakRef<platform::ui::Image> _icon;
    platform::ui::WeakRef<platform::ui::Text> _label;
    platform::ui::WeakRef<platform::ui::Text> _amount;
    platform::ui::WeakRef<platform::ui::Button> _button;
    std::string _statname;
    int32_t _valueId = 0;
    std::shared_ptr<SpriteContainer> _statIconContainer = std::make_shared<SpriteContainer>();
    std::shared_ptr<ColorContainer> _statColorContainer = std::make_shared<ColorContainer>();
    platform::ui::ObjectTemplate<StatsInfoDialog> _infoTemplate = StatsInfoDialog::Template();
};

// The colour of a key in a colour container; opaque white when it has none.
platform::ui::Color ColorOr(const IColorContainer& colors, const std::string& key);

}  // namespace qel
