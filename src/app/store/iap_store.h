#pragma once

// The store abstraction the purchase manager talks to, and its three stores:
//   - IapStoreGooglePlay (market 12) over the platform store's billing service, which waits for
//     the online-services runtime before it connects;
//   - IapStoreApple (market 11) over the same service; the purchase manager never makes it, since
//     the game ships for one platform store;
//   - IapStoreEditor (market 0), a self-contained store with no service behind it.
//
// PurchasingProductId is the lock of the purchase road: set when a store purchase starts,
// cleared by CancelPurchase or at the end of a consumption. A store delivery is taken as the
// answer to the purchase in progress only when it is that product; any other delivery stays
// unfinished for the resume road. Every wait on the store ends after WaitLimitSeconds of real
// time with a failure. Main thread only; the service answers through the main-thread queue.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/store/iap_types.h"
#include "core/i_log.h"
#include "platform/services/store_billing_service.h"
#include "platform/task/task.h"

namespace qel {

namespace Vrel::PellanSupport::GameCommon::Data {
struct ShopProduct;
}

class IOnlineServicesState;
class IPurchasePrompts;

using StoreMarketType = Vrel::PellanSupport::GameCommon::Message::MarketType;

class IapStoreBase {
  public:
    static constexpr double DefaultWaitLimitSeconds = 120;

    IapStoreBase();
    virtual ~IapStoreBase() = default;
    IapStoreBase(const IapStoreBase&) = delete;
    IapStoreBase& operator=(const IapStoreBase&) = delete;

    virtual StoreMarketType MarketType() const = 0;
    virtual bool IsConnected() const = 0;
    virtual bool IsLoadingComplete() const = 0;
    virtual bool HasProducts() const = 0;
    virtual bool HasUnfinishedPurchases() const = 0;
    virtual bool IsReadyToProcessUnfinishedPurchases() const = 0;
    virtual std::vector<InAppPurchaseTemplate> UnfinishedPurchases() const = 0;
    virtual bool IsOnSale(int32_t productId) const = 0;
    virtual void CancelPurchaseInternal(int32_t productId) = 0;
    virtual void CancelResumePurchases(const std::vector<InAppPurchaseTemplate>& purchases) = 0;
    virtual platform::Task<void> ProcessLoadStore() = 0;
    virtual platform::Task<void> ProcessPurchaseInternal(int32_t productId, std::shared_ptr<IapBillingResult> result) = 0;
    virtual platform::Task<void> ProcessConsumeInternal(InAppPurchaseTemplate purchase,
                                                        std::function<void(bool)> onComplete) = 0;
    virtual std::string GetStoreProductId(int32_t productId) const = 0;
    virtual std::string GetStoreProductPrice(int32_t productId) const = 0;

    int32_t PurchasingProductId() const { return _purchasingProductId; }
    bool IsPurchasing() const { return _purchasingProductId > 0; }
    void CancelPurchase();
    platform::Task<void> ProcessPurchase(int32_t productId, std::shared_ptr<IapBillingResult> result);
    platform::Task<void> ProcessConsume(InAppPurchaseTemplate purchase, std::function<void(bool)> onCompleted);

    double WaitLimitSeconds() const { return _waitLimitSeconds; }
    void SetWaitLimitSeconds(double seconds) { _waitLimitSeconds = seconds; }
    void SetPrompts(IPurchasePrompts* prompts) { _prompts = prompts; }

  protected:
    std::shared_ptr<ILog> Logger;
    IPurchasePrompts* _prompts = nullptr;
    int32_t _purchasingProductId = 0;

  private:
    double _waitLimitSeconds = DefaultWaitLimitSeconds;
};

// The stores over the platform store's billing service.
class IapStoreServiceBase : public IapStoreBase {
  public:
    using Product = platform::StoreBillingService::Product;
    using Purchase = platform::StoreBillingService::Purchase;

    IapStoreServiceBase(const IOnlineServicesState* onlineServices, platform::StoreBillingService::Options options);
    ~IapStoreServiceBase() override;

    bool IsConnected() const override { return _isInitialized; }
    bool IsLoadingComplete() const override { return _hasProductBeenLoaded; }
    bool HasProducts() const override;
    bool HasUnfinishedPurchases() const override { return !_unfinishedPurchases.empty(); }
    bool IsReadyToProcessUnfinishedPurchases() const override { return IsConnected() && IsLoadingComplete(); }
    std::vector<InAppPurchaseTemplate> UnfinishedPurchases() const override;
    bool IsOnSale(int32_t productId) const override;
    void CancelPurchaseInternal(int32_t) override {}
    void CancelResumePurchases(const std::vector<InAppPurchaseTemplate>& purchases) override;
    platform::Task<void> ProcessLoadStore() override;
    platform::Task<void> ProcessPurchaseInternal(int32_t productId, std::shared_ptr<IapBillingResult> result) override;
    platform::Task<void> ProcessConsumeInternal(InAppPurchaseTemplate purchase,
                                                std::function<void(bool)> onComplete) override;
    std::string GetStoreProductId(int32_t productId) const override;
    std::string GetStoreProductPrice(int32_t productId) const override;

    static int32_t GetProductIdByProduct(const std::string& id);
    platform::StoreBillingService& Service() { return *_controller; }

    // The listener callbacks of the billing service.
    void OnInitialized();
    void OnInitializeFailed(platform::StoreBillingService::FailureReason reason, const std::string& message);
    void OnProductPurchased(const Purchase& purchase);
    void OnProductFailed(const std::string& productId, platform::StoreBillingService::FailureReason reason,
                         const std::string& message);

  protected:
    virtual bool SetExtension() = 0;
    virtual std::string GetStoreProductId(const Vrel::PellanSupport::GameCommon::Data::ShopProduct& row) const = 0;
    virtual InAppPurchaseTemplate GetInAppPurchaseTemplateFromProduct(const Purchase& purchase) const = 0;
    // What every store reads the same way: product id, price, currency and store product id.
    static InAppPurchaseTemplate ProductPartOf(const Purchase& purchase);

  private:
    void FetchAdditionalProducts();
    bool ConsumeProduct(const std::string& productId);
    std::vector<platform::StoreBillingService::ProductDefinition> Catalogue(bool onlyUnknown) const;

    std::unique_ptr<platform::StoreBillingService> _controller;
    bool _isInitialized = false;
    bool _loadStarted = false;
    const IOnlineServicesState* _onlineServices;
    bool _hasProductBeenLoaded = false;
    std::optional<IapBillingResult> _currentBillingResult;
    std::map<std::string, InAppPurchaseTemplate> _unfinishedPurchases;
    std::string _currentPurchasedProduct;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class IapStoreGooglePlay final : public IapStoreServiceBase {
  public:
    IapStoreGooglePlay(const IOnlineServicesState* onlineServices, platform::StoreBillingService::Options options)
        : IapStoreServiceBase(onlineServices, std::move(options)) {}

    StoreMarketType MarketType() const override { return StoreMarketType::GoogleStore; }
    using IapStoreServiceBase::GetStoreProductId;

  protected:
    bool SetExtension() override { return true; }
    std::string GetStoreProductId(const Vrel::PellanSupport::GameCommon::Data::ShopProduct& row) const override;
    InAppPurchaseTemplate GetInAppPurchaseTemplateFromProduct(const Purchase& purchase) const override;
};

// Store product ids are the rows' Apple ids behind a prefix; the receipt sent for a purchase is the
// service's signed receipt, which stands for the App Store receipt here.
class IapStoreApple final : public IapStoreServiceBase {
  public:
    // The app id is not kept; the prefix may be empty.
    IapStoreApple(const IOnlineServicesState* onlineServices, platform::StoreBillingService::Options options,
                  const std::string& appId, std::string productPrefix)
        : IapStoreServiceBase(onlineServices, std::move(options)), _productPrefix(std::move(productPrefix)) {
        (void)appId;
    }

    StoreMarketType MarketType() const override { return StoreMarketType::AppleStore; }
    using IapStoreServiceBase::GetStoreProductId;
    std::string GetStoreProductId(const Vrel::PellanSupport::GameCommon::Data::ShopProduct& row) const override;
    // An unreadable receipt gives an empty receipt, an error line, and a purchase that does not resume.
    InAppPurchaseTemplate GetInAppPurchaseTemplateFromProduct(const Purchase& purchase) const override;

  protected:
    bool SetExtension() override { return true; }

  private:
    std::string _productPrefix;
};

// A store with no service behind it: every purchase succeeds at once with a made-up receipt.
class IapStoreEditor final : public IapStoreBase {
  public:
    StoreMarketType MarketType() const override { return StoreMarketType::None; }
    bool IsConnected() const override { return true; }
    bool IsLoadingComplete() const override { return true; }
    bool HasProducts() const override { return true; }
    bool HasUnfinishedPurchases() const override { return false; }
    bool IsReadyToProcessUnfinishedPurchases() const override { return IsConnected(); }
    std::vector<InAppPurchaseTemplate> UnfinishedPurchases() const override { return {}; }
    bool IsOnSale(int32_t productId) const override;
    void CancelPurchaseInternal(int32_t) override {}
    void CancelResumePurchases(const std::vector<InAppPurchaseTemplate>&) override {}
    platform::Task<void> ProcessLoadStore() override;
    platform::Task<void> ProcessPurchaseInternal(int32_t productId, std::shared_ptr<IapBillingResult> result) override;
    platform::Task<void> ProcessConsumeInternal(InAppPurchaseTemplate purchase,
                                                std::function<void(bool)> onComplete) override;
    std::string GetStoreProductId(int32_t) const override { return {}; }
    std::string GetStoreProductPrice(int32_t productId) const override;
};

}  // namespace qel
