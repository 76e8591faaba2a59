// The App Store's form of product ids and purchase templates over the simulated billing service.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/store/iap_store.h"
#include "core/debug_logger_factory_adapter.h"
#include "core/log_manager.h"
#include "data/pellan_support/shop_product.h"
#include "platform/log.h"

namespace qel::testing {
namespace {

using Vrel::PellanSupport::GameCommon::Data::ShopProduct;

TEST(AppleStore, StoreIdsHaveThePrefixAndReceiptsComeFromTheService) {
    // The capture and the adapter come before the store, because the last check looks for a line
    // the store logs.
    platform::LogCapture capture;
    LogManager::SetAdapter(std::make_shared<DebugLoggerFactoryAdapter>(LogLevel::All, true, true, true));
    {
        // The conversions tested here need no connected service. The inner scope ends the store
        // before the log manager is reset.
        IapStoreApple store(nullptr, {}, "app-1", "kr.qel.");
        EXPECT_EQ(store.MarketType(), StoreMarketType::AppleStore);
        ShopProduct row;
        row.AppleProductId = "gem_100";
        EXPECT_EQ(store.GetStoreProductId(row), "kr.qel.gem_100");
        // The row now has a Google id alone. The result must be empty, neither the Google id nor
        // the bare prefix "kr.qel.".
        row.AppleProductId.clear();
        row.GoogleProductId = "gem_100";
        EXPECT_EQ(store.GetStoreProductId(row), "") << "no Apple id, no store id";

        IapStoreApple::Purchase purchase;
        purchase.productId = "5031001";
        purchase.storeId = "kr.qel.gem_100";
        // The order id and the transaction id differ on purpose, so the receipt key shows which of
        // them was read.
        purchase.orderId = "GPA.1";
        purchase.transactionId = "T-7";
        purchase.receiptJson = R"({"productId":"5031001"})";
        purchase.signature = "c2lnbmVk";
        purchase.price = 1200;
        purchase.currency = "KRW";
        const InAppPurchaseTemplate read = store.GetInAppPurchaseTemplateFromProduct(purchase);
        EXPECT_EQ(read.ProductId, 5031001);
        EXPECT_EQ(read.StoreProductId, "kr.qel.gem_100");
        EXPECT_EQ(read.ReceiptKey, "T-7") << "the transaction id, never the order id";
        // The signature travels in the encrypted field, and the JSON field stays empty although
        // the purchase carries a JSON receipt.
        EXPECT_EQ(read.ReceiptEncrypted, "c2lnbmVk");
        EXPECT_EQ(read.ReceiptJson, "");
        EXPECT_FLOAT_EQ(read.Price, 1200);
        EXPECT_EQ(read.PriceCurrencyCode, "KRW");
        EXPECT_TRUE(read.IsResumable);

        // With a receipt that can't be parsed, the template comes back without its encrypted part
        // and is not resumable, even though the signature is still set. The exception does not
        // reach the caller; it is logged with the transaction id.
        purchase.receiptJson = "not json";
        const InAppPurchaseTemplate unread = store.GetInAppPurchaseTemplateFromProduct(purchase);
        EXPECT_EQ(unread.ReceiptEncrypted, "");
        EXPECT_FALSE(unread.IsResumable);
        const auto texts = capture.Texts();
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& text) {
            return text.find("GetInAppPurchaseTemplateFromProduct;;T-7;;Exception") != std::string::npos;
        })) << ::testing::PrintToString(texts);
    }
    LogManager::Reset();
}

}  // namespace
}  // namespace qel::testing
