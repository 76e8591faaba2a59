/*
 * Takes one gem purchase from the price question to the outcome box. Begin refuses bad input, then
 * starts Purchase as a task; that wraps PurchaseInner, which asks, checks, sends the request and
 * reads the reply code. The bool it returns, or false after an exception, goes to onComplete.
 * _running spans the whole task, so a second purchase cannot overlap it.
 */
#include "app/store/buy_shop_product_process.h"

#include "app/g.h"
#include "app/store/not_enough_gem_message_handler.h"
#include "app/store/purchase_prompts.h"
#include "core/korean_string_extensions.h"
#include "core/nls.h"
#include "data/pellan_support/result_code.h"
#include "data/pellan_support/shop_product.h"
#include "protocol/bypass_handler.h"
#include "protocol/communicator.h"
#include "protocol/message/pq_buy_shop_product.h"
#include "protocol/message/pr_buy_shop_product.h"
#include "userdata/user_extensions.h"

namespace qel {

namespace {

namespace Data = Vrel::PellanSupport::GameCommon::Data;
namespace Message = Vrel::PellanSupport::GameCommon::Message;
using Rules = Vrel::PellanSupport::GameCommon::Model::UserExtensions;
using Data::ResultCode;

}  // namespace

BuyShopProductProcess::BuyShopProductProcess()
    : _logger(G::GetLogger("BuyShopProductProcess")), _notEnoughGemHandler(NotEnoughGemMessageHandler::Shared().AsHandler()) {}

BuyShopProductProcess::~BuyShopProductProcess() {
    // Done here because the base destructor runs after this class's members are gone, and a task
    // resuming then would touch them.
    StopAllTasks();
}

std::string BuyShopProductProcess::CaptionBuy() {
    return Nls::Str("구매 안내");
}

void BuyShopProductProcess::ShowOk(const std::string& text) {
    if (_prompts != nullptr) _prompts->ShowOk(CaptionBuy(), text);
}

void BuyShopProductProcess::NotEnoughGem() {
    if (_notEnoughGemHandler) {
        _notEnoughGemHandler();
    } else {
        ShowOk(Nls::Str(ResultCode::NotEnoughGem));
    }
}

void BuyShopProductProcess::Begin(int32_t productId, int32_t promotion, std::shared_ptr<UserContext> remoteUc,
                                  std::function<void(bool)> onComplete) {
    const auto product = Data::ShopProduct::Table()->TryGet(productId);
    // Three refusals share this road, each answered with false before Begin returns. An unknown
    // product shows a box, a running purchase leaves a log line, and a null account alone does
    // neither.
    if (!product || !remoteUc || _running) {
        if (!product) ShowOk(Nls::Str(ResultCode::PaymentInvalidProduct));
        if (_running) _logger->Warn("Begin refused: a purchase is running");
        if (onComplete) onComplete(false);
        return;
    }
    _running = true;
    platform::StartTask(*this, Purchase(product, promotion, std::move(remoteUc), std::move(onComplete)));
}

platform::Task<void> BuyShopProductProcess::Purchase(std::shared_ptr<const ShopProduct> product, int32_t promotion,
                                                     std::shared_ptr<UserContext> remoteUc,
                                                     std::function<void(bool)> onComplete) {
    bool result = false;
    try {
        result = co_await PurchaseInner(product, promotion, remoteUc);
    } catch (const std::exception& error) {
        _logger->Error("Purchase failed", error);
    }
    // Cleared before the callback, so onComplete may call Begin for the next purchase at once. A
    // std::exception has become false above, so a failed purchase gets here too.
    _running = false;
    if (onComplete) onComplete(result);
}

platform::Task<bool> BuyShopProductProcess::PurchaseInner(std::shared_ptr<const ShopProduct> product,
                                                          int32_t promotion, std::shared_ptr<UserContext> remoteUc) {
    int32_t discount = promotion;
    const auto price = Rules::GetShopProductPrice(*remoteUc, *product, discount);
    std::string question;
    if (price.Result == ResultCode::DiscountPromotionExpired) {
        // Drops the promotion for the rest of the purchase: if promotion 7 has expired, the
        // condition check and the request both carry 0.
        discount = 0;
        question = Nls::Format("할인 기간이 종료된 상품입니다.\n{0}보석으로 구매하시겠습니까?", price.Price);
    } else if (price.Result != ResultCode::Ok) {
        ShowOk(Nls::Str(price.Result));
        co_return false;
    } else {
        question = KoreanStringExtensions::ReplaceKoreanPostposition(
            Nls::Format("{0}보석으로 {1} 구매합니다.\n진행하시겠습니까?", price.Price, product->Name + "(을)를"));
    }
    bool yes = false;
    // Without prompts yes stays false, so nothing is bought unasked.
    if (_prompts != nullptr) yes = co_await _prompts->AskYesNo(CaptionBuy(), question);
    if (!yes) co_return false;
    // Checked after the answer, as the account may have changed while the question was open.
    const ResultCode check = Rules::CheckBuyProductCondition(*remoteUc, *product, discount);
    if (check == ResultCode::NotEnoughGem) {
        NotEnoughGem();
        co_return false;
    }
    if (check != ResultCode::Ok) {
        ShowOk(Nls::Str(check));
        co_return false;
    }

    auto request = std::make_shared<Message::PqBuyShopProduct>();
    request->ProductId = product->Id;
    // Issued only once the answer and the check have passed, so a declined purchase takes no
    // count.
    request->TransactionCount = Rules::IssueTransactionCount(*remoteUc, product->PaymentType);
    request->DiscountPromotion = discount;
    auto call = std::make_shared<Communicator::Call>(request, std::nullopt, _requestTimeout);
    auto handler = std::make_shared<BypassHandler<Message::PrBuyShopProduct>>();
    co_await G::ChannelSend(call, handler);
    // A missing reply gets code -108 and runs down the same road as a refusal: its text is shown
    // and the result is false.
    const int32_t code = call->Reply() ? call->Reply()->Code : -108;
    if (code == 1) {
        if (OnRefreshState) OnRefreshState();
        ShowOk(Nls::Format("{0} 구매를 완료했습니다.", product->Name));
        co_return true;
    }
    // The server can refuse for gems although the check above passed; both cases end in the same
    // prompt.
    if (code == static_cast<int32_t>(ResultCode::NotEnoughGem)) {
        NotEnoughGem();
        co_return false;
    }
    ShowOk(Nls::Str(static_cast<ResultCode>(code)));
    co_return false;
}

}  // namespace qel
