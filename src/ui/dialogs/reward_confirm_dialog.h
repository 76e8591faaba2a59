#pragma once

// The preview of an item or a skill before it is taken: its icon, grade and name, its flavour text and
// one line per change it makes to the run (stats, emblems gained, raised or removed, skill recoveries, a
// skill learnt, replaced or raised), as many lines as the goods needs. OK plays "SFX_GetReward", runs the
// confirm action and closes; cancel closes. It changes nothing itself.
//
//   bool taken = co_await RewardConfirmDialog::Ask(goods, run);   // what the reward selection awaits
//
// or by hand:
//   auto handle = RewardConfirmDialog::PrepareModal(RewardConfirmDialog::Template());
//   handle->WithDialog([&](RewardConfirmDialog* d) { if (d) { d->Init(goods, run); d->_confirmAction = take; } });
//   handle->Show();

#include <functional>
#include <memory>
#include <vector>

#include "adventure/adventure_context.h"
#include "data/goods.h"
#include "platform/task/task.h"
#include "platform/ui/image.h"
#include "platform/ui/node.h"
#include "platform/ui/object.h"
#include "platform/ui/object_template.h"
#include "platform/ui/text.h"
#include "ui/asset_containers.h"
#include "ui/ui_dialog_t.h"

namespace qel {

class RewardConfirmDialog : public UiDialogT<RewardConfirmDialog> {
  public:
    static constexpr const char* kTemplateAddress = "RewardConfirm";

    static void RegisterTemplate();
    static platform::ui::ObjectTemplate<RewardConfirmDialog> Template() {
        return platform::ui::ObjectTemplate<RewardConfirmDialog>(kTemplateAddress);
    }
    // Shows the preview modally and completes when it is hidden: true when the player confirmed. Without
    // the dialog's template there is nothing to preview, and the choice stands (true).
    static platform::Task<bool> Ask(GameCommon::Data::Goods goods, const Vrel::Game::AdventureContext& run);

    // Drops the previous preview's lines and builds this one's.
    void Init(const GameCommon::Data::Goods& goods, const Vrel::Game::AdventureContext& run);
    void ConfirmReward(std::function<void()> action) { _confirmAction = std::move(action); }
    void OnOK();
    void OnCancel();

    // The preview lines made by the last Init, in their order on the screen.
    const std::vector<platform::ui::WeakRef<platform::ui::Node>>& Lines() const { return _optionObjects; }

    std::function<void()> _confirmAction;
    platform::ui::WeakRef<platform::ui::Node> _slotContainer;
    platform::ui::WeakRef<platform::ui::Node> _buttons;
    platform::ui::WeakRef<platform::ui::Image> _icon;
    platform::ui::WeakRef<platform::ui::Image> _gradeGem;
    platform::ui::WeakRef<platform::ui::Image> _iconFrame;
    platform::ui::WeakRef<platform::ui::Text> _grade;
    platform::ui::WeakRef<platform::ui::Text> _name;
    platform::ui::WeakRef<platform::ui::Text> _flavorText;
    std::shared_ptr<IconContainerMap> _iconContainerMap = std::make_shared<IconContainerMap>();
    std::shared_ptr<GradeTypeSpriteContainer> _gemContainerMap = std::make_shared<GradeTypeSpriteContainer>();
    std::shared_ptr<GradeTypeColorContainer> _gradeColorContainerMap = std::make_shared<GradeTypeColorContainer>();

  private:
    void ClearLines();
    void AddItemLines(const GameCommon::Data::Goods& goods, const Vrel::Game::AdventureContext& run);
    platform::ui::Node& NewLine();

    std::vector<platform::ui::WeakRef<platform::ui::Node>> _optionObjects;
};

}  // namespace qel
