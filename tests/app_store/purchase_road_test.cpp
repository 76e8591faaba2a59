// The purchase road against the real qel-server and the simulated store.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "app/services/iap_event_channel.h"
#include "protocol/message/pq_buy_cash_product_finish.h"
#include "app/services/build_settings.h"
#include "core/debug_logger_factory_adapter.h"
#include "core/log_manager.h"
#include "core/nls.h"
#include "platform/log.h"
#include "data/pellan_support/result_code.h"
#include "store_fixture.h"

namespace qel::testing {
namespace {

using Behaviour = platform::StoreBillingService::Behaviour;
constexpr int32_t kGemPack = 500001;        // 100 gems
constexpr int32_t kOtherGemPack = 500002;   // 550 gems
constexpr int32_t kStarterPackage = 501001; // permanent: 300 gems and a character
constexpr int32_t kBlessing = 501002;       // 30 days: 50 gems
// The server's answer to a finish for which it has no open purchase left.
constexpr int32_t kNotExist = -50002;

// Sends the finish message by hand, outside the road. If the road has already finished the
// product, the server has nothing left to close and answers kNotExist; another code would mean
// that the road's own finish never arrived.
int32_t FinishAgain(StoreWorld& world, int32_t productId) {
    auto finish = std::make_shared<gcm::PqBuyCashProductFinish>();
    finish->ProductId = productId;
    finish->Market = gcm::MarketType::GoogleStore;
    finish->IsSuccess = true;
    return world.Send(finish);
}

TEST(PurchaseRoad, CashProductsAreGrantedOnceConsumedAndFinished) {
    struct Case {
        int32_t product;
        int32_t gems;
    };
    // A new world for each product keeps the balances apart, so the gem count is exactly what this
    // one purchase granted.
    for (const Case c : {Case{kGemPack, 100}, Case{kStarterPackage, 300}, Case{kBlessing, 50}}) {
        SCOPED_TRACE(c.product);
        StoreWorld world;
        world.Enter();
        world.LoadStore();
        int events = 0;
        // The address of the counter serves as the listener's key. The channel is shared by the
        // process, so the listener has to be removed before the counter goes out of scope.
        IapEventChannel::Shared().AddListener(&events, [&](int32_t id, float price, const std::string& currency) {
            ++events;
            EXPECT_EQ(id, c.product);
            EXPECT_GT(price, 0);
            EXPECT_EQ(currency, "KRW");
        });
        const Road road = world.Buy(c.product);
        IapEventChannel::Shared().RemoveListener(&events);

        EXPECT_EQ(road.exits, 1);
        EXPECT_EQ(road.purchased, 1);
        EXPECT_EQ(road.resultBoxes, 1);
        EXPECT_TRUE(road.failures.empty());
        EXPECT_EQ(events, 1);
        EXPECT_TRUE(world.prompts.oks.empty()) << world.prompts.oks.front();
        // One loading box for the whole road, and it must be closed again at the end.
        EXPECT_EQ(world.prompts.loadingShown, 1);
        EXPECT_FALSE(world.prompts.loadingOpen);
        EXPECT_FALSE(world.Store().IsPurchasing());
        EXPECT_FALSE(world.Store().HasUnfinishedPurchases());
        EXPECT_TRUE(platform::StoreBillingService::ReadPendingFile(world.file).empty());
        EXPECT_EQ(FinishAgain(world, c.product), kNotExist) << "the road's finish was recorded";
        EXPECT_EQ(world.ServerGemCash(), c.gems);
    }
}

TEST(PurchaseRoad, TheStoreFileIsPrivateAndReplacedWhole) {
    StoreWorld world;
    world.Enter();
    world.LoadStore();
    world.Store().Service().Settings().behaviour = Behaviour::Late;
    world.Store().Service().Settings().lateSeconds = 0.1;
    // The file can only be inspected in the middle of the road: at Delivered the purchase is
    // written down but not yet redeemed, and after the consumption the entry is gone.
    world.manager->SetRoadProbe([&](InAppPurchaseManager::RoadPoint point) {
        if (point != InAppPurchaseManager::RoadPoint::Delivered) return;
        struct stat info {};
        ASSERT_EQ(::stat(world.file.c_str(), &info), 0);
        // The mask keeps the permission bits and drops the file type. 0600 lets the owner read and
        // write and gives nothing to group or others.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(platform::StoreBillingService::ReadPendingFile(world.file).size(), 1u);
        // A leftover temporary file would mean that the new content had not fully taken the place
        // of the old.
        EXPECT_FALSE(std::filesystem::exists(world.file.string() + ".tmp"));
    });
    const Road road = world.Buy(kGemPack);
    EXPECT_EQ(road.purchased, 1);
    EXPECT_EQ(world.ServerGemCash(), 100);
}

TEST(PurchaseRoad, AStoreThatDeclinesEndsTheRoadWithItsBoxAndNoRedeem) {
    struct Case {
        Behaviour behaviour;
        std::string box;
    };
    // The failure text is compared whole, so nothing may follow its line break here. The time
    // limit test further down compares just the beginning, because more text may follow there.
    for (const Case& c : {Case{Behaviour::Cancel, "결제를 취소하셨습니다."}, Case{Behaviour::Fail, "결제에 실패하였습니다.\n"}}) {
        StoreWorld world;
        world.Enter();
        world.LoadStore();
        world.Store().Service().Settings().behaviour = c.behaviour;
        const Road road = world.Buy(kGemPack);
        EXPECT_EQ(road.exits, 1);
        EXPECT_EQ(road.purchased, 0);
        EXPECT_TRUE(road.failures.empty());
        ASSERT_EQ(world.prompts.oks.size(), 1u);
        EXPECT_EQ(world.prompts.oks[0], c.box);
        EXPECT_FALSE(world.Store().IsPurchasing()) << "the lock is let go";
        EXPECT_EQ(world.ServerGemCash(), 0);
        // The next purchase goes through.
        world.Store().Service().Settings().behaviour = Behaviour::Success;
        // The same world and product are used again, so this also shows that the declined attempt
        // left neither a lock nor an unfinished purchase behind.
        EXPECT_EQ(world.Buy(kGemPack).purchased, 1);
        EXPECT_EQ(world.ServerGemCash(), 100);
    }
}

TEST(PurchaseRoad, EachRedeemReplyCodeEndsTheRoadAsItsTableSays) {
    struct Case {
        std::string fault;
        int32_t code;
        bool consumed;
    };
    // The last column tells whether the purchase is consumed at the store in spite of the error.
    // After -50006 and -50003 it is; after the other two codes, and when the reply is dropped
    // (-108), it has to stay so that it can be redeemed later.
    const std::vector<Case> cases = {
        {R"("fault": "replyCode", "replyCode": -50006)", -50006, true},
        {R"("fault": "replyCode", "replyCode": -50003)", -50003, true},
        {R"("fault": "replyCode", "replyCode": -50002)", -50002, false},
        {R"("fault": "replyCode", "replyCode": -50001)", -50001, false},
        {R"("fault": "drop")", -108, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // The case's fragment completes the rule, for example to "message": "PqBuyCashProduct",
        // "fault": "replyCode", "replyCode": -50002. The fault hits the first redeem and not the
        // one sent by the resume below.
        StoreWorld world(R"({"rules": [{"endpoint": "gateway", "message": "PqBuyCashProduct", )" + c.fault + "}]}");
        world.Enter();
        world.LoadStore();
        int events = 0;
        IapEventChannel::Shared().AddListener(&events, [&](int32_t, float, const std::string&) { ++events; });
        const Road road = world.Buy(kGemPack);
        IapEventChannel::Shared().RemoveListener(&events);
        EXPECT_EQ(road.exits, 1);
        EXPECT_EQ(road.failures, std::vector<int32_t>{c.code});
        // A purchase that ended with an error code must not be announced to the event channel,
        // even when it was consumed.
        EXPECT_EQ(events, 0);
        EXPECT_EQ(road.resultBoxes, 0);
        // A consumed purchase counts as purchased for the caller although no result box is shown
        // for it.
        EXPECT_EQ(road.purchased, c.consumed ? 1 : 0);
        EXPECT_FALSE(world.Store().IsPurchasing()) << "the lock is let go";
        // The store's own list and the file on disk must agree: both empty after a consumption,
        // both holding the purchase otherwise.
        EXPECT_EQ(world.Store().HasUnfinishedPurchases(), !c.consumed);
        EXPECT_EQ(platform::StoreBillingService::ReadPendingFile(world.file).size(), c.consumed ? 0u : 1u);
        if (c.consumed) continue;
        // Kept for the resume road, which redeems it now that the server answers.
        EXPECT_EQ(world.ServerGemCash(), 0);
        world.Resume();
        EXPECT_FALSE(world.Store().HasUnfinishedPurchases());
        EXPECT_EQ(world.ServerGemCash(), 100);
    }
}

TEST(PurchaseRoad, AReplayedReceiptIsConsumedAndFinishedWithoutGrantingAgain) {
    StoreWorld world;
    world.Enter();
    world.LoadStore();
    // Granted by the server, then the road broke off before the consumption.
    world.manager->SetRoadProbe([](InAppPurchaseManager::RoadPoint point) {
        // At Redeemed the server has granted the gems, but the store has not yet been told to
        // consume. Throwing here leaves exactly that state: 100 gems on the account and the
        // purchase still unfinished.
        if (point == InAppPurchaseManager::RoadPoint::Redeemed) throw std::runtime_error("broken off");
    });
    const Road first = world.Buy(kGemPack);
    // Without this the resume would break off at the same point.
    world.manager->SetRoadProbe(nullptr);
    EXPECT_EQ(first.purchased, 0);
    EXPECT_FALSE(world.Store().IsPurchasing()) << "a road that broke off lets the lock go";
    ASSERT_TRUE(world.Store().HasUnfinishedPurchases());
    EXPECT_EQ(world.ServerGemCash(), 100);

    int events = 0;
    IapEventChannel::Shared().AddListener(&events, [&](int32_t, float, const std::string&) { ++events; });
    // Sends the same receipt a second time. The server recognises it and answers with a code
    // instead of a grant, and the road still consumes and finishes the purchase, or it would be
    // offered again and again.
    world.Resume();
    IapEventChannel::Shared().RemoveListener(&events);
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(world.Store().HasUnfinishedPurchases());
    EXPECT_TRUE(platform::StoreBillingService::ReadPendingFile(world.file).empty());
    ASSERT_EQ(world.prompts.oks.size(), 1u) << "the reply code's box";
    EXPECT_EQ(world.prompts.oks[0], Nls::Str(Vrel::PellanSupport::GameCommon::Data::ResultCode::PaymentAlreadyGiven));
    EXPECT_EQ(FinishAgain(world, kGemPack), kNotExist) << "the resume finished it";
    // Still 100; a second grant would have made it 200.
    EXPECT_EQ(world.ServerGemCash(), 100);
}

TEST(PurchaseRoad, ChecksBeforeTheRoadStopItWithTheirBoxAndSendNothing) {
    StoreWorld world;
    world.Enter();
    world.LoadStore();
    struct Case {
        std::string name;
        std::function<void()> arrange;
        int32_t product;
        std::string box;
    };
    // Both cases must stop before anything reaches the server, so they can share one world, and a
    // single balance check at the end covers them.
    const std::vector<Case> cases = {
        {"not on sale at the store", [] {}, 502001, "구매할 수 없는 상품입니다."},
        {"another purchase holds the lock", [&] { world.Store().Service().Settings().behaviour = Behaviour::Success; },
         kGemPack, "다른 결제를 진행 중입니다.\n잠시 후 다시 시도해주세요."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.prompts.oks.clear();
        c.arrange();
        if (c.name == "another purchase holds the lock") {
            // Held as the road holds it between the store's answer and the consumption.
            auto result = std::make_shared<IapBillingResult>();
            world.Store().Service().Settings().behaviour = Behaviour::Late;
            // Far longer than the test runs, so the store never answers and the lock stays taken
            // during the second purchase.
            world.Store().Service().Settings().lateSeconds = 1000;
            auto hold = world.Store().ProcessPurchase(kOtherGemPack, result);
            EXPECT_TRUE(world.Store().IsPurchasing());
            const Road road = world.Buy(c.product);
            // A refused road still has to leave exactly once, or its caller would wait forever.
            EXPECT_EQ(road.exits, 1);
            ASSERT_EQ(world.prompts.oks.size(), 1u);
            EXPECT_EQ(world.prompts.oks[0], c.box);
            // Lets the lock go again, since the world outlives this case.
            world.Store().CancelPurchase();
            continue;
        }
        const Road road = world.Buy(c.product);
        EXPECT_EQ(road.exits, 1);
        EXPECT_EQ(road.purchased, 0);
        ASSERT_EQ(world.prompts.oks.size(), 1u);
        EXPECT_EQ(world.prompts.oks[0], c.box);
    }
    EXPECT_EQ(world.ServerGemCash(), 0);
}

TEST(PurchaseRoad, WithoutALinkedAccountNoIsTheEndAndYesGoesOn) {
    StoreWorld world;
    world.Enter();
    world.LoadStore();
    // Makes the account count as not linked, which puts a question in front of the road.
    world.manager->SetLinkedAuthQuery([] { return false; });
    world.prompts.answers = {false};
    Road road = world.Buy(kGemPack);
    EXPECT_EQ(road.exits, 1);
    // The loading box opens after the question, so a No must leave it unopened.
    EXPECT_EQ(world.prompts.loadingShown, 0);
    EXPECT_EQ(world.prompts.questions.size(), 1u);
    world.prompts.answers = {true};
    road = world.Buy(kGemPack);
    EXPECT_EQ(road.purchased, 1);
    EXPECT_EQ(world.ServerGemCash(), 100);
}

TEST(PurchaseRoad, ALateDeliveryAfterTheTimeLimitIsKeptForTheResumeNotLost) {
    StoreWorld world;
    world.Enter();
    world.LoadStore();
    // The road gives up after 0.5 seconds and the store delivers after 1.5, so the delivery
    // arrives about a second after nobody waits for it any more.
    world.Store().SetWaitLimitSeconds(0.5);
    world.Store().Service().Settings().behaviour = Behaviour::Late;
    world.Store().Service().Settings().lateSeconds = 1.5;
    const Road road = world.Buy(kGemPack);
    EXPECT_EQ(road.exits, 1);
    EXPECT_EQ(road.purchased, 0);
    ASSERT_EQ(world.prompts.oks.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the text and leaves the rest open.
    EXPECT_EQ(world.prompts.oks[0].rfind("결제에 실패하였습니다.\n", 0), 0u);
    EXPECT_FALSE(world.Store().IsPurchasing()) << "the time limit lets the lock go";

    // The delivery comes after the road gave up: not an answer to anything, kept as unfinished.
    world.Pump([&] { return world.Store().HasUnfinishedPurchases(); });
    world.Store().Service().Settings().behaviour = Behaviour::Success;
    world.prompts.oks.clear();
    world.prompts.answers = {true};
    // Asks for the 550 gem pack while the 100 gem pack is unfinished. The road must offer the
    // resume and drop the new purchase, so the final balance is 100 and not 550 or 650.
    const Road blocked = world.Buy(kOtherGemPack);
    EXPECT_EQ(blocked.purchased, 0);
    // The resume starts some frames after the purchase returns. Without these frames the wait
    // below could find nothing resuming yet and end at once.
    world.Frames(3);
    world.Pump([&] { return !world.manager->IsResuming(); });
    world.Frames(3);
    ASSERT_EQ(world.prompts.questions.size(), 1u) << "the resume offer instead of a second purchase";
    EXPECT_FALSE(world.Store().HasUnfinishedPurchases());
    EXPECT_EQ(world.ServerGemCash(), 100);
}

TEST(PurchaseRoad, AnotherProductsDeliveryDoesNotAnswerThePurchaseInProgress) {
    StoreWorld world;
    world.Enter();
    world.LoadStore();
    world.Store().Service().Settings().behaviour = Behaviour::Late;
    world.Store().Service().Settings().lateSeconds = 0.5;
    auto result = std::make_shared<IapBillingResult>();
    // Starts as a failure code, so the 0 expected later can only have been written by the real
    // answer.
    result->Response.Code = -1;
    auto buying = world.Store().ProcessPurchase(kGemPack, result);
    // Another product's purchase is handed over meanwhile (one the store kept from before).
    platform::StoreBillingService::Purchase other;
    other.productId = std::to_string(kOtherGemPack);
    other.storeId = "qel.gem.550";
    other.orderId = "GPA.other";
    other.receiptJson = platform::services::ReceiptPayload({"GPA.other", "qel.gem.550", 1, 0, "t"});
    // Goes straight to the store's delivery callback, as if the service had handed the purchase
    // over by itself.
    world.Store().OnProductPurchased(other);
    world.Frames(2);
    EXPECT_FALSE(buying.IsDone()) << "the other product's delivery is no answer";
    world.Pump([&] { return buying.IsDone(); });
    EXPECT_EQ(result->Response.Code, 0);
    EXPECT_EQ(result->Purchase.ProductId, kGemPack);
    // Both deliveries are kept: the one that answered the purchase and the one that did not.
    // Neither has been redeemed or consumed here.
    EXPECT_EQ(world.Store().UnfinishedPurchases().size(), 2u);
    world.Store().CancelPurchase();
}

TEST(PurchaseRoad, WithoutAStoreOrWithTheServiceFreeStore) {
    {
        StoreWorld world;
        world.Enter();
        // With no store the queries must give plain answers instead of failing: not on sale, an
        // empty price and nothing to resume.
        world.manager->UseStore(nullptr);
        EXPECT_FALSE(world.manager->IsOnSale(kGemPack));
        EXPECT_EQ(world.manager->GetStoreProductPrice(kGemPack), "");
        EXPECT_FALSE(world.manager->TryResumeUnfinishedPurchases());
        const Road road = world.Buy(kGemPack);
        EXPECT_EQ(road.exits, 1);
        // The loading box is opened before the missing store is noticed, so it counts once here as
        // well.
        EXPECT_EQ(world.prompts.loadingShown, 1);
        ASSERT_EQ(world.prompts.oks.size(), 1u);
        EXPECT_EQ(world.prompts.oks[0], "결제 서버 접속에 실패했습니다.\n앱을 다시 실행해주세요.");
    }
    {
        StoreWorld world;
        world.Enter();
        // This store needs no LoadStore call before it has products and prices. Its purchases do
        // go to the server, which refuses the receipt, so the road ends with a failure and no
        // gems.
        world.manager->UseStore(std::make_unique<IapStoreEditor>());
        EXPECT_TRUE(world.manager->IsOnSale(kGemPack));
        EXPECT_EQ(world.manager->GetStoreProductPrice(kGemPack), "KRW 1200");
        const Road road = world.Buy(kGemPack);
        EXPECT_EQ(road.exits, 1);
        // The server takes only receipts of a real market.
        EXPECT_FALSE(road.failures.empty());
        EXPECT_EQ(world.ServerGemCash(), 0);
    }
}

TEST(PurchaseRoad, TheStoreWaitsForTheOnlineServicesAndStaysUnconnectedWhenTheyFail) {
    StoreWorld world;
    // Neither initialized nor failed: the services have simply not answered, and the load has to
    // keep waiting.
    world.online.initialized = false;
    auto load = world.Store().ProcessLoadStore();
    world.Frames(5);
    EXPECT_FALSE(load.IsDone()) << "waits while the runtime has not answered";
    world.online.failed = true;
    world.Frames(2);
    EXPECT_TRUE(load.IsDone());
    EXPECT_FALSE(world.Store().IsConnected());
    // No frame is stepped before the check, so the load must be done as soon as it is created.
    auto again = world.Store().ProcessLoadStore();
    EXPECT_TRUE(again.IsDone()) << "later loads end at once";
}

TEST(PurchaseRoad, TheDevelopmentRecoveryOnlyTellsAndKeepsThePurchaseUnfinished) {
#ifdef NDEBUG
    GTEST_SKIP() << "compiled into development builds only";
#endif
    StoreWorld world(R"({"rules": [{"endpoint": "gateway", "message": "PqBuyCashProduct", "fault": "replyCode",
                                   "replyCode": -50002}]})");
    world.Enter();
    world.LoadStore();
    // The build target is shared by the process. It is switched for this one purchase and set back
    // right after it, before any check can leave the test early.
    BuildSettings::SetTarget(std::string(BuildSettings::QaTarget));
    const Road road = world.Buy(kGemPack);
    BuildSettings::SetTarget(std::string(BuildSettings::PublicTarget));
    EXPECT_EQ(road.failures, std::vector<int32_t>{kNotExist});
    ASSERT_EQ(world.prompts.oks.size(), 1u);
    EXPECT_NE(world.prompts.oks[0].find("자동으로 복구했습니다."), std::string::npos);
    EXPECT_EQ(road.purchased, 0) << "nothing is consumed that the server did not grant";
    EXPECT_TRUE(world.Store().HasUnfinishedPurchases());
    EXPECT_FALSE(world.Store().IsPurchasing());
}

TEST(PurchaseRoad, NoReceiptSignatureOrStoreTokenReachesALog) {
    // Created before the world, so that lines logged during start, login and store loading are
    // searched too.
    platform::LogCapture capture;
    LogManager::SetAdapter(std::make_shared<DebugLoggerFactoryAdapter>(LogLevel::All, true, true, true));
    std::vector<std::string> secrets;
    {
        StoreWorld world;
        world.Enter();
        world.LoadStore();
        // The listener is the source of the texts that must not leak: for each purchase it keeps
        // the receipt, the signature and the token inside the receipt. The vector lives outside
        // the inner scope because it is needed after the world is gone.
        InAppPurchaseManager::AddIapEventListener(&secrets, [&](int32_t, float, const std::string&,
                                                                const std::string& receiptKey, const std::string& receipt,
                                                                const std::string& signature) {
            EXPECT_FALSE(receiptKey.empty());
            secrets.push_back(receipt);
            secrets.push_back(signature);
            if (const auto claims = platform::services::ParseReceiptPayload(receipt)) secrets.push_back(claims->purchaseToken);
        });
        // The live road, and the resume road after a break.
        EXPECT_EQ(world.Buy(kGemPack).purchased, 1);
        world.manager->SetRoadProbe([](InAppPurchaseManager::RoadPoint point) {
            // Breaks the road off before the redeem, so the second purchase can only be completed
            // by the resume road and its log lines are covered as well.
            if (point == InAppPurchaseManager::RoadPoint::Delivered) throw std::runtime_error("broken off");
        });
        world.Buy(kOtherGemPack);
        world.manager->SetRoadProbe(nullptr);
        world.Resume();
        InAppPurchaseManager::RemoveIapEventListener(&secrets);
    }
    LogManager::Reset();
    // Two purchases with three texts each. A receipt that could not be parsed would add no token
    // and show up here as a lower count.
    ASSERT_EQ(secrets.size(), 6u);
    // Without any captured line the search below would pass without having checked anything.
    ASSERT_FALSE(capture.Lines().empty());
    for (const auto& line : capture.Lines()) {
        for (const auto& secret : secrets) {
            // An empty text is found at position 0 of every line, which would make the search
            // below fail for the wrong reason.
            ASSERT_FALSE(secret.empty());
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
        }
    }
}

}  // namespace
}  // namespace qel::testing
