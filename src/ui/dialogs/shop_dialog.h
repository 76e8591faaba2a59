#pragma once

// The shop: a free-gem slot that plays a rewarded ad a limited number of times a day, a row of gem
// cards sold for money through the platform store, and one package slot that pages through the
// package products by sort order. ShopDialogHandler opens it (the server must agree first); the
// dialog notices fate experience gained while a purchase runs and reports it after the purchase's
// result box.
//
//   auto handle = ShopDialog::PrepareModal(ShopDialog::Template());
//   handle->WithDialog([&](ShopDialog* d) {
//       if (d) { d->Analytics = analytics; d->Init(G::RemoteKeeper(), G::InAppPurchaseManager(), G::AdvertManager()); }
//   });
//   handle->Show();
//
// Keys: a watches the free-gem ad, 1 to 9 buy a gem card, b buys the package on display, < and >
// page the packages, x or Esc closes. The requests and the ad wait run as tasks of the dialog and
// end when it closes; a purchase runs on the application component and shows its boxes even when
// the shop has closed meanwhile.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/i_parameterized_game_event_listener.h"
#include "data/pellan_support/shop_product.h"
#include "platform/task/task.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/material.h"
#include "platform/ui/object_template.h"
#include "platform/ui/text.h"
#include "ui/asset_containers.h"
#include "ui/ui_dialog_t.h"
#include "userdata/i_user_context_keeper.h"

namespace qel {

class AdvertManager;
class GameEvent;
class IAnalyticsEventLogger;
class InAppPurchaseManager;
class ParameterizedGameEvent;

// One gem card: the product it sells (template data) and its price text.
class ShopProductCard : public platform::ui::Component {
  public:
    int32_t ProductId = 0;
    platform::ui::WeakRef<platform::ui::Text> _price;
    platform::ui::WeakRef<platform::ui::Button> _button;

    void Price(const std::string& text) {
        if (auto* price = _price.Get()) price->SetText(text);
    }
};

class ShopDialog : public UiDialogT<ShopDialog>, public IParameterizedGameEventListener {
  public:
    using ShopProduct = Vrel::PellanSupport::GameCommon::Data::ShopProduct;
    using IUserContext = Vrel::PellanSupport::GameCommon::Model::IUserContext;

    static constexpr const char* kTemplateAddress = "Shop";
    // The gem cards the template holds at most (keys 1 to 9).
    static constexpr size_t kMaxGemCards = 9;

    // The template builds one gem card per gem product of the shop table, in sort order.
    static void RegisterTemplate();
    static platform::ui::ObjectTemplate<ShopDialog> Template() {
        return platform::ui::ObjectTemplate<ShopDialog>(kTemplateAddress);
    }

    ShopDialog();
    ~ShopDialog() override;

    // Given by the opener before Init.
    IAnalyticsEventLogger* Analytics = nullptr;
    // The account-change channels the fate-experience watch listens to while the dialog is open;
    // the game component's when unset.
    void SetUserChangeChannels(ParameterizedGameEvent* user, ParameterizedGameEvent* statistics);
    // Raised before the fate-experience box (optional).
    void SetFateExpChangedEvent(GameEvent* channel) { _fateExpChangedEvent = channel; }

    void Init(const Vrel::IUserContextKeeper& ucKeeper, InAppPurchaseManager* iap, AdvertManager* ad);

    void OnAdWatchSlotClicked();
    void OnPurchaseClick(ShopProductCard& card);
    // The card at index of the template's list; an index outside it is refused.
    void OnPurchaseClick(size_t cardIndex);
    void OnSpecialPackageClick();
    void OnPrevClick();
    void OnNextClick();
    void OnUserContextChanged(const IGameEventParameter* parameter);
    void OnEventRaised(const IGameEventParameter* parameter) override { OnUserContextChanged(parameter); }
    void BlockAdButton(bool block);

    std::shared_ptr<const ShopProduct> SelectedPackage() const;
    int32_t SpecialPackageTableId() const;
    SpriteContainer& Illusts() { return _illustContainer; }

    std::shared_ptr<UiDialog::IResult> GetResult() override;
    void OnHide() override;

    // Read by tests and the terminal.
    int32_t GainedExp() const { return _gainedExp; }
    const std::string& LevelText() const { return _levelText; }
    size_t SpecialPackageIndex() const { return _specialPackageIndex; }
    const std::vector<std::shared_ptr<const ShopProduct>>& SpecialPackages() const { return _specialPackages; }
    const std::vector<platform::ui::WeakRef<ShopProductCard>>& Cards() const { return _shopProductCardList; }
    bool IsBusy() const;

    // The text of a purchased package's slot: "구매 완료", the remaining validity, or "구매 불가".
    static std::string PurchasedText(const IUserContext* uc, int32_t productId);

    // Bound by the template.
    platform::ui::WeakRef<platform::ui::Node> _curtain;
    platform::ui::WeakRef<platform::ui::Text> _dailyCount;
    platform::ui::WeakRef<platform::ui::Button> _adSlot;
    platform::ui::WeakRef<platform::ui::Text> _specialPackagePrice;
    platform::ui::WeakRef<platform::ui::Text> _specialPackageTitle;
    platform::ui::WeakRef<platform::ui::Text> _specialPackageDesc;
    platform::ui::WeakRef<platform::ui::Button> _specialPackageSlot;
    platform::ui::WeakRef<platform::ui::Button> _prev;
    platform::ui::WeakRef<platform::ui::Button> _next;
    platform::ui::WeakRef<platform::ui::Image> _illust;
    std::vector<platform::ui::WeakRef<ShopProductCard>> _shopProductCardList;
    // Seconds of the ad requests.
    int32_t _requestTimeout = 10;

  private:
    void InitAdSlot();
    void RefreshAdSlot();
    void RemainCount(int32_t count, bool mayEnable);
    void InitGemSlots();
    void InitSpecialPackageSlot();
    void SetSpecialPackageUi(const ShopProduct* product);
    void RefreshSpecialPackageSlot();
    void OnPurchaseClickInternal(int32_t productId, std::function<void()> refresh);
    platform::Task<void> WatchAd();
    platform::Task<void> ReceiveAdReward();
    platform::Task<void> RunPurchase(int32_t productId, std::function<void()> refresh);
    platform::Task<void> ShowBuyResult(std::shared_ptr<const ShopProduct> product);
    // The purchase box alone, for a shop that has gone meanwhile.
    static platform::Task<void> ShowBuyResultWithout(std::shared_ptr<const ShopProduct> product);
    static void HandleRequestError(int32_t code, const std::string& title);
    void ShowCurtain(bool shown);
    void Listen(bool listen);
    std::shared_ptr<IUserContext> Account() const;

    const Vrel::IUserContextKeeper* _ucKeeper = nullptr;
    InAppPurchaseManager* _iap = nullptr;
    AdvertManager* _ad = nullptr;
    std::shared_ptr<platform::ui::Material> _imageGrayScaleMaterial =
        std::make_shared<platform::ui::Material>("GrayScale");
    size_t _specialPackageIndex = 0;
    std::vector<std::shared_ptr<const ShopProduct>> _specialPackages;
    int32_t _gainedExp = 0;
    std::string _levelText;
    SpriteContainer _illustContainer;
    GameEvent* _fateExpChangedEvent = nullptr;
    ParameterizedGameEvent* _userChannel = nullptr;
    ParameterizedGameEvent* _statisticsChannel = nullptr;
    bool _channelsGiven = false;
    bool _listening = false;
    int _running = 0;
    // Shared with the callbacks of a purchase, which may outlive the dialog.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace qel
