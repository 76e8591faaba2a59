#pragma once

// What scenario and character selection share: the account's fate level and gems at the top,
// the gem button that opens the shop, the fate-level help box, the curtain that blocks input
// while a gem-price purchase runs, and the account-change listener that keeps the two texts
// current. The opener sets Analytics, the purchase road, the shop opener and the user-change
// channel; each may stay unset (a purchase without a road reports the product as invalid).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/services/event_type.h"
#include "app/services/i_analytics_event_logger.h"
#include "core/i_parameterized_game_event_listener.h"
#include "core/parameterized_game_event.h"
#include "platform/ui/button.h"
#include "platform/ui/object.h"
#include "platform/ui/template_builder.h"
#include "platform/ui/text.h"
#include "ui/dialogs/dialog_layout.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/ui_dialog_t.h"
#include "userdata/i_user_context_keeper.h"

namespace qel {

namespace dialogs_detail {

// The texts and checks both selection dialogs make of the account; they work on none too.
std::string FateLevelText(const Vrel::PellanSupport::GameCommon::Model::IUserContext* uc);
std::string GemText(const Vrel::PellanSupport::GameCommon::Model::IUserContext* uc);
// The fate-level help box; nothing without a fate-level row.
void ShowFateInfo(const Vrel::PellanSupport::GameCommon::Model::IUserContext* uc);
// Which of the two texts a user-record change touches.
struct TopBarChange {
    bool fateLevel = false;
    bool gem = false;
};
TopBarChange ReadUserChange(const IGameEventParameter* param);
// Shows the result code's text in an Ok box captioned "구매 안내" (no purchase road set).
void ReportInvalidProduct();

}  // namespace dialogs_detail

template <class T>
class AccountSelectionDialog : public UiDialogT<T>, public IParameterizedGameEventListener {
  public:
    using IUserContext = Vrel::PellanSupport::GameCommon::Model::IUserContext;

    // Set by the opener; may be empty.
    IAnalyticsEventLogger* Analytics = nullptr;
    IBuyShopProductProcess* BuyShopProductProcess = nullptr;
    OpenShopAction ShopDialogHandler;

    ~AccountSelectionDialog() override { SetUserChangedEvent(nullptr); }

    // The user-record change channel of the game component; listened to while the dialog lives.
    void SetUserChangedEvent(std::shared_ptr<ParameterizedGameEvent> channel) {
        if (_userChanged) _userChanged->UnregisterListener(this);
        _userChanged = std::move(channel);
        if (_userChanged) _userChanged->RegisterListener(this);
    }

    void BuyGem() {
        if (ShopDialogHandler) ShopDialogHandler(*this);
    }
    void BlockBuyGemButton(bool block) {
        if (auto* button = _plusButton.Get()) button->SetInteractable(!block);
    }
    void ShowFateInfo() { dialogs_detail::ShowFateInfo(Account().get()); }

    // Account changes: the fate level and the gems; others are ignored.
    void OnUserContextChanged(const IGameEventParameter* param) {
        dialogs_detail::TopBarChange change = dialogs_detail::ReadUserChange(param);
        if (change.fateLevel) UpdateFateLevelText();
        if (change.gem) UpdateGemText();
    }
    void OnEventRaised(const IGameEventParameter* param) override { OnUserContextChanged(param); }

    // Bound by the template.
    platform::ui::WeakRef<platform::ui::Text> _gem;
    platform::ui::WeakRef<platform::ui::Text> _fateLevel;
    platform::ui::WeakRef<platform::ui::Button> _plusButton;
    platform::ui::WeakRef<platform::ui::Node> _curtain;

  protected:
    std::shared_ptr<IUserContext> Account() const { return _ucKeeper ? _ucKeeper->Uc() : nullptr; }
    void UpdateFateLevelText() {
        if (auto* text = _fateLevel.Get()) text->SetText(dialogs_detail::FateLevelText(Account().get()));
    }
    void UpdateGemText() {
        if (auto* text = _gem.Get()) text->SetText(dialogs_detail::GemText(Account().get()));
    }
    void ShowCurtain(bool shown) {
        if (auto* node = _curtain.Get()) node->SetActive(shown);
    }

    // The purchase with the curtain up until it completes; onSuccess after a granted one.
    void BuyShopProduct(int32_t productId, int32_t promotion, std::function<void()> refresh, EventType bought) {
        IBuyShopProductProcess* process = BuyShopProductProcess;
        if (process == nullptr) {
            dialogs_detail::ReportInvalidProduct();
            return;
        }
        ShowCurtain(true);
        process->OnRefreshState = std::move(refresh);
        platform::ui::WeakRef<T> self(static_cast<T*>(this));
        process->Begin(productId, promotion, Account(), [self, process, productId, bought](bool success) {
            process->OnRefreshState = nullptr;
            T* dialog = self.Get();
            if (dialog == nullptr) return;
            dialog->ShowCurtain(false);
            if (success && dialog->Analytics != nullptr)
                dialog->Analytics->Event(bought, 0, std::to_string(productId));
        });
    }

    // Builds the shared top bar (fate level, gems, the gem and help buttons) and the curtain.
    void BuildTopBar(const platform::ui::TemplateBuilder& root) {
        platform::ui::TemplateBuilder bar = root.AddRow("TopBar", 3);
        _fateLevel = &bar.AddText("FateLevel");
        _gem = &bar.AddText("Gem");
        platform::ui::Button& plus = dialogs_detail::LocalisedButton(bar, "Plus", "보석 구매", U"g");
        _plusButton = &plus;
        platform::ui::WeakRef<T> self(static_cast<T*>(this));
        plus.AddPersistentClickListener([self] {
            if (T* dialog = self.Get()) dialog->BuyGem();
        });
        dialogs_detail::LocalisedButton(bar, "FateInfo", "운명 레벨", U"f").AddPersistentClickListener([self] {
            if (T* dialog = self.Get()) dialog->ShowFateInfo();
        });
    }
    void BuildCurtain(const platform::ui::TemplateBuilder& root) {
        platform::ui::TemplateBuilder curtain = root.AddPanel("Curtain");
        curtain.Hidden();
        curtain.AddText("Wait", "…");
        _curtain = &curtain.GetNode();
    }

    const Vrel::IUserContextKeeper* _ucKeeper = nullptr;

  private:
    std::shared_ptr<ParameterizedGameEvent> _userChanged;
};

}  // namespace qel
