#pragma once

// Sells the game's cash products through the platform store. One purchase road runs at a time:
// checks on the client, the prepare request, the store purchase, the redeem request with the
// store's receipt, consumption at the store, and the finish request. A store purchase is
// consumed only after the server has granted it, so a purchase paid at the store reaches the
// account exactly once; one that the road could not finish stays unfinished at the store and
// is redeemed again through TryResumeUnfinishedPurchases.
//
// The goods reach the account through the account-change messages of the replies, which the
// game component applies; this manager never changes the account. Every step runs as a task of
// the application component, so a road goes on when the dialog that started it closes.
//
//   manager.Purchase(500001, showResultBox, onPurchased, onRequestFailed, onExit);
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/i_store_initializer.h"
#include "app/store/iap_store.h"
#include "app/store/iap_types.h"
#include "core/i_log.h"
#include "platform/task/task.h"
#include "platform/ui/component.h"
#include "protocol/i_message_handler.h"

namespace qel {

namespace Vrel::PellanSupport::GameCommon::Data {
struct ShopProduct;
}

class IOnlineServicesState;
class IPurchasePrompts;

class InAppPurchaseManager final : public platform::ui::Component, public IMessageHandler {
  public:
    using ShopProduct = Vrel::PellanSupport::GameCommon::Data::ShopProduct;
    using ShowBuyResult = std::function<platform::Task<void>(const ShopProduct& product)>;
    using IapEventHandler = std::function<void(int32_t productId, float price, const std::string& currency,
                                               const std::string& receiptKey, const std::string& receipt,
                                               const std::string& signature)>;
    // The moments of the road after which a purchase must survive the game being killed.
    enum class RoadPoint { Delivered, Redeemed, Consumed };

    // onlineServices: what the store waits for before it connects (the store is made on enable).
    explicit InAppPurchaseManager(const IOnlineServicesState* onlineServices = nullptr);
    ~InAppPurchaseManager() override;

    // Time-out in seconds of every request the manager sends.
    int32_t RequestTimeout = 10;

    void SetOnlineServicesManager(const IOnlineServicesState* manager) { _onlineServicesManager = manager; }
    void SetPrompts(IPurchasePrompts* prompts);
    // Whether the account is linked to a platform account; unset: not linked (the player is
    // warned before paying).
    void SetLinkedAuthQuery(std::function<bool()> query) { _hasLinkedAuth = std::move(query); }
    // Called at each RoadPoint; the crash tests kill the game there.
    void SetRoadProbe(std::function<void(RoadPoint)> probe) { _probe = std::move(probe); }
    // Replaces the store that enabling the component made (tests, another platform).
    void UseStore(std::unique_ptr<IapStoreBase> store);
    IapStoreBase* Store() const { return _iapStore.get(); }

    // Starts loading the store when one exists and is not connected; false without a store.
    platform::Task<bool> TryToInit();
    // TryToInit as the ready sequence's step (GameComponent::SetStoreInitializer).
    IStoreInitializer& StoreInitializer() { return _storeInitializer; }
    bool IsOnSale(int32_t productId) const;
    std::string GetStoreProductPrice(int32_t productId) const;
    // Starts the road and returns at once. onRequestFailed is required; onExit runs exactly once.
    void Purchase(int32_t productId, ShowBuyResult onShowBuyResultMessageBox, std::function<void()> onPurchased,
                  std::function<void(int32_t)> onRequestFailed, std::function<void()> onExit);
    // Offers to redeem the store's unfinished purchases; true when the offer was shown.
    bool TryResumeUnfinishedPurchases();
    bool IsPurchaseRunning() const { return _roadRunning; }
    bool IsResuming() const { return _resuming; }
    void DefaultOnFailed(int32_t code);

    static void BroadcastIapEvent(int32_t productId, float price, const std::string& currency,
                                  const std::string& receiptKey, const std::string& receipt,
                                  const std::string& signature);
    static void AddIapEventListener(const void* owner, IapEventHandler handler);
    static void RemoveIapEventListener(const void* owner);

    bool HandleMessage(const Pellan::Core::Message::MessagePtr& message, std::function<void()> onComplete) override;
    static std::string PaymentCaption();

  protected:
    void OnEnable() override;

  private:
    platform::Task<void> ProcessPurchase(int32_t productId, ShowBuyResult onShowBuyResultMessageBox,
                                         std::function<void()> onPurchased,
                                         std::function<void(int32_t)> onRequestFailed, std::function<void()> onExit);
    platform::Task<void> ProcessPurchaseInternal(int32_t productId, ShowBuyResult onShowBuyResultMessageBox,
                                                 std::function<void()> onPurchased,
                                                 std::function<void(int32_t)> onRequestFailed);
    platform::Task<int64_t> ProcessPurchasePrepare(int32_t productId);
    platform::Task<int64_t> ProcessBuyCashProduct(InAppPurchaseTemplate purchase, ShowBuyResult onShowBuyResultMessageBox,
                                                  std::function<void(int32_t)> onRequestFailed);
    platform::Task<void> ProcessResumePurchases();
    platform::Task<void> OfferResume();
    platform::Task<void> ConsumeAndFinish(InAppPurchaseTemplate purchase);
    platform::Task<int32_t> Send(Pellan::Core::Message::MessagePtr message);
    void ShowOk(const std::string& text);
    void Probe(RoadPoint point) {
        if (_probe) _probe(point);
    }

    struct ReadyStep final : IStoreInitializer {
        explicit ReadyStep(InAppPurchaseManager& manager) : owner(&manager) {}
        // TryToInit ends at once: the load it starts runs on.
        void TryToInit() override { (void)owner->TryToInit(); }
        InAppPurchaseManager* owner;
    };

    ReadyStep _storeInitializer{*this};
    std::shared_ptr<ILog> _logger;
    std::unique_ptr<IapStoreBase> _iapStore;
    const IOnlineServicesState* _onlineServicesManager = nullptr;
    IPurchasePrompts* _prompts = nullptr;
    std::function<bool()> _hasLinkedAuth;
    std::function<void(RoadPoint)> _probe;
    int64_t _processingDialogHandle = 0;
    bool _roadRunning = false;
    bool _resuming = false;
};

}  // namespace qel
