/*
 * Carries a store purchase from the catalogue to its consumption. ProcessLoadStore connects the
 * billing service, whose callbacks then fill shared fields; ProcessPurchase starts a purchase and
 * looks at _currentBillingResult once a frame until a callback or the time limit has filled it. A
 * delivery also enters _unfinishedPurchases and stays there until ProcessConsume has it confirmed.
 * _purchasingProductId ties these steps together, since callbacks answer the waiting purchase only
 * for that product. The concrete stores add their product ids and receipt fields, while the editor
 * store answers by itself.
 */
#include "app/store/iap_store.h"

#include <charconv>
#include <random>
#include <utility>

#include "app/g.h"
#include "app/services/online_services_manager.h"
#include "app/store/purchase_prompts.h"
#include "base/format.h"
#include "core/nls.h"
#include "data/pellan_support/result_code.h"
#include "data/pellan_support/shop_product.h"
#include "platform/json/json.h"
#include "platform/services/signed_code.h"
#include "platform/task/awaitables.h"
#include "platform/task/frame_loop.h"

namespace qel {

namespace {

namespace Data = Vrel::PellanSupport::GameCommon::Data;
using FailureReason = platform::StoreBillingService::FailureReason;

// Has no default case; Unknown and values outside the enum both fall through to the last return.
const char* ReasonText(FailureReason reason) {
    switch (reason) {
        case FailureReason::UserCancelled: return "UserCancelled";
        case FailureReason::PaymentDeclined: return "PaymentDeclined";
        case FailureReason::ProductUnavailable: return "ProductUnavailable";
        case FailureReason::Unknown: break;
    }
    return "Unknown";
}

std::string OrNothing(const std::string& message) {
    return message.empty() ? std::string("Nothing to tell.") : message;
}

}  // namespace

// --- IapStoreBase ---

IapStoreBase::IapStoreBase() : Logger(G::GetLogger("[IAP]")) {}

// The hook gets the id before it is cleared. A delivery that comes later matches no purchase in
// progress and is only kept as unfinished.
void IapStoreBase::CancelPurchase() {
    CancelPurchaseInternal(_purchasingProductId);
    _purchasingProductId = 0;
}

// The id stays set when this ends, after a failed result too. The caller has to follow with
// ProcessConsume or CancelPurchase, or IsPurchasing stays true and other products cannot be
// consumed.
platform::Task<void> IapStoreBase::ProcessPurchase(int32_t productId, std::shared_ptr<IapBillingResult> result) {
    Logger->TraceFormat("ProcessPurchase start: {0}", productId);
    _purchasingProductId = productId;
    co_await ProcessPurchaseInternal(productId, result);
    Logger->TraceFormat("ProcessPurchase finished: {0}", productId);
}

platform::Task<void> IapStoreBase::ProcessConsume(InAppPurchaseTemplate purchase, std::function<void(bool)> onCompleted) {
    Logger->TraceFormat("ProcessConsume start: {0}", purchase.ToLogText());
    // With product 12 in progress, consuming 15 is refused and onCompleted is not called. An id of
    // 0 lets any product through, which is how a purchase left from earlier can be consumed.
    if (_purchasingProductId > 0 && _purchasingProductId != purchase.ProductId) {
        Logger->WarnFormat("ProcessConsume failed: wrong productId ({0}/{1})", _purchasingProductId, purchase.ProductId);
        co_return;
    }
    // Takes the lock for a resumed purchase as well. It is held until the internal step ends, so
    // onCompleted still sees IsPurchasing as true for a positive id.
    _purchasingProductId = purchase.ProductId;
    co_await ProcessConsumeInternal(purchase, std::move(onCompleted));
    _purchasingProductId = 0;
    Logger->TraceFormat("ProcessConsume finished: {0}", purchase.ToLogText());
}

// --- IapStoreServiceBase ---

IapStoreServiceBase::IapStoreServiceBase(const IOnlineServicesState* onlineServices,
                                         platform::StoreBillingService::Options options)
    : _controller(std::make_unique<platform::StoreBillingService>(std::move(options))),
      _onlineServices(onlineServices) {}

IapStoreServiceBase::~IapStoreServiceBase() {
    *_alive = false;
}

// Turns a service id back into a row id. The whole text must be a number that fits: "120" gives
// 120, while "120x" or an overflowing number gives 0, which matches no purchase since the callers
// ask for an id above 0.
int32_t IapStoreServiceBase::GetProductIdByProduct(const std::string& id) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), value);
    return error == std::errc() && end == id.data() + id.size() ? value : 0;
}

// Lists the rows on sale under their decimal row id, the form GetProductIdByProduct reads back and
// the key used for every lookup in the service. With onlyUnknown, products the service already
// knows are left out.
std::vector<platform::StoreBillingService::ProductDefinition> IapStoreServiceBase::Catalogue(bool onlyUnknown) const {
    std::vector<platform::StoreBillingService::ProductDefinition> catalogue;
    for (const auto& row : Data::ShopProduct::Table()->Values()) {
        if (!row || !IsOnSale(row->Id)) continue;
        const std::string id = std::to_string(row->Id);
        if (onlyUnknown && _controller->FindProduct(id)) continue;
        catalogue.push_back({id, GetStoreProductId(*row), static_cast<double>(row->Price)});
    }
    return catalogue;
}

platform::Task<void> IapStoreServiceBase::ProcessLoadStore() {
    // Repeated calls are harmless: a connected store, a load under way or a failed runtime ends
    // the call here. A null _onlineServices means there is no runtime to wait for.
    if (IsConnected() || _loadStarted || (_onlineServices != nullptr && _onlineServices->IsInitFailed())) co_return;
    while (_onlineServices != nullptr && !_onlineServices->IsInitialized()) {
        if (_onlineServices->IsInitFailed()) co_return;
        co_await platform::NextFrame();
    }
    // Tested again because another call may have waited through the same frames and started the
    // load first.
    if (IsConnected() || _loadStarted) co_return;
    Logger->Trace("ProcessLoadStore: start");
    // Set before Initialize, so that a failure reported from within that call can clear it without
    // being overwritten.
    _loadStarted = true;
    platform::StoreBillingService::Listener listener;
    // The callbacks test whether this pointer still lives. _alive is the last member and so is
    // destroyed first, before _controller; a callback during the controller's teardown is dropped.
    // Keep that declaration order.
    std::weak_ptr<bool> alive = _alive;
    listener.onInitialized = [this, alive] {
        if (alive.lock()) OnInitialized();
    };
    listener.onInitializeFailed = [this, alive](FailureReason reason, const std::string& message) {
        if (alive.lock()) OnInitializeFailed(reason, message);
    };
    listener.onPurchased = [this, alive](const Purchase& purchase) {
        if (alive.lock()) OnProductPurchased(purchase);
    };
    listener.onPurchaseFailed = [this, alive](const std::string& id, FailureReason reason, const std::string& message) {
        if (alive.lock()) OnProductFailed(id, reason, message);
    };
    _controller->Initialize(Catalogue(/*onlyUnknown=*/false), std::move(listener));
}

void IapStoreServiceBase::OnInitialized() {
    _isInitialized = SetExtension();
    // Must be false before the fetch, which returns at once when products count as loaded. The
    // store is connected from here on, but unfinished purchases wait until the fetch succeeds.
    _hasProductBeenLoaded = false;
    FetchAdditionalProducts();
    Logger->Trace("ProcessLoadStore: finished");
}

void IapStoreServiceBase::OnInitializeFailed(FailureReason reason, const std::string& message) {
    _isInitialized = false;
    _hasProductBeenLoaded = false;
    // Lets a later ProcessLoadStore try again; while it is set, each call returns early.
    _loadStarted = false;
    Logger->TraceFormat("ProcessLoadStore: Failed {0}. {1}", std::string(ReasonText(reason)), OrNothing(message));
}

void IapStoreServiceBase::FetchAdditionalProducts() {
    if (_hasProductBeenLoaded) return;
    std::weak_ptr<bool> alive = _alive;
    // Success alone marks the products as loaded. After a failure
    // IsReadyToProcessUnfinishedPurchases stays false, though purchases of products the service
    // already knows remain possible, as they need only the connection.
    _controller->FetchAdditionalProducts(
        Catalogue(/*onlyUnknown=*/true),
        [this, alive] {
            if (!alive.lock()) return;
            _hasProductBeenLoaded = true;
            Logger->TraceFormat("FetchAdditionalProducts success (products:{0})", _controller->Products().size());
            for (const auto& product : _controller->Products()) {
                Logger->TraceFormat("FetchAdditionalProducts {0}-{1}-{2}", product.id, product.storeId,
                                    product.availableToPurchase);
            }
        },
        [this, alive](FailureReason reason, const std::string& message) {
            if (!alive.lock()) return;
            Logger->TraceFormat("FetchAdditionalProducts: Failed {0}. {1}", std::string(ReasonText(reason)), message);
        });
}

bool IapStoreServiceBase::HasProducts() const {
    return IsConnected() && !_controller->Products().empty();
}

std::vector<InAppPurchaseTemplate> IapStoreServiceBase::UnfinishedPurchases() const {
    std::vector<InAppPurchaseTemplate> list;
    // Copies the entries in the order of their text keys, so product "10" comes before "9".
    for (const auto& [product, purchase] : _unfinishedPurchases) list.push_back(purchase);
    return list;
}

bool IapStoreServiceBase::IsOnSale(int32_t productId) const {
    const auto row = Data::ShopProduct::Table()->TryGet(productId);
    // A row without an id for this store is not on sale here, which also keeps it out of the
    // catalogue.
    return row && row->OnSale && !GetStoreProductId(*row).empty();
}

std::string IapStoreServiceBase::GetStoreProductId(int32_t productId) const {
    const auto row = Data::ShopProduct::Table()->TryGet(productId);
    return row ? GetStoreProductId(*row) : std::string();
}

std::string IapStoreServiceBase::GetStoreProductPrice(int32_t productId) const {
    // The price text comes from the service, not from the table, so it is empty until the store is
    // connected and the product known.
    if (!IsConnected()) return {};
    const Product* product = _controller->FindProduct(std::to_string(productId));
    return product != nullptr ? product->priceText : std::string();
}

void IapStoreServiceBase::CancelResumePurchases(const std::vector<InAppPurchaseTemplate>&) {
    // Only tells the user. The entries stay in _unfinishedPurchases, because ConsumeProduct is
    // what removes them.
    if (_prompts != nullptr) _prompts->ShowOk(Nls::Str("결제"), Nls::Str("기존 결제 처리 중 오류가 발생했습니다."));
}

// Expects _purchasingProductId to be set already, as ProcessPurchase does; without it no callback
// would count as the answer. result must not be null.
platform::Task<void> IapStoreServiceBase::ProcessPurchaseInternal(int32_t productId,
                                                                  std::shared_ptr<IapBillingResult> result) {
    _currentPurchasedProduct.clear();
    // An answer that arrived after an earlier wait had ended may still lie here and would be taken
    // for this purchase. It has to go before InitiatePurchase, which may lead to a new one.
    _currentBillingResult.reset();
    const Product* product = IsConnected() ? _controller->FindProduct(std::to_string(productId)) : nullptr;
    if (product != nullptr && product->availableToPurchase) {
        _controller->InitiatePurchase(product->id);
    } else {
        IapBillingResult failure;
        failure.Response = {static_cast<int64_t>(IapResponseCode::Fail), Nls::Str(Data::ResultCode::NotOnSale)};
        // Filling the answer here makes the loop below end before its first frame.
        _currentBillingResult = std::move(failure);
    }
    const double deadline = platform::FrameLoop::Current().RealTime() + WaitLimitSeconds();
    // The answer is tested before the clock, so one that arrives during the last frame still wins
    // over the timeout. With the default limit, a wait begun at second 50 fails from second 170
    // on.
    while (!_currentBillingResult) {
        if (platform::FrameLoop::Current().RealTime() >= deadline) {
            Logger->WarnFormat("ProcessPurchase: the store did not answer in {0} s: {1}", WaitLimitSeconds(), productId);
            IapBillingResult timeout;
            timeout.Response = {static_cast<int64_t>(IapResponseCode::Fail), Nls::Str("결제 시간이 초과되었습니다.")};
            timeout.Purchase.ProductId = productId;
            _currentBillingResult = std::move(timeout);
            break;
        }
        co_await platform::NextFrame();
    }
    result->Response = _currentBillingResult->Response;
    result->Purchase = _currentBillingResult->Purchase;
    _currentBillingResult.reset();
}

void IapStoreServiceBase::OnProductPurchased(const Purchase& purchase) {
    try {
        _currentPurchasedProduct = purchase.productId;
        InAppPurchaseTemplate purchaseTemplate = GetInAppPurchaseTemplateFromProduct(purchase);
        // Only the product in progress answers the road; any other delivery waits for the resume.
        if (_purchasingProductId > 0 && purchaseTemplate.ProductId == _purchasingProductId && !_currentBillingResult) {
            IapBillingResult delivered;
            delivered.Purchase = purchaseTemplate;
            _currentBillingResult = std::move(delivered);
        }
        // Runs for the answered purchase too, which counts as unfinished until it is consumed. A
        // repeated delivery keeps the first entry, but may still have answered the purchase above.
        if (_unfinishedPurchases.contains(purchase.productId)) {
            Logger->InfoFormat("OnProductPurchased duplicated: {0}", purchase.productId);
        } else {
            _unfinishedPurchases.emplace(purchase.productId, std::move(purchaseTemplate));
            Logger->InfoFormat("OnProductPurchased success: {0}", purchase.productId);
        }
    } catch (const std::exception& error) {
        Logger->ErrorFormat("OnProductPurchased failed: {0}", std::string(error.what()));
        // Reading the delivery failed, so the waiting purchase gets a failure now instead of
        // running into its time limit. An answer already set is kept.
        if (_purchasingProductId > 0 && GetProductIdByProduct(purchase.productId) == _purchasingProductId &&
            !_currentBillingResult) {
            _currentBillingResult = IapBillingResult{{static_cast<int64_t>(IapResponseCode::Fail), ""}, {}};
        }
    }
}

void IapStoreServiceBase::OnProductFailed(const std::string& productId, FailureReason reason,
                                          const std::string& message) {
    try {
        _currentPurchasedProduct = productId;
        const int32_t id = GetProductIdByProduct(productId);
        // A failure of another product, or one with no purchase in progress, is only logged. The
        // first answer stands.
        if (_purchasingProductId > 0 && id == _purchasingProductId && !_currentBillingResult) {
            IapBillingResult failure;
            // Cancelling by the user keeps its own code; every other reason becomes Fail and can
            // be told apart only in the log.
            failure.Response.Code = static_cast<int64_t>(reason == FailureReason::UserCancelled
                                                             ? IapResponseCode::UserCanceled
                                                             : IapResponseCode::Fail);
            failure.Purchase.ProductId = id;
            failure.Purchase.StoreProductId = GetStoreProductId(id);
            _currentBillingResult = std::move(failure);
        }
        Logger->WarnFormat("OnProductFailed: {0} {1} {2}", productId, std::string(ReasonText(reason)), OrNothing(message));
    } catch (const std::exception& error) {
        Logger->ErrorFormat("OnProductFailed:{0} {1} {2}", productId, std::string(ReasonText(reason)),
                            std::string(error.what()));
    }
}

platform::Task<void> IapStoreServiceBase::ProcessConsumeInternal(InAppPurchaseTemplate purchase,
                                                                 std::function<void(bool)> onComplete) {
    // Finishes without suspending, and calls onComplete while ProcessConsume still holds the lock.
    const bool consumed = ConsumeProduct(std::to_string(purchase.ProductId));
    if (onComplete) onComplete(consumed);
    co_return;
}

bool IapStoreServiceBase::ConsumeProduct(const std::string& productId) {
    try {
        // Confirmed first, removed second: if the service refuses or throws, the entry stays in
        // _unfinishedPurchases and can be consumed later.
        if (!_controller->ConfirmPendingPurchase(productId)) return false;
        _unfinishedPurchases.erase(productId);
        return true;
    } catch (const std::exception& error) {
        Logger->ErrorFormat("ConsumeProduct failed: {0} {1}", productId, std::string(error.what()));
        return false;
    }
}

InAppPurchaseTemplate IapStoreServiceBase::ProductPartOf(const Purchase& purchase) {
    InAppPurchaseTemplate t;
    // Becomes 0 when the service id is not a plain number.
    t.ProductId = GetProductIdByProduct(purchase.productId);
    t.Tid = 0;
    t.Price = static_cast<float>(purchase.price);
    t.PriceCurrencyCode = purchase.currency;
    t.StoreProductId = purchase.storeId;
    return t;
}

// --- IapStoreGooglePlay ---

std::string IapStoreGooglePlay::GetStoreProductId(const Data::ShopProduct& row) const {
    return row.GoogleProductId;
}

InAppPurchaseTemplate IapStoreGooglePlay::GetInAppPurchaseTemplateFromProduct(const Purchase& purchase) const {
    InAppPurchaseTemplate t = ProductPartOf(purchase);
    t.ReceiptJson = purchase.receiptJson;
    t.ReceiptEncrypted = purchase.signature;
    // An unreadable payload gives no claims: the transaction id then serves as the key and the
    // purchase does not resume. Readable claims without an order id fall back to the transaction
    // id as well.
    const auto claims = platform::services::ParseReceiptPayload(purchase.receiptJson);
    t.ReceiptKey = claims && !claims->orderId.empty() ? claims->orderId : purchase.transactionId;
    // Deferred purchases do not exist at the simulated store: only the purchased state resumes.
    t.IsResumable = claims && claims->purchaseState == 0;
    return t;
}

// --- IapStoreApple ---

std::string IapStoreApple::GetStoreProductId(const Data::ShopProduct& row) const {
    // The prefix is not added to an empty id, since IsOnSale takes any non-empty text as a product
    // of this store. With prefix "shop.", "gem100" gives "shop.gem100", and a row without an Apple
    // id stays empty.
    return row.AppleProductId.empty() ? std::string() : _productPrefix + row.AppleProductId;
}

InAppPurchaseTemplate IapStoreApple::GetInAppPurchaseTemplateFromProduct(const Purchase& purchase) const {
    InAppPurchaseTemplate t = ProductPartOf(purchase);
    t.ReceiptKey = purchase.transactionId;
    try {
        (void)platform::json::Parse(purchase.receiptJson);
        // Reached only if Parse did not throw; the parsed value itself is not used. IsResumable
        // below follows from this field being filled.
        t.ReceiptEncrypted = purchase.signature;
    } catch (const std::exception& error) {
        Logger->Error(Format("GetInAppPurchaseTemplateFromProduct;;{0};;Exception", purchase.transactionId), error);
    }
    t.IsResumable = !t.ReceiptEncrypted.empty();
    return t;
}

// --- IapStoreEditor ---

bool IapStoreEditor::IsOnSale(int32_t productId) const {
    const auto row = Data::ShopProduct::Table()->TryGet(productId);
    // Store ids are not asked for, as this store returns an empty one for every product.
    return row && row->OnSale;
}

platform::Task<void> IapStoreEditor::ProcessLoadStore() {
    co_return;
}

// Answers without suspending or waiting for a callback. A null result is accepted: the id is set
// and nothing else happens.
platform::Task<void> IapStoreEditor::ProcessPurchaseInternal(int32_t productId,
                                                             std::shared_ptr<IapBillingResult> result) {
    _purchasingProductId = productId;
    if (result) {
        // Seeded once and shared by all calls, so successive purchases draw different numbers from
        // one sequence.
        static std::mt19937_64 engine{std::random_device{}()};
        char guid[40];
        const uint64_t a = engine(), b = engine();
        // Spreads 128 random bits over groups of 8, 4, 4, 4 and 12 hex digits: a gives the first
        // three, b the last two. With four dashes and the end mark that is 37 characters, within
        // the 40 of the buffer.
        std::snprintf(guid, sizeof guid, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                      static_cast<unsigned>((a >> 16) & 0xffff), static_cast<unsigned>(a & 0xffff),
                      static_cast<unsigned>(b >> 48), static_cast<unsigned long long>(b & 0xffffffffffffULL));
        result->Response = {0, ""};
        result->Purchase = InAppPurchaseTemplate{};
        result->Purchase.ProductId = productId;
        // The same figure for every product; GetStoreProductPrice reads the row instead.
        result->Purchase.Price = 972837;
        result->Purchase.PriceCurrencyCode = "KRW";
        result->Purchase.ReceiptKey = result->Purchase.ReceiptEncrypted = result->Purchase.ReceiptJson = guid;
    }
    co_return;
}

platform::Task<void> IapStoreEditor::ProcessConsumeInternal(InAppPurchaseTemplate, std::function<void(bool)> onComplete) {
    // There is no service to confirm with and no unfinished list to clear, so consumption succeeds
    // for any purchase.
    if (onComplete) onComplete(true);
    co_return;
}

std::string IapStoreEditor::GetStoreProductPrice(int32_t productId) const {
    const auto row = Data::ShopProduct::Table()->TryGet(productId);
    // Built from the table row, with an empty text for an unknown product.
    return row ? "KRW " + std::to_string(row->Price) : std::string();
}

}  // namespace qel
