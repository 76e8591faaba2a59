#pragma once

// The first step of a new run: page through the scenarios by sort order, read the synopsis as
// it types out (a tap speeds it up), pick a difficulty from 1 to 8 (3 and above open once the
// one below was cleared on any scenario), buy a scenario the account does not own, confirm.
//
//   auto handle = SelectScenarioDialog::PrepareModal(SelectScenarioDialog::Template());
//   handle->WithDialog([&](SelectScenarioDialog* d) {
//       d->Analytics = analytics; d->BuyShopProductProcess = &buyer;
//       d->Init(G::RemoteKeeper());
//       d->OnSelect = [](const SelectScenarioDialog::Result& r) { … };
//   });
//   handle->Show();
//
// The dialog stays open after the choice; the opener closes it. The last choice is kept in
// the stored play settings (written only when it changed), the highest sort order viewed in
// the auxiliary settings. Keys: < and > page, - and + change the difficulty, Enter selects,
// b buys, g buys gems, f explains the fate level.

#include <cstdint>
#include <functional>
#include <memory>

#include "data/pellan_support/difficulty.h"
#include "data/scenario.h"
#include "platform/ui/image.h"
#include "platform/ui/input.h"
#include "platform/ui/material.h"
#include "platform/ui/object_template.h"
#include "platform/ui/typewriter.h"
#include "ui/asset_containers.h"
#include "ui/dialogs/account_selection_dialog.h"

namespace qel {

class SelectScenarioDialog : public AccountSelectionDialog<SelectScenarioDialog>, public platform::ui::TapReceiver {
  public:
    using Kind = Vrel::PellanSupport::GameCommon::Data::Difficulty::Kind;
    using Scenario = GameCommon::Data::Scenario;

    static constexpr const char* kTemplateAddress = "SelectScenario";
    static constexpr int32_t kEasiest = 1;
    static constexpr int32_t kHardest = 8;

    class Result : public UiDialog::IResult {
      public:
        Result(int32_t tableId, Kind difficulty) : TableId(tableId), Difficulty(difficulty) {}
        int32_t TableId;
        Kind Difficulty;
    };

    static void RegisterTemplate();
    static platform::ui::ObjectTemplate<SelectScenarioDialog> Template() {
        return platform::ui::ObjectTemplate<SelectScenarioDialog>(kTemplateAddress);
    }

    // The stored difficulty as the dialog starts with it: a value outside 1 to 8 is brought
    // into range, a missing one (0) is Hard.
    static int32_t StoredDifficulty(int32_t stored);

    std::function<void(const Result&)> OnSelect;

    void Init(const Vrel::IUserContextKeeper& keeper);

    void SelectOk();
    void PrevScenario();
    void NextScenario();
    void MakeEasier();
    void MakeHarder();
    void BuyScenario();
    void OnPlayFinish();
    void RefreshState();

    bool OnTap() override;

    const std::shared_ptr<Scenario>& CurrentScenario() const { return _scenario; }
    int32_t CurrentDifficulty() const { return _difficulty; }
    SpriteContainer& Illusts() { return _illustContainer; }

    // Bound by the template.
    platform::ui::WeakRef<platform::ui::Text> _title;
    platform::ui::WeakRef<platform::ui::Typewriter> _animatedDesc;
    platform::ui::WeakRef<platform::ui::Text> _price;
    platform::ui::WeakRef<platform::ui::Image> _illust;
    platform::ui::WeakRef<platform::ui::Button> _selectButton;
    platform::ui::WeakRef<platform::ui::Button> _prevScenario;
    platform::ui::WeakRef<platform::ui::Button> _nextScenario;
    platform::ui::WeakRef<platform::ui::Button> _buyButton;
    platform::ui::WeakRef<platform::ui::Node> _notification;
    platform::ui::WeakRef<platform::ui::Text> _difficultyName;
    platform::ui::WeakRef<platform::ui::Text> _difficultyDesc;
    platform::ui::WeakRef<platform::ui::Button> _easier;
    platform::ui::WeakRef<platform::ui::Button> _harder;

  protected:
    void OnEnable() override;

  private:
    void SetScenarioUIs(const Scenario* current);
    void SetDifficultyUIs(int32_t difficulty);
    void UpdatePromotionUi(int32_t sortOrder);
    void ShowText();
    bool Owns(int32_t scenarioId) const;

    std::shared_ptr<Scenario> _scenario;
    int32_t _difficulty = static_cast<int32_t>(Kind::Hard);
    bool _playFinished = true;
    SpriteContainer _illustContainer;
    std::shared_ptr<platform::ui::Material> _imageGrayScaleMaterial =
        std::make_shared<platform::ui::Material>("GrayScale");
};

}  // namespace qel
