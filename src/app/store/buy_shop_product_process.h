#pragma once

// Buys one shop product paid with gems (the scenarios and characters of the selection dialogs),
// with or without a discount promotion: the price question, the client's checks, the buy request
// and the outcome box. The goods and the spent gems reach the account through the account-change
// messages of the reply, which the game component applies.
//
// One purchase at a time: a Begin while one runs is refused with onComplete(false). The account
// checked is the one the purchase was begun with.
//
//   process.OnRefreshState = [&] { Redraw(); };
//   process.Begin(product->Id, promotion, account, [&](bool bought) { ... });
//
// Main thread only; its tasks run on the component.

#include <cstdint>
#include <functional>
#include <memory>

#include "core/i_log.h"
#include "platform/task/task.h"
#include "platform/ui/component.h"
#include "userdata/i_user_context.h"

namespace qel {

namespace Vrel::PellanSupport::GameCommon::Data {
struct ShopProduct;
}

class IPurchasePrompts;

class BuyShopProductProcess final : public platform::ui::Component {
  public:
    using ShopProduct = Vrel::PellanSupport::GameCommon::Data::ShopProduct;
    using UserContext = Vrel::PellanSupport::GameCommon::Model::IUserContext;

    BuyShopProductProcess();
    ~BuyShopProductProcess() override;

    // Called after the server granted the purchase, before the success box.
    std::function<void()> OnRefreshState;

    void SetPrompts(IPurchasePrompts* prompts) { _prompts = prompts; }
    // The not-enough-gems prompt, the shared NotEnoughGemMessageHandler unless set; set empty: a box
    // with the code's text.
    void SetNotEnoughGemHandler(std::function<void()> handler) { _notEnoughGemHandler = std::move(handler); }
    void SetRequestTimeout(int32_t seconds) { _requestTimeout = seconds; }

    void Begin(int32_t productId, int32_t promotion, std::shared_ptr<UserContext> remoteUc,
               std::function<void(bool)> onComplete);
    bool IsRunning() const { return _running; }

    static std::string CaptionBuy();

  private:
    platform::Task<void> Purchase(std::shared_ptr<const ShopProduct> product, int32_t promotion,
                                  std::shared_ptr<UserContext> remoteUc, std::function<void(bool)> onComplete);
    platform::Task<bool> PurchaseInner(std::shared_ptr<const ShopProduct> product, int32_t promotion,
                                       std::shared_ptr<UserContext> remoteUc);
    void ShowOk(const std::string& text);
    void NotEnoughGem();

    std::shared_ptr<ILog> _logger;
    IPurchasePrompts* _prompts = nullptr;
    std::function<void()> _notEnoughGemHandler;
    int32_t _requestTimeout = 10;
    bool _running = false;
};

}  // namespace qel
