/*
 * Handles buying a product for money in three requests: prepare, buy and finish. Prepare only
 * tests whether the purchase may start. Buy checks the signed receipt, redeems its order id
 * through the session's transaction and then adds the goods to the account. Finish closes the
 * purchase record that the redemption left. Each step returns at the first refusal, with the
 * result code that names it.
 */
#include "cash_purchase_handlers.h"

#include "data/pellan_support/shop_product.h"
#include "platform/config.h"
#include "platform/services/signed_code.h"
#include "protocol/message/pr_buy_cash_product.h"
#include "protocol/message/pr_buy_cash_product_prepare.h"
#include "userdata/user_extensions.h"

namespace qel::server {
namespace {

namespace Data = Vrel::PellanSupport::GameCommon::Data;
namespace services = platform::services;
using Rules = Vrel::PellanSupport::GameCommon::Model::UserExtensions;
using CashMessage::MarketType;

// A shop product sold for money, or the code that refuses it.
HandlerResult CashProduct(int32_t productId, std::shared_ptr<const Data::ShopProduct>& product) {
    product = Data::ShopProduct::Table()->TryGet(productId);
    if (!product) return ResultCode::PaymentInvalidProduct;
    // Keeps products priced in another payment type out of the receipt path. Callers use the
    // product only after an Ok result.
    if (product->PaymentType != Data::PaymentType::Cash) return ResultCode::PaymentOptionInvalid;
    return ResultCode::Ok;
}

// The simulated store is the Google Play kind: its receipts carry the purchase data as JSON and
// their signature beside it.
HandlerResult CheckReceipt(const CashMessage::ReceiptInfo& receipt, const Data::ShopProduct& product,
                           std::string& orderId) {
    if (receipt.Market != MarketType::GoogleStore) return ResultCode::PaymentInvalidReceipt;
    // Without a configured secret no receipt can be verified, so every purchase is refused here.
    const auto secret = services::SigningSecret(platform::Config::Current(), services::SignedPurpose::StoreReceipt);
    if (!secret) return ResultCode::PaymentReceiptServerConnectionFail;
    const std::string json = receipt.ReceiptJson.value_or("");
    // The signature covers the JSON text exactly as sent, so it is verified before anything is
    // parsed out of it.
    if (!services::Verify(services::SignedPurpose::StoreReceipt, json, receipt.ReceiptEncrypted.value_or(""), *secret))
        return ResultCode::PaymentInvalidReceipt;
    const auto claims = services::ParseReceiptPayload(json);
    if (!claims) return ResultCode::PaymentUnparsableReceipt;
    // The key arrives outside the signed text, so it has to repeat the signed order id.
    if (claims->orderId != receipt.ReceiptKey.value_or("")) return ResultCode::PaymentInvalidReceipt;
    // A product with no store id is refused outright; otherwise a receipt with an empty product id
    // would match it. The comparison also stops a receipt for one product from paying for another.
    if (product.GoogleProductId.empty() || claims->productId != product.GoogleProductId)
        return ResultCode::PaymentInvalidProduct;
    // Purchase states of the store: 0 purchased, 1 cancelled, 2 pending.
    if (claims->purchaseState == 1) return ResultCode::PaymentRefunded;
    // A pending purchase, state 2, passes the test above and is refused here, so goods are given
    // only for state 0.
    if (claims->purchaseState != 0) return ResultCode::PaymentFail;
    orderId = claims->orderId;
    return ResultCode::Ok;
}

}  // namespace

// Takes no receipt and writes nothing to the transaction, so the buy request repeats the product
// check itself.
HandlerResult HandleBuyCashProductPrepare(Session& session, const CashMessage::PqBuyCashProductPrepare& request) {
    std::shared_ptr<const Data::ShopProduct> product;
    if (HandlerResult refused = CashProduct(request.ProductId, product); !refused.Ok()) return refused;
    if (request.Market != MarketType::GoogleStore && request.Market != MarketType::AppleStore)
        return ResultCode::PaymentOptionInvalid;
    const ResultCode check = Rules::CheckBuyProductConditionWithDetails(session.account, *product, 0);
    if (check != ResultCode::Ok) return check;
    return {ResultCode::Ok, std::make_shared<CashMessage::PrBuyCashProductPrepare>()};
}

HandlerResult HandleBuyCashProduct(Session& session, const CashMessage::PqBuyCashProduct& request) {
    Account& account = session.account;
    std::shared_ptr<const Data::ShopProduct> product;
    if (HandlerResult refused = CashProduct(request.ProductId, product); !refused.Ok()) return refused;
    if (!request.ReceiptInfo) return ResultCode::PaymentInvalidReceipt;
    std::string orderId;
    if (HandlerResult refused = CheckReceipt(*request.ReceiptInfo, *product, orderId); !refused.Ok()) return refused;
    // The hashed order id is the unique key, across all accounts: a second request with the same
    // order gets PaymentAlreadyGiven, whoever sends it. This runs before any goods are added, and
    // the redemption lasts only if the session's transaction commits.
    if (!session.tx.RedeemReceipt(static_cast<int32_t>(MarketType::GoogleStore), HashToken(orderId), session.accountId,
                                  product->Id, NowUnix()))
        return ResultCode::PaymentAlreadyGiven;

    const ResultCode gain = Rules::CheckGainShopProduct(account, *product, /*reportDetails=*/false);
    if (gain != ResultCode::Ok) return gain;
    const auto& goods = Rules::GetShopProductGoods(account, *product);
    Rules::GainPellanGoods(account, goods, /*gainByShop=*/true);
    // Packages are also marked as purchased, with their duration; other product types need only
    // the goods.
    if (product->Type == Data::ShopProductType::Package)
        Rules::MarkPackageProductPurchased(account, product->Id, product->Duration);
    // The count just issued is the one committed, so the two calls belong together and in this
    // order.
    const uint64_t count = Rules::IssueTransactionCount(account, Data::PaymentType::Cash);
    const ResultCode committed = Rules::CommitTransactionCount(account, Data::PaymentType::Cash, count);
    if (committed != ResultCode::Ok) return committed;

    auto reply = std::make_shared<CashMessage::PrBuyCashProduct>();
    reply->Goods = goods;
    return {ResultCode::Ok, reply};
}

// Market and product must match a purchase of this account that is still unfinished, so repeating
// the request after its only open purchase was closed gives PaymentNotExist. IsSuccess is stored
// as whether the purchase was consumed.
HandlerResult HandleBuyCashProductFinish(Session& session, const CashMessage::PqBuyCashProductFinish& request) {
    if (!session.tx.FinishPurchase(session.accountId, static_cast<int32_t>(request.Market), request.ProductId,
                                   request.IsSuccess, NowUnix()))
        return ResultCode::PaymentNotExist;
    return ResultCode::Ok;
}

}  // namespace qel::server
