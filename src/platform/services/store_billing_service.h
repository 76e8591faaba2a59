#pragma once

// The platform store's billing service, simulated the way a phone store behaves. It sells the
// products of the catalogue it is initialised with, at their prices in the currency of its
// settings, and hands out receipts signed for the store purpose (signed_code.h) under the
// secret the game server checks.
//
// A delivered purchase stays pending until the game confirms it; every pending purchase is kept
// in a file of its own (mode 0600, replaced atomically) before the game hears of it, and is
// delivered again on the next Initialize, as a real store does. A confirmed purchase is gone for
// good.
//
// What a purchase does is a setting ("store.behaviour"): "success", "cancel" (the player
// declines), "fail" (the store declines) or "late" (delivered after "store.lateSeconds" of real
// time). Options::confirm, when set, asks the player first (the product, the price, yes or no).
// Every answer reaches the listener through the frame loop's main-thread queue, never inside the
// caller. Main thread only.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/task/task_owner.h"

namespace qel::platform {

class Config;
class FrameLoop;

class StoreBillingService {
  public:
    enum class Behaviour { Success, Cancel, Fail, Late };
    enum class FailureReason { UserCancelled, PaymentDeclined, ProductUnavailable, Unknown };

    struct ProductDefinition {
        std::string id;       // the game's product id
        std::string storeId;  // the store's product id
        double price = 0;     // in the service's currency
    };

    struct Product {
        std::string id;
        std::string storeId;
        double price = 0;
        std::string priceText;
        std::string currency;
        bool availableToPurchase = true;
    };

    // One delivered purchase: the purchase data as JSON text and its signature.
    struct Purchase {
        std::string productId;
        std::string storeId;
        std::string orderId;
        std::string transactionId;
        std::string receiptJson;
        std::string signature;
        double price = 0;
        std::string currency;
        int32_t purchaseState = 0;
    };

    struct Listener {
        std::function<void()> onInitialized;
        std::function<void(FailureReason reason, const std::string& message)> onInitializeFailed;
        std::function<void(const Purchase& purchase)> onPurchased;
        std::function<void(const std::string& productId, FailureReason reason, const std::string& message)>
            onPurchaseFailed;
    };

    struct Options {
        std::filesystem::path file;
        std::string secret;
        std::string currency = "KRW";
        Behaviour behaviour = Behaviour::Success;
        double lateSeconds = 2;
        // Asks the player; answer(true) buys. Unset: no question.
        std::function<void(const Product& product, std::function<void(bool)> answer)> confirm;
    };

    using Confirm = std::function<void(const Product& product, std::function<void(bool)> answer)>;
    // The store's own question, as a panel on the current scene: "StorePanel" with the product,
    // its price and the buttons "Yes" and "No". The panel goes away with the answer.
    static Confirm PanelConfirm();

    // "store.file" (default: "store_purchases.json" in the data directory), the store secret,
    // "store.currency", "store.behaviour", "store.lateSeconds", and "store.confirm" (the panel's
    // question before each purchase). An unknown behaviour is an error naming the key.
    static Options OptionsFromConfig(const Config& config);
    static std::optional<Behaviour> ParseBehaviour(std::string_view text);

    // loop: where answers are posted; the current loop when null.
    explicit StoreBillingService(Options options, FrameLoop* loop = nullptr);
    ~StoreBillingService();
    StoreBillingService(const StoreBillingService&) = delete;
    StoreBillingService& operator=(const StoreBillingService&) = delete;

    Options& Settings() { return _options; }

    // Registers the catalogue and answers onInitialized (or onInitializeFailed without a secret
    // or with an unreadable file), then delivers every pending purchase again.
    void Initialize(const std::vector<ProductDefinition>& catalogue, Listener listener);
    bool IsInitialized() const { return _initialized; }

    const Product* FindProduct(const std::string& id) const;
    const std::vector<Product>& Products() const { return _products; }
    // Adds the definitions not known yet; answers through the queue.
    void FetchAdditionalProducts(const std::vector<ProductDefinition>& definitions, std::function<void()> onSuccess,
                                 std::function<void(FailureReason, const std::string&)> onFailure);

    // Starts a purchase; its answer is onPurchased or onPurchaseFailed.
    void InitiatePurchase(const std::string& productId);
    // Confirms the pending purchase of the product; false when there is none or the file cannot
    // be written (the purchase then stays pending).
    bool ConfirmPendingPurchase(const std::string& productId);

    std::vector<Purchase> PendingPurchases() const { return _pending; }
    // The pending purchases as kept in a file; empty for a missing file, an error for a broken one.
    static std::vector<Purchase> ReadPendingFile(const std::filesystem::path& file);

  private:
    void Post(std::function<void()> callback);
    Product MakeProduct(const ProductDefinition& definition) const;
    Purchase MakePurchase(const Product& product);
    void Deliver(const Purchase& purchase);
    void Decide(const Product& product);
    bool Save(const std::vector<Purchase>& pending) const;

    Options _options;
    FrameLoop* _loop;
    Listener _listener;
    bool _initialized = false;
    std::vector<Product> _products;
    std::vector<Purchase> _pending;
    TaskOwner _tasks;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace qel::platform
