// The simulated billing service on its own, the online-services initialiser and the wiring of the
// store managers.
#include <gtest/gtest.h>

#include <fstream>

#include "app/g.h"
#include "app/services/advert_manager.h"
#include "app/services/online_services_manager.h"
#include "app/store/in_app_purchase_manager.h"
#include "app/store/store_managers.h"
#include "platform/config.h"
#include "platform/services/signed_code.h"
#include "platform/services/store_billing_service.h"
#include "platform/ui/button.h"
#include "platform/ui/headless_driver.h"
#include "platform/ui/panel.h"
#include "platform/ui/text.h"
#include "platform/ui/node.h"
#include "store_fixture.h"

namespace qel::testing {
namespace {

using Billing = platform::StoreBillingService;
namespace services = platform::services;

class BillingTest : public ::testing::Test {
  protected:
    BillingTest() : dir(ScratchPath("qel-billing")) {}
    ~BillingTest() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    Billing::Options Options() const {
        Billing::Options options;
        options.file = dir / "purchases.json";
        options.secret = "a-secret-long-enough-for-the-store";
        return options;
    }

    struct Heard {
        int initialized = 0;
        int initFailed = 0;
        std::vector<Billing::Purchase> purchased;
        std::vector<Billing::FailureReason> failed;
    };
    Billing::Listener Listen(Heard& heard) {
        Billing::Listener listener;
        listener.onInitialized = [&heard] { ++heard.initialized; };
        listener.onInitializeFailed = [&heard](Billing::FailureReason, const std::string&) { ++heard.initFailed; };
        listener.onPurchased = [&heard](const Billing::Purchase& p) { heard.purchased.push_back(p); };
        listener.onPurchaseFailed = [&heard](const std::string&, Billing::FailureReason reason, const std::string&) {
            heard.failed.push_back(reason);
        };
        return listener;
    }

    std::filesystem::path dir;
    platform::ui::HeadlessDriver ui;
    const std::vector<Billing::ProductDefinition> catalogue = {{"500001", "qel.gem.100", 1200}};
};

TEST_F(BillingTest, APendingPurchaseComesBackAtEveryStartUntilConfirmed) {
    Heard first;
    {
        Billing service(Options());
        service.Initialize(catalogue, Listen(first));
        ui.StepFrames(1);
        service.InitiatePurchase("500001");
        EXPECT_TRUE(first.purchased.empty()) << "answers arrive through the queue";
        ui.StepFrames(1);
        ASSERT_EQ(first.purchased.size(), 1u);
    }
    const Billing::Purchase& bought = first.purchased[0];
    EXPECT_EQ(bought.price, 1200);
    EXPECT_EQ(bought.currency, "KRW");
    EXPECT_TRUE(services::Verify(services::SignedPurpose::StoreReceipt, bought.receiptJson, bought.signature,
                                 Options().secret));
    const auto claims = services::ParseReceiptPayload(bought.receiptJson);
    ASSERT_TRUE(claims);
    EXPECT_EQ(claims->productId, "qel.gem.100");
    EXPECT_EQ(claims->orderId, bought.orderId);

    Heard second;
    Billing again(Options());
    again.Initialize(catalogue, Listen(second));
    ui.StepFrames(1);
    EXPECT_EQ(second.initialized, 1);
    ASSERT_EQ(second.purchased.size(), 1u) << "handed over again at start";
    EXPECT_EQ(second.purchased[0].orderId, bought.orderId);
    // Bought again while pending: the same purchase, not a second payment.
    again.InitiatePurchase("500001");
    ui.StepFrames(1);
    ASSERT_EQ(second.purchased.size(), 2u);
    EXPECT_EQ(second.purchased[1].orderId, bought.orderId);

    EXPECT_TRUE(again.ConfirmPendingPurchase("500001"));
    EXPECT_FALSE(again.ConfirmPendingPurchase("500001"));
    Heard third;
    Billing last(Options());
    last.Initialize(catalogue, Listen(third));
    ui.StepFrames(1);
    EXPECT_TRUE(third.purchased.empty()) << "a confirmed purchase is gone for good";
}

TEST_F(BillingTest, ABrokenFileOrAMissingSecretFailsTheStartAndKeepsTheFile) {
    std::ofstream(Options().file) << "{not json";
    Heard heard;
    Billing service(Options());
    service.Initialize(catalogue, Listen(heard));
    ui.StepFrames(1);
    EXPECT_EQ(heard.initFailed, 1);
    EXPECT_FALSE(service.IsInitialized());
    std::ifstream in(Options().file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{not json");

    auto options = Options();
    options.file = dir / "other.json";
    options.secret = "short";
    Heard noSecret;
    Billing unsigned_(options);
    unsigned_.Initialize(catalogue, Listen(noSecret));
    ui.StepFrames(1);
    EXPECT_EQ(noSecret.initFailed, 1);
}

TEST_F(BillingTest, TheBehaviourSettingPicksTheAnswer) {
    struct Case {
        std::string setting;
        std::optional<Billing::FailureReason> failure;
    };
    for (const Case& c : {Case{"cancel", Billing::FailureReason::UserCancelled},
                          Case{"fail", Billing::FailureReason::PaymentDeclined}, Case{"success", std::nullopt}}) {
        platform::Config config = platform::Config::LoadFile(test::ServerProcess::ConfigFile());
        config.SetOverride("store.behaviour", c.setting);
        config.SetOverride("store.confirm", "false");
        config.SetOverride("store.file", (dir / (c.setting + ".json")).string());
        Heard heard;
        Billing service(Billing::OptionsFromConfig(config));
        service.Initialize(catalogue, Listen(heard));
        ui.StepFrames(1);
        service.InitiatePurchase("500001");
        service.InitiatePurchase("no-such-product");
        ui.StepFrames(1);
        ASSERT_FALSE(heard.failed.empty());
        EXPECT_EQ(heard.failed.back(), Billing::FailureReason::ProductUnavailable);
        if (c.failure) {
            EXPECT_EQ(heard.failed.front(), *c.failure);
            EXPECT_TRUE(heard.purchased.empty());
        } else {
            EXPECT_EQ(heard.purchased.size(), 1u);
        }
    }
    platform::Config bad;
    bad.SetOverride("store.behaviour", "maybe");
    EXPECT_THROW(Billing::OptionsFromConfig(bad), ArgumentError);
}

TEST_F(BillingTest, ThePanelAsksThePlayerBeforeEachPurchase) {
    for (const bool yes : {true, false}) {
        auto options = Options();
        options.file = dir / (yes ? "yes.json" : "no.json");
        options.confirm = Billing::PanelConfirm();
        Heard heard;
        Billing service(options);
        service.Initialize(catalogue, Listen(heard));
        ui.StepFrames(1);
        service.InitiatePurchase("500001");
        ui.StepFrames(1);
        const auto panels = platform::ui::ShownPanels(ui.GetScene());
        ASSERT_EQ(panels.size(), 1u);
        platform::ui::Node& panel = panels[0]->GetNode();
        EXPECT_EQ(panel.Find("Price")->GetComponent<platform::ui::Text>()->GetText(), "KRW 1200");
        EXPECT_TRUE(heard.purchased.empty() && heard.failed.empty()) << "waits for the answer";
        panel.Find(yes ? "Yes" : "No")->GetComponent<platform::ui::Button>()->InvokeClick();
        ui.StepFrames(2);
        EXPECT_TRUE(platform::ui::ShownPanels(ui.GetScene()).empty());
        EXPECT_EQ(heard.purchased.size(), yes ? 1u : 0u);
        if (!yes) {
            ASSERT_EQ(heard.failed.size(), 1u);
            EXPECT_EQ(heard.failed[0], Billing::FailureReason::UserCancelled);
        }
    }
}

TEST(OnlineServices, InitialisesOnceAndTellsSuccessOrFailure) {
    const platform::Config saved = platform::Config::Current();
    for (const bool fail : {false, true}) {
        platform::ui::HeadlessDriver ui;
        platform::Config config;
        config.SetOverride("onlineServices.fail", fail ? "true" : "false");
        config.SetOverride("onlineServices.delayFrames", "3");
        platform::Config::SetCurrent(config);
        auto& manager = platform::ui::Node::Create("Managers").AddComponent<OnlineServicesManager>();
        EXPECT_FALSE(manager.IsInitialized());
        EXPECT_FALSE(manager.IsInitFailed());
        ui.StepFrames(5);
        EXPECT_EQ(manager.IsInitialized(), !fail);
        EXPECT_EQ(manager.IsInitFailed(), fail);
        // Nothing retries.
        auto again = manager.Init();
        EXPECT_TRUE(again.IsDone());
        EXPECT_EQ(manager.IsInitFailed(), fail);
    }
    platform::Config::SetCurrent(saved);
}

TEST(StoreManagers, AreMadeOnTheManagersNodeAndReachedThroughTheHub) {
    const platform::Config saved = platform::Config::Current();
    platform::Config config = platform::Config::LoadFile(test::ServerProcess::ConfigFile());
    const auto dir = ScratchPath("qel-managers");
    config.SetOverride("store.file", (dir / "purchases.json").string());
    platform::Config::SetCurrent(config);
    {
        platform::ui::HeadlessDriver ui;
        G::Clear();
        auto& managers = platform::ui::Node::Create("Managers");
        AddStoreManagers(managers);
        ASSERT_NE(G::InAppPurchaseManager(), nullptr);
        ASSERT_NE(G::AdvertManager(), nullptr);
        EXPECT_EQ(G::AdvertManager()->TestDeviceList.size(), 4u);
        ASSERT_NE(G::InAppPurchaseManager()->Store(), nullptr) << "the Android build sells through the store";
        EXPECT_EQ(G::InAppPurchaseManager()->Store()->MarketType(), StoreMarketType::GoogleStore);
        ui.StepFrames(3);
        EXPECT_TRUE(G::AdvertManager()->Initialized());
        G::Clear();
    }
    platform::Config::SetCurrent(saved);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace qel::testing
