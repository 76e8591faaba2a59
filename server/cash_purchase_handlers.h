#pragma once

// The store purchase road: prepare, redeem with the store's receipt, finish.
//
// PqBuyCashProductPrepare  a cash product of the shop, a store market, and the account rules'
//                          purchase check (a valid package already bought, the gem limit, ...)
// PqBuyCashProduct         the receipt: the purchase data signed by the simulated store with the
//                          shared store secret (PaymentInvalidReceipt when the signature, the
//                          market or the order id do not hold; PaymentUnparsableReceipt for data
//                          that do not read; PaymentInvalidProduct for another product; a
//                          cancelled purchase is PaymentRefunded, a pending one PaymentFail).
//                          Each receipt is redeemed once: a replay answers PaymentAlreadyGiven,
//                          the client's "already processed", and grants nothing. A redeemed
//                          receipt grants the product's goods, marks a package and counts the
//                          cash transaction.
// PqBuyCashProductFinish   records whether the store consumed the latest redeemed purchase of the
//                          product (PaymentNotExist when there is none)

#include "protocol/message/pq_buy_cash_product.h"
#include "protocol/message/pq_buy_cash_product_finish.h"
#include "protocol/message/pq_buy_cash_product_prepare.h"
#include "session.h"

namespace qel::server {

namespace CashMessage = Vrel::PellanSupport::GameCommon::Message;

HandlerResult HandleBuyCashProductPrepare(Session& session, const CashMessage::PqBuyCashProductPrepare& request);
HandlerResult HandleBuyCashProduct(Session& session, const CashMessage::PqBuyCashProduct& request);
HandlerResult HandleBuyCashProductFinish(Session& session, const CashMessage::PqBuyCashProductFinish& request);

}  // namespace qel::server
