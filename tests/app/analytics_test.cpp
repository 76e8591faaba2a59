/*
 * Sends analytics events through the managers and reads back what the attribution service wrote to
 * its file. An event enters at AnalyticsManager, which keeps the counters in Preferences, and goes
 * on to AttributionManager, which holds it back until its readiness wait is over. That wait starts
 * with Init and also delays a graceful exit, so the tests step time by hand and count the quits.
 * Events raised before Init don't reach the file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/application_component.h"
#include "app/g.h"
#include "app/services/analytics_manager.h"
#include "app/services/attribution_manager.h"
#include "app/services/iap_event_channel.h"
#include "app/services/preferences.h"
#include "app_fixture.h"
#include "platform/json/json.h"
#include "platform/log.h"
#include "platform/services/attribution_service.h"
#include "platform/ui/node.h"

namespace qel {
namespace {

using platform::ui::Node;

// The base fixture is complete before these members are built, so scratch.path already exists when
// the service gets its file. The scope is declared after the service and is therefore left before
// the service is destroyed.
class AnalyticsTest : public testing::AppTest {
  protected:
    AnalyticsTest() : service(ServiceOptions(scratch.path)), serviceScope(service) {
        // Half-second frames keep the readiness wait short in frames and let the steps used below,
        // such as 4.5 s, fall on whole frames.
        ui.SetFrameSeconds(0.5);
        Node& globals = Node::Create("Globals");
        app = &globals.AddComponent<ApplicationComponent>();
        // Counting, rather than setting a flag, lets a test tell one quit from two.
        app->SetQuitHook([this] { ++quits; });
        G::SetApplicationComponent(app);
        BuildManagers();
    }

    static platform::AttributionService::Options ServiceOptions(const std::filesystem::path& dir) {
        platform::AttributionService::Options options;
        options.file = dir / "attribution.jsonl";
        return options;
    }

    // The order matters: each manager takes a pointer to the one made before it. The end point
    // name is set before the counters are loaded because it is part of their settings key,
    // "Qel:Localhost:Analytics".
    void BuildManagers() {
        Node& managers = Node::Create("Managers");
        preferences = &managers.AddComponent<Preferences>();
        preferences->SetEndPointName("Localhost");
        preferences->LoadAnalyticsCounter();
        analytics = &managers.AddComponent<AnalyticsManager>(preferences);
        attribution = &managers.AddComponent<AttributionManager>(analytics);
        attribution->SetDeveloperKey(developerKey);
        attribution->SetAppId("dev.qel.client");
    }

    // What reached the service, as "name {k=v, ...}" lines.
    std::vector<std::string> Sent() {
        // The file is read from its start on each call, so the result covers the whole test so
        // far. Without a file the loop doesn't run and the list is empty.
        std::vector<std::string> sent;
        std::ifstream in(service.File());
        for (std::string line; std::getline(in, line);) {
            const auto json = platform::json::Parse(line);
            std::string text = json["event"].get<std::string>();
            std::string params;
            for (const auto& [key, value] : json["params"].items()) {
                // Values are read as JSON strings, numbers included, so a level arrives as the
                // text "2". Parameters keep the order in which the service wrote them, and the
                // expected lines rely on that, with af_currency before af_revenue.
                params += (params.empty() ? "" : ", ") + key + "=" + value.get<std::string>();
            }
            if (!params.empty()) text += " {" + params + "}";
            sent.push_back(text);
        }
        return sent;
    }

    // The extra half second is one more frame, which carries the clock past the end of the wait. A
    // failed ASSERT leaves just this helper, and the calling test goes on.
    void BecomeReady() {
        attribution->Init();
        ui.StepSeconds(AttributionManager::ReadinessSeconds + 0.5);
        ASSERT_TRUE(attribution->ReadyToTrack());
    }

    std::string developerKey = "test-key";
    platform::AttributionService service;
    platform::AttributionService::Scope serviceScope;
    ApplicationComponent* app = nullptr;
    Preferences* preferences = nullptr;
    AnalyticsManager* analytics = nullptr;
    AttributionManager* attribution = nullptr;
    int quits = 0;
};

TEST_F(AnalyticsTest, MilestonesAndSaving) {
    struct Case {
        int32_t count;
        bool milestone;
        bool save;
    };
    // The counts 4 and 16 show that the two answers are separate: neither is a milestone, yet both
    // are saved. Saving ends one count after the last milestone in the table, 15, so 17 gives
    // false for both.
    const Case cases[] = {{1, true, true}, {2, true, true},  {3, true, true},  {4, false, true},  {5, true, true},
                          {7, true, true}, {10, true, true}, {15, true, true}, {16, false, true}, {17, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        const auto state = AnalyticsManager::CheckState(c.count);
        EXPECT_EQ(state.milestone, c.milestone);
        EXPECT_EQ(state.save, c.save);
    }
}

TEST_F(AnalyticsTest, CountedEventsAddTheirCountEventAtMilestones) {
    BecomeReady();
    // Five plain events go out, and the counts 1, 2, 3 and 5 each add a count event right after
    // theirs; the fourth adds none. NewAdventure brings its own count, so 15 adds one and 16
    // doesn't, and no counter for it appears in the settings.
    for (int i = 0; i < 5; ++i) analytics->Event(EventType::EnterShop);
    analytics->Event(EventType::NewAdventure, 15);
    analytics->Event(EventType::NewAdventure, 16);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"EnterShop", "EnterShopCount_count_1", "EnterShop",
                                                "EnterShopCount_count_2", "EnterShop", "EnterShopCount_count_3",
                                                "EnterShop", "EnterShop", "EnterShopCount_count_5", "NewAdventure",
                                                "NewAdventureCount_count_15", "NewAdventure"}));
    EXPECT_EQ(preferences->AnalyticsCounter().EnterShop, 5);
    EXPECT_EQ(settings.GetString("Qel:Localhost:Analytics"), R"({"EnterShop":5})");
}

TEST_F(AnalyticsTest, CountsPastSixteenAreNotSavedSoARestartResumesFromSixteen) {
    std::vector<float> values;
    // The address of the vector is the key under which the listener is later removed. The float
    // handed to it is the running count.
    analytics->AddLoggingListener(&values, [&values](EventType type, float f, const std::string&) {
        if (type == EventType::OpenTutorial) values.push_back(f);
    });
    // The seventeenth event still reaches the listener as 17, while the stored text stays at 16.
    for (int i = 0; i < 17; ++i) analytics->Event(EventType::OpenTutorial);
    EXPECT_EQ(values.back(), 17.0f);
    EXPECT_EQ(settings.GetString("Qel:Localhost:Analytics"), R"({"OpenTutorial":16})");
    // The listener writes into a local vector, so it has to be gone before that vector is.
    analytics->RemoveLoggingListener(&values);

    // A second Preferences over the same settings plays the part of a restart. It loads 16, and
    // the next increase gives 17 again.
    Preferences& restarted = Node::Create("Restarted").AddComponent<Preferences>();
    restarted.SetEndPointName("Localhost");
    restarted.LoadAnalyticsCounter();
    analytics->SetPreferences(&restarted);
    EXPECT_EQ(analytics->IncreaseOpenTutorialCounter().count, 17);
}

TEST_F(AnalyticsTest, EventsOfTheFirstTenSecondsAreSentInOrderBeforeLaterOnes) {
    analytics->Event(EventType::AdClicked);  // before Init: traced and dropped
    attribution->Init();
    analytics->Event(EventType::ClearAct, 2);
    analytics->Event(EventType::AssetBundleDownloadFinish, 3.25f);
    analytics->Event(EventType::SetUserId, -1, "tag");  // never sent
    analytics->Event(EventType::BattleWin, 2010001);    // never sent
    ui.StepSeconds(5);
    EXPECT_TRUE(Sent().empty());
    // The event from before Init isn't among the four. The two that are never sent are, so an
    // event is sorted out when the queue is emptied and not when it is queued.
    EXPECT_EQ(attribution->DelayedEventCount(), 4u);

    // By now 5 s have passed. Another 4.5 s make 9.5, still inside the wait, and one more second
    // makes 10.5, so the quit falls in that last step.
    app->Exit(false);
    ui.StepSeconds(4.5);
    EXPECT_EQ(quits, 0) << "a graceful exit waits for the readiness wait";
    ui.StepSeconds(1);
    EXPECT_EQ(quits, 1);
    analytics->Event(EventType::BuyScenarioTry, 0, "503201");
    EXPECT_EQ(Sent(),
              (std::vector<std::string>{"af_level_achieved {af_level=2}",
                                        "AssetBundleDownloadFinish {ElapsedTime=3.25}", "BuyScenarioTry_try_503201"}));
}

TEST_F(AnalyticsTest, RevenueGoesOnlyWithThePurchaseOfItsProduct) {
    BecomeReady();
    // Stores price and currency under product 77 until a purchase event for 77 collects them.
    // ClearAct carries the same number and must leave them alone; the first PurchaseGem uses them
    // up, so the second sends cashitem_purchased without parameters.
    attribution->LogInAppPurchaseEvent(77, 4.99f, "USD");
    analytics->Event(EventType::ClearAct, 77);  // an unrelated event with the same number
    analytics->Event(EventType::PurchaseGem, 77, "77");
    analytics->Event(EventType::PurchaseGem, 77, "77");
    // Revenue raised on the shared channel ends up in the same store as a direct call, which is
    // why the package's line carries its price too.
    IapEventChannel::Shared().Raise(500100, 12.5f, "KRW");  // what the purchase manager raises
    analytics->Event(EventType::PurchasePackage, 500100, "500100");
    EXPECT_EQ(Sent(),
              (std::vector<std::string>{
                  "af_level_achieved {af_level=77}", "PurchaseGem_success_77",
                  "cashitem_purchased {af_currency=USD, af_revenue=4.99, af_quantity=1, af_content_id=77}",
                  "PurchaseGem_success_77", "cashitem_purchased", "PurchasePackage_success_500100",
                  "cashitem_purchased {af_currency=KRW, af_revenue=12.5, af_quantity=1, af_content_id=500100}"}));
    EXPECT_FALSE(attribution->HasPredefinedParams(77));
}

TEST_F(AnalyticsTest, NumbersAreWrittenWithAtMostSevenSignificantDigits) {
    // 1234567 has seven digits and is written out. 12345678 has eight, so it is rounded to seven
    // and takes the exponent form, 1.234568E+07.
    const std::pair<float, const char*> cases[] = {{3.0f, "3"},
                                                   {4.99f, "4.99"},
                                                   {0.5f, "0.5"},
                                                   {-1.0f, "-1"},
                                                   {1234567.0f, "1234567"},
                                                   {12345678.0f, "1.234568E+07"},
                                                   {2010001.0f, "2010001"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(AttributionManager::FloatText(value), text) << value;
}

TEST_F(AnalyticsTest, AStartFailureStopsTrackingAndReleasesTheExit) {
    // An empty key makes Init fail, so there is no wait that could hold the exit, and one frame is
    // enough for the quit.
    attribution->SetDeveloperKey("");
    platform::LogCapture capture;
    attribution->Init();
    EXPECT_TRUE(attribution->StopTracking());
    EXPECT_FALSE(capture.Texts(platform::LogOutput::Error).empty());
    for (const auto& line : capture.Texts()) EXPECT_EQ(line.find("test-key"), std::string::npos);
    app->Exit(false);
    ui.StepFrames(1);
    EXPECT_EQ(quits, 1);
    analytics->Event(EventType::EnterShop);
    // Eleven seconds is longer than the readiness wait, so an event that had merely been queued
    // would have shown up by now.
    ui.StepSeconds(11);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(AnalyticsTest, DisablingTheManagerDuringItsWaitReleasesTheExit) {
    attribution->Init();
    app->Exit(false);
    ui.StepSeconds(2);
    EXPECT_EQ(quits, 0);
    attribution->SetEnabled(false);
    // Two frames bring the clock to 3 s, far from the end of the wait, so the quit can only come
    // from the disabling.
    ui.StepFrames(2);
    EXPECT_EQ(quits, 1);
}

}  // namespace
}  // namespace qel
