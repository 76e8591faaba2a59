#pragma once

// One store purchase as the game sees it, and the store's answers. Store answers use their own
// small code set, kept apart from the server's result codes.

#include <cstdint>
#include <string>

#include "protocol/message/market_type.h"

namespace qel {

enum class IapResponseCode : int64_t { Ok = 0, Fail = -1, UserCanceled = -2 };

struct InAppPurchaseTemplate {
    int32_t ProductId = 0;
    int64_t Tid = 0;
    float Price = 0;
    std::string PriceCurrencyCode;
    std::string ReceiptKey;
    std::string ReceiptEncrypted;
    std::string ReceiptJson;
    std::string StoreProductId;
    bool IsResumable = false;
    std::string Date;
    std::string PurchaseToken;

    // For log lines: the product id and the receipt key only. The receipt, its signature and
    // the store token are the player's purchase evidence and never reach a log.
    std::string ToLogText() const { return std::to_string(ProductId) + "|" + ReceiptKey; }
};

struct IapResponse {
    int64_t Code = 0;
    std::string Message;
    bool IsSucceeded() const { return Code == 0; }
};

struct IapBillingResult {
    IapResponse Response;
    InAppPurchaseTemplate Purchase;
};

}  // namespace qel
