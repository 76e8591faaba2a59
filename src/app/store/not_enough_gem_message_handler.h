#pragma once

// The prompt shown wherever gems run short (a gem-price purchase, a reward refresh for gems): it
// says so and offers the shop; yes opens it over the game component.
//
//   buyProcess.SetNotEnoughGemHandler(NotEnoughGemMessageHandler::Shared().AsHandler());
//
// Main thread only.

#include <functional>

namespace qel {

class ShopDialogHandler;

class NotEnoughGemMessageHandler {
  public:
    // shopDialogHandler: the shop opener; the shared one when null.
    explicit NotEnoughGemMessageHandler(ShopDialogHandler* shopDialogHandler = nullptr)
        : _shopDialogHandler(shopDialogHandler) {}

    static NotEnoughGemMessageHandler& Shared();

    // The yes/no prompt; only yes opens the shop.
    void Show();
    // Show, as BuyShopProductProcess::SetNotEnoughGemHandler takes it.
    std::function<void()> AsHandler();

  private:
    ShopDialogHandler* _shopDialogHandler;
};

}  // namespace qel
