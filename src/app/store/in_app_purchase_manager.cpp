/*
 * Runs store purchases, and the redeeming of unfinished ones, as coroutines that move between
 * dialogs, server requests and store calls. A new purchase goes from Purchase to ProcessPurchase,
 * which puts the warning, the loading box and the exception handling around
 * ProcessPurchaseInternal; a resume goes from TryResumeUnfinishedPurchases through OfferResume to
 * ProcessResumePurchases. Both routes redeem through ProcessBuyCashProduct, where a return of 0
 * lets the caller consume. Two code scales meet here: store answers and the int64_t step results
 * succeed with 0, while server replies fail below 0. The routes need _iapStore, set by OnEnable or
 * UseStore. Event listeners are shared by the whole process, not kept per manager.
 */
#include "app/store/in_app_purchase_manager.h"

#include <utility>

#include "app/application_component.h"
#include "app/g.h"
#include "app/services/build_settings.h"
#include "app/services/iap_event_channel.h"
#include "app/services/online_services_manager.h"
#include "app/store/purchase_prompts.h"
#include "core/nls.h"
#include "data/pellan_support/result_code.h"
#include "data/pellan_support/shop_product.h"
#include "platform/config.h"
#include "platform/task/awaitables.h"
#include "protocol/communicator.h"
#include "protocol/message/pq_buy_cash_product.h"
#include "protocol/message/pq_buy_cash_product_finish.h"
#include "protocol/message/pq_buy_cash_product_prepare.h"
#include "protocol/message/pr_buy_cash_product.h"
#include "protocol/message/pr_buy_cash_product_prepare.h"

namespace qel {

namespace {

namespace Data = Vrel::PellanSupport::GameCommon::Data;
namespace Message = Vrel::PellanSupport::GameCommon::Message;
using Data::ResultCode;

// Compared with server replies only. In an IapResponse success is 0, so the two scales must not be
// mixed.
constexpr int32_t kOk = 1;

// Covers the prepare and redeem replies. The reply to PqBuyCashProductFinish is not claimed, and
// its code is not read either.
bool IsClaimed(const Pellan::Core::Message::MessagePtr& message) {
    return std::dynamic_pointer_cast<Message::PrBuyCashProductPrepare>(message) ||
           std::dynamic_pointer_cast<Message::PrBuyCashProduct>(message);
}

// The road's replies are claimed here; their account changes go on to the game component.
class RoadHandler final : public IMessageHandler {
  public:
    // onComplete runs for claimed and unclaimed messages alike; the return value only says whether
    // the message was claimed.
    bool HandleMessage(const Pellan::Core::Message::MessagePtr& message, std::function<void()> onComplete) override {
        onComplete();
        return IsClaimed(message);
    }
};

// The function-local static is built on first use, so a listener may register even before main
// without depending on initialization order. The pointer is only an identity key for removal and
// is never dereferenced.
std::vector<std::pair<const void*, InAppPurchaseManager::IapEventHandler>>& EventListeners() {
    static std::vector<std::pair<const void*, InAppPurchaseManager::IapEventHandler>> listeners;
    return listeners;
}

std::string Lines(std::string_view first, std::string_view second) {
    return Nls::Str(first) + "\n" + Nls::Str(second);
}

}  // namespace

InAppPurchaseManager::InAppPurchaseManager(const IOnlineServicesState* onlineServices)
    : _logger(G::GetLogger("[IAP]")), _onlineServicesManager(onlineServices) {}

// Stops the tasks this object owns, which are those started while there was no application
// component to own them.
InAppPurchaseManager::~InAppPurchaseManager() {
    StopAllTasks();
}

std::string InAppPurchaseManager::PaymentCaption() {
    return Nls::Str("결제 안내");
}

void InAppPurchaseManager::OnEnable() {
    // A new store each time the manager is enabled: it starts over. Only the Android build
    // sells through a platform store.
    const platform::Config& config = platform::Config::Current();
    // Dropped before the platform check, so on other platforms the manager ends up without a
    // store, and IsOnSale and TryToInit answer false. A store given through UseStore is dropped
    // too, so UseStore has to come after enabling.
    _iapStore.reset();
    if (config.GetString("device.platform", "") != "Android") return;
    try {
        // Set up in a local first and moved into _iapStore last: an exception on the way leaves no
        // half-configured store behind.
        auto store = std::make_unique<IapStoreGooglePlay>(_onlineServicesManager,
                                                          platform::StoreBillingService::OptionsFromConfig(config));
        store->SetWaitLimitSeconds(config.GetDouble("store.waitLimitSeconds", IapStoreBase::DefaultWaitLimitSeconds));
        store->SetPrompts(_prompts);
        _iapStore = std::move(store);
        // The present value is passed as the fallback, so without a configured value the time-out
        // stays as it was, 10 unless a caller changed it.
        RequestTimeout = static_cast<int32_t>(config.GetInt("store.requestTimeout", RequestTimeout));
    } catch (const std::exception& error) {
        _logger->Error("The store could not be made", error);
    }
}

// The pointer is kept, not owned, and handed to a store made later as well, so prompts may be set
// before or after enabling.
void InAppPurchaseManager::SetPrompts(IPurchasePrompts* prompts) {
    _prompts = prompts;
    if (_iapStore) _iapStore->SetPrompts(prompts);
}

void InAppPurchaseManager::UseStore(std::unique_ptr<IapStoreBase> store) {
    _iapStore = std::move(store);
    if (_iapStore) _iapStore->SetPrompts(_prompts);
}

// True means that a store exists, not that it is connected: the load is started as its own task
// and not awaited. A caller that needs the outcome must ask the store.
platform::Task<bool> InAppPurchaseManager::TryToInit() {
    if (!_iapStore) co_return false;
    if (!_iapStore->IsConnected()) {
        ApplicationComponent* app = G::ApplicationComponent();
        // The cast gives both branches of the conditional the same type, TaskOwner&.
        platform::TaskOwner& owner = app != nullptr ? static_cast<platform::TaskOwner&>(*app) : *this;
        platform::StartTask(owner, _iapStore->ProcessLoadStore());
    }
    co_return true;
}

bool InAppPurchaseManager::IsOnSale(int32_t productId) const {
    return _iapStore && _iapStore->IsOnSale(productId);
}

std::string InAppPurchaseManager::GetStoreProductPrice(int32_t productId) const {
    return _iapStore ? _iapStore->GetStoreProductPrice(productId) : std::string();
}

void InAppPurchaseManager::ShowOk(const std::string& text) {
    if (_prompts != nullptr) _prompts->ShowOk(PaymentCaption(), text);
}

void InAppPurchaseManager::DefaultOnFailed(int32_t code) {
    ShowOk(Nls::Str(static_cast<ResultCode>(code)));
}

bool InAppPurchaseManager::HandleMessage(const Pellan::Core::Message::MessagePtr& message,
                                         std::function<void()> onComplete) {
    onComplete();
    return IsClaimed(message);
}

// Listeners get the receipt and its signature; the shared channel gets only the product id, price
// and currency.
void InAppPurchaseManager::BroadcastIapEvent(int32_t productId, float price, const std::string& currency,
                                             const std::string& receiptKey, const std::string& receipt,
                                             const std::string& signature) {
    // Iterates over a copy, because a handler may add or remove listeners, which would invalidate
    // iterators into the shared vector. A listener removed during the round is therefore still
    // called in that round.
    const auto listeners = EventListeners();
    for (const auto& [owner, handler] : listeners) {
        if (handler) handler(productId, price, currency, receiptKey, receipt, signature);
    }
    IapEventChannel::Shared().Raise(productId, price, currency);
}

// Removing first keeps one handler per owner: registering again replaces the old handler and moves
// the owner to the end of the call order.
void InAppPurchaseManager::AddIapEventListener(const void* owner, IapEventHandler handler) {
    RemoveIapEventListener(owner);
    EventListeners().emplace_back(owner, std::move(handler));
}

void InAppPurchaseManager::RemoveIapEventListener(const void* owner) {
    std::erase_if(EventListeners(), [owner](const auto& entry) { return entry.first == owner; });
}

// Returns the reply's code, or -108 when the call ends without a reply. As that is negative,
// callers treat a missing reply like a refusal. RequestTimeout is read for each call, so a change
// applies from the next request on.
platform::Task<int32_t> InAppPurchaseManager::Send(Pellan::Core::Message::MessagePtr message) {
    auto call = std::make_shared<Communicator::Call>(std::move(message), std::nullopt, RequestTimeout);
    auto handler = std::make_shared<RoadHandler>();
    co_await G::ChannelSend(call, handler);
    co_return call->Reply() ? call->Reply()->Code : -108;
}

void InAppPurchaseManager::Purchase(int32_t productId, ShowBuyResult onShowBuyResultMessageBox,
                                    std::function<void()> onPurchased, std::function<void(int32_t)> onRequestFailed,
                                    std::function<void()> onExit) {
    ApplicationComponent* app = G::ApplicationComponent();
    platform::TaskOwner& owner = app != nullptr ? static_cast<platform::TaskOwner&>(*app) : *this;
    platform::StartTask(owner, ProcessPurchase(productId, std::move(onShowBuyResultMessageBox), std::move(onPurchased),
                                               std::move(onRequestFailed), std::move(onExit)));
}

// The callbacks are taken by value so that they live in the coroutine frame across the waits,
// after Purchase has returned.
platform::Task<void> InAppPurchaseManager::ProcessPurchase(int32_t productId, ShowBuyResult onShowBuyResultMessageBox,
                                                           std::function<void()> onPurchased,
                                                           std::function<void(int32_t)> onRequestFailed,
                                                           std::function<void()> onExit) {
    const bool linked = _hasLinkedAuth && _hasLinkedAuth();
    if (!linked) {
        // Starts as no: without prompts the warning cannot be confirmed, so an unlinked purchase
        // ends here with onExit and no request sent.
        bool yes = false;
        if (_prompts != nullptr) {
            const std::string text = Nls::Str("계정연동 없이 진행되는 결제입니다.") + "\n" +
                                     Nls::Str("(소실될 경우 복구가 불가능합니다.)") + "\n" +
                                     Nls::Str("계속하시겠습니까?");
            yes = co_await _prompts->AskYesNo(PaymentCaption(), text);
        }
        if (!yes) {
            if (onExit) onExit();
            co_return;
        }
    }
    if (_prompts != nullptr) _processingDialogHandle = _prompts->ShowLoading(PaymentCaption(), Nls::Str("결제 중입니다..."));
    _roadRunning = true;
    try {
        co_await ProcessPurchaseInternal(productId, std::move(onShowBuyResultMessageBox), std::move(onPurchased),
                                         std::move(onRequestFailed));
    } catch (const std::exception& error) {
        _logger->Error("ProcessPurchase failed", error);
        // The road ended without a consume: the lock must not stay behind.
        if (_iapStore && _iapStore->PurchasingProductId() == productId) _iapStore->CancelPurchase();
    }
    // Cleared before onExit, so a callback that asks IsPurchaseRunning already gets false.
    _roadRunning = false;
    if (onExit) onExit();
    // Handle 0 means that no loading box was shown.
    if (_processingDialogHandle != 0 && _prompts != nullptr) _prompts->CloseLoading(_processingDialogHandle);
    _processingDialogHandle = 0;
}

platform::Task<void> InAppPurchaseManager::ProcessPurchaseInternal(int32_t productId,
                                                                   ShowBuyResult onShowBuyResultMessageBox,
                                                                   std::function<void()> onPurchased,
                                                                   std::function<void(int32_t)> onRequestFailed) {
    // A nonzero result has been dealt with by the checks themselves, so neither onRequestFailed
    // nor onPurchased is called.
    if (co_await ProcessPurchasePrepare(productId) != 0) co_return;
    // The reference is used across all the waits below, so the store must not be replaced while a
    // road runs.
    IapStoreBase& store = *_iapStore;

    auto prepare = std::make_shared<Message::PqBuyCashProductPrepare>();
    prepare->ProductId = productId;
    prepare->Market = store.MarketType();
    prepare->LanguageCode = "ko";
    prepare->PlatformId = "";
    // Asked before the store takes any money. A refusal needs no CancelPurchase, because the store
    // purchase has not begun.
    if (const int32_t code = co_await Send(prepare); code < 0) {
        if (onRequestFailed) onRequestFailed(code);
        co_return;
    }

    auto result = std::make_shared<IapBillingResult>();
    // A fresh IapResponse holds code 0, which reads as success. Presetting Fail means a store that
    // returns without filling in the result counts as a failed purchase.
    result->Response.Code = static_cast<int64_t>(IapResponseCode::Fail);
    co_await store.ProcessPurchase(productId, result);
    if (result->Response.Code != 0) {
        // Releases the store's purchase lock; otherwise IsPurchasing would turn away the next
        // attempt in ProcessPurchasePrepare.
        store.CancelPurchase();
        if (result->Response.Code == static_cast<int64_t>(IapResponseCode::UserCanceled)) {
            ShowOk(Nls::Str("결제를 취소하셨습니다."));
        } else {
            ShowOk(Nls::Str("결제에 실패하였습니다.") + "\n" + result->Response.Message);
        }
        co_return;
    }
    Probe(RoadPoint::Delivered);

    const InAppPurchaseTemplate purchase = result->Purchase;
    if (co_await ProcessBuyCashProduct(purchase, std::move(onShowBuyResultMessageBox), onRequestFailed) != 0) {
        // Stays pending at the store and is offered again as an unfinished purchase.
        store.CancelPurchase();
        co_return;
    }
    Probe(RoadPoint::Redeemed);

    // Shared with the callback, so the flag stays valid for as long as the store holds the
    // callback. It stays false if the callback is never called.
    auto consumed = std::make_shared<bool>(false);
    std::function<void(bool)> onConsumed = [consumed](bool ok) { *consumed = ok; };
    co_await store.ProcessConsume(purchase, onConsumed);
    Probe(RoadPoint::Consumed);

    auto finish = std::make_shared<Message::PqBuyCashProductFinish>();
    finish->ProductId = purchase.ProductId;
    finish->Market = store.MarketType();
    // A failed consume does not stop the road: the server has already accepted the receipt, so the
    // failure is reported here and onPurchased still runs.
    finish->IsSuccess = *consumed;
    co_await Send(finish);
    if (onPurchased) onPurchased();
}

// Returns 0 when the purchase may go on and -1 when it may not. The order matters: connection and
// loading come first, since the later questions about products and unfinished purchases mean
// little before the store has loaded.
platform::Task<int64_t> InAppPurchaseManager::ProcessPurchasePrepare(int32_t productId) {
    if (_iapStore) {
        co_await _iapStore->ProcessLoadStore();
    } else {
        co_await platform::NextFrame();
    }
    // Read after the wait, because the store may have been replaced or dropped while the load ran.
    IapStoreBase* store = _iapStore.get();
    if (store == nullptr || !store->IsConnected()) {
        ShowOk(Lines("결제 서버 접속에 실패했습니다.", "앱을 다시 실행해주세요."));
        co_return -1;
    }
    if (!store->IsLoadingComplete()) {
        ShowOk(Lines("상품을 불러오는 중입니다.", "잠시 후 다시 시도해주세요."));
        co_return -1;
    }
    if (!store->HasProducts()) {
        ShowOk(Nls::Str("스토어에 등록된 상품이 없습니다."));
        co_return -1;
    }
    if (store->IsPurchasing()) {
        ShowOk(Lines("다른 결제를 진행 중입니다.", "잠시 후 다시 시도해주세요."));
        co_return -1;
    }
    // Old purchases go first. The resume offer runs as a separate task while this road ends, so
    // the player has to start the new purchase again afterwards.
    if (store->HasUnfinishedPurchases()) {
        TryResumeUnfinishedPurchases();
        co_return -1;
    }
    if (!store->IsOnSale(productId)) {
        ShowOk(Nls::Str("구매할 수 없는 상품입니다."));
        co_return -1;
    }
    co_return 0;
}

// Redeems one receipt at the server, for new and resumed purchases alike. Returns 0 when the
// purchase may be consumed and -1 when it must stay unfinished.
platform::Task<int64_t> InAppPurchaseManager::ProcessBuyCashProduct(InAppPurchaseTemplate purchase,
                                                                    ShowBuyResult onShowBuyResultMessageBox,
                                                                    std::function<void(int32_t)> onRequestFailed) {
    _logger->TraceFormat("ProcessBuyCashProduct: start for: {0}", purchase.ToLogText());
    const auto product = Data::ShopProduct::Table()->TryGet(purchase.ProductId);

    auto request = std::make_shared<Message::PqBuyCashProduct>();
    request->ProductId = purchase.ProductId;
    Message::ReceiptInfo receipt;
    // The currency code and the purchase token are not part of the request; the currency is used
    // only for the broadcast below.
    receipt.Tid = purchase.Tid;
    receipt.Market = _iapStore ? _iapStore->MarketType() : StoreMarketType::None;
    receipt.Price = purchase.Price;
    receipt.ReceiptKey = purchase.ReceiptKey;
    receipt.ReceiptEncrypted = purchase.ReceiptEncrypted;
    receipt.ReceiptJson = purchase.ReceiptJson;
    receipt.StoreProductId = purchase.StoreProductId;
    receipt.Date = purchase.Date;
    request->ReceiptInfo = std::move(receipt);
    const int32_t code = co_await Send(request);

    // The return value and the callbacks are decided separately: the first by three particular
    // codes, the second by the sign. Reply 1 gives response 0 and a broadcast; -108 gives -1 and a
    // call to onRequestFailed.
    int64_t response = -1;
    // Refunded and already given count as settled, so the purchase is consumed instead of being
    // offered again. This lets a road cut off between redeem and consume finish on its second try,
    // when the server answers that the goods were given.
    if (code == kOk || code == static_cast<int32_t>(ResultCode::PaymentRefunded) ||
        code == static_cast<int32_t>(ResultCode::PaymentAlreadyGiven))
        response = 0;
#ifndef NDEBUG
    // Development builds only, and never on the public target. The purchase stays unfinished:
    // nothing is consumed that the server has not granted.
    if (code == static_cast<int32_t>(ResultCode::PaymentNotExist) && !BuildSettings::IsPublicTarget()) {
        ShowOk(Nls::Format("{0}의 결제 정보가 서버에 존재하지 않아 자동으로 복구했습니다.",
                           product ? product->Name : std::to_string(purchase.ProductId)));
        _logger->InfoFormat("Automatic Recovery For PaymentNotExist: {0}", purchase.ToLogText());
    }
#endif
    if (code >= 0) {
        // ReceiptJson goes out as the receipt and ReceiptEncrypted as its signature.
        BroadcastIapEvent(purchase.ProductId, purchase.Price, purchase.PriceCurrencyCode, purchase.ReceiptKey,
                          purchase.ReceiptJson, purchase.ReceiptEncrypted);
        if (onShowBuyResultMessageBox && product) {
            // Awaited, so the caller consumes only after the result box's task has ended. Resumed
            // purchases pass no box and wait one frame instead.
            co_await onShowBuyResultMessageBox(*product);
        } else {
            co_await platform::NextFrame();
        }
        _logger->Trace("ProcessBuyCashProduct: finished");
    } else if (onRequestFailed) {
        onRequestFailed(code);
    }
    co_return response;
}

// True means the offer was started as a task; the player's answer comes later and is not reported
// here.
bool InAppPurchaseManager::TryResumeUnfinishedPurchases() {
    if (!_iapStore || !_iapStore->IsReadyToProcessUnfinishedPurchases() || !_iapStore->HasProducts() ||
        !_iapStore->HasUnfinishedPurchases())
        return false;
    ApplicationComponent* app = G::ApplicationComponent();
    platform::TaskOwner& owner = app != nullptr ? static_cast<platform::TaskOwner&>(*app) : *this;
    platform::StartTask(owner, OfferResume());
    return true;
}

platform::Task<void> InAppPurchaseManager::OfferResume() {
    // With nobody to ask, nothing is redeemed and the purchases stay unfinished.
    if (_prompts == nullptr) co_return;
    const bool yes =
        co_await _prompts->AskYesNo(PaymentCaption(), Lines("완료되지 않은 기존 결제 정보가 존재합니다.", "완료하시겠습니까?"));
    // One resume at a time; a second offer answered while one runs finds nothing new to do.
    if (yes && !_resuming) co_await ProcessResumePurchases();
}

// Ends a resumed purchase with the same consume and finish requests as a new one, but without road
// probes or onPurchased.
platform::Task<void> InAppPurchaseManager::ConsumeAndFinish(InAppPurchaseTemplate purchase) {
    auto consumed = std::make_shared<bool>(false);
    std::function<void(bool)> onConsumed = [consumed](bool ok) { *consumed = ok; };
    co_await _iapStore->ProcessConsume(purchase, onConsumed);
    auto finish = std::make_shared<Message::PqBuyCashProductFinish>();
    finish->ProductId = purchase.ProductId;
    finish->Market = _iapStore->MarketType();
    finish->IsSuccess = *consumed;
    co_await Send(finish);
}

platform::Task<void> InAppPurchaseManager::ProcessResumePurchases() {
    _logger->Trace("ProcessResumePurchases: start");
    _resuming = true;
    bool hasUnresumablePurchases = false;
    std::vector<InAppPurchaseTemplate> cancelled;
    try {
        // A local list, so the loop does not depend on the store's own list, which may change as
        // purchases are consumed.
        const auto purchases = _iapStore->UnfinishedPurchases();
        for (const InAppPurchaseTemplate& purchase : purchases) {
            if (purchase.IsResumable) {
                std::function<void(int32_t)> onFailed = [this](int32_t code) { DefaultOnFailed(code); };
                const int64_t response = co_await ProcessBuyCashProduct(purchase, nullptr, onFailed);
                if (response != 0) {
                    // Skips the consume for this purchase only. If the second of three is refused,
                    // the first and third still go on to ConsumeAndFinish, and the second is
                    // handed to CancelResumePurchases after the loop.
                    cancelled.push_back(purchase);
                    continue;
                }
            } else {
                hasUnresumablePurchases = true;
            }
            co_await ConsumeAndFinish(purchase);
        }
    } catch (const std::exception& error) {
        // An exception ends the loop, leaving later purchases untouched, but the steps below still
        // run, so _resuming is cleared and a later offer can work.
        _logger->Error("ProcessResumePurchases failed", error);
    }
    if (!cancelled.empty()) _iapStore->CancelResumePurchases(cancelled);
    if (hasUnresumablePurchases) ShowOk(Nls::Str("기존 결제 처리 중 오류가 발생했습니다."));
    _resuming = false;
    _logger->Trace("ProcessResumePurchases: finished");
}

}  // namespace qel
