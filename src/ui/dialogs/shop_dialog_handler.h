#pragma once

// Opens the shop: tells the server that the player enters it (PqEnterShop with the account's
// hash) and shows the dialog only when the server agrees. One shop at a time; without a network
// the player is told so and nothing is sent.
//
//   ShopDialogHandler::Shared().OpenShop(*G::GameComponent());
//   selectionDialog->ShopDialogHandler = ShopDialogHandler::Shared().Action();
//
// The opened flag goes up when the server's answer arrives, not when the request leaves, so a
// second OpenShop during the request sends a second request, which the request channel refuses at
// once (-109) with its own box. Main thread only.

#include <functional>
#include <memory>
#include <optional>

#include "platform/task/task.h"
#include "platform/task/task_owner.h"
#include "platform/ui/component.h"
#include "platform/ui/object_template.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/shop_dialog.h"

namespace qel {

class GameEvent;
class IAnalyticsEventLogger;

class ShopDialogHandler {
  public:
    ShopDialogHandler();
    explicit ShopDialogHandler(platform::ui::ObjectTemplate<ShopDialog> shopTemplate);

    // The process's opener.
    static ShopDialogHandler& Shared();

    // Raised when an opening starts, and when the shop closes or fails to open (both optional).
    void SetOpenShopEvent(GameEvent* channel) { _openShopEvent = channel; }
    void SetCloseShopEvent(GameEvent* channel) { _closeShopEvent = channel; }
    // The analytics sink; G::Analytics when unset.
    void SetAnalytics(IAnalyticsEventLogger* analytics) { _analytics = analytics; }

    // runner: what the request runs on (the opening ends with it), a screen component or the game
    // component.
    void OpenShop(platform::TaskOwner& runner);
    void MarkOpened(bool opened) { _opened = opened; }
    bool IsOpened() const { return _opened; }

    // OpenShop as the selection dialogs take it.
    OpenShopAction Action();

  private:
    platform::Task<void> ProcessOpen();
    IAnalyticsEventLogger* Analytics() const;
    void RaiseClose() const;

    platform::ui::ObjectTemplate<ShopDialog> _shopTemplate;
    std::optional<IAnalyticsEventLogger*> _analytics;
    GameEvent* _openShopEvent = nullptr;
    GameEvent* _closeShopEvent = nullptr;
    std::shared_ptr<UiDialog::Handle> _shown;
    bool _opened = false;
};

}  // namespace qel
