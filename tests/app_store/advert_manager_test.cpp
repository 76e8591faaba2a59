// The ad manager over the simulated ad service, headless.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "app/g.h"
#include "app/services/advert_manager.h"
#include "platform/ui/headless_driver.h"
#include "platform/ui/node.h"
#include "platform/ui/panel.h"

namespace qel {
namespace {

using Behaviour = platform::AdService::UnitBehaviour;

// What one ad request reported back. The calls are counted rather than flagged, so a close that
// came twice shows as 2, and shown holds the argument of the latest close.
struct Outcome {
    int successes = 0;
    int closes = 0;
    bool shown = false;
};

// Each test gets its own manager, built in the constructor body, by which time the driver and the
// behaviour map already exist. G is cleared on both sides so that no global state passes from one
// test to the next.
class AdvertTest : public ::testing::Test {
  protected:
    AdvertTest() {
        G::Clear();
        platform::AdService::Options options;
        options.countdownSeconds = 0.5;
        // The map is searched when the service asks, not here, so a test may still fill it before
        // Start. A unit that is not in the map plays normally.
        options.behaviour = [this](const std::string& unit) {
            const auto found = behaviours.find(unit);
            return found != behaviours.end() ? found->second : Behaviour::Show;
        };
        manager = &platform::ui::Node::Create("Managers").AddComponent<AdvertManager>();
        manager->LastChanceAdUnitId = "last-chance";
        manager->FreeGemAdUnitId = "free-gem";
        manager->FreeRefreshRewardAdUnitId = "free-refresh";
        manager->NewAdventureAdUnitId = "new-adventure";
        manager->WaitLimitSeconds = 1;
        manager->UseService(std::make_unique<platform::AdService>(options));
    }
    ~AdvertTest() override { G::Clear(); }

    // The tests ask for ads right after this, so the two extra frames give the first loads time to
    // answer. A failed ASSERT here only leaves this helper, and the test body goes on.
    void Start() {
        ASSERT_TRUE(ui.StepUntil([&] { return manager->Initialized(); }));
        ui.StepFrames(2);
    }

    // The outcome is captured by reference, so it must stay alive until the ad has closed.
    std::function<void(bool)> Closed(Outcome& outcome) {
        return [&outcome](bool shown) {
            ++outcome.closes;
            outcome.shown = shown;
        };
    }
    std::function<void()> Success(Outcome& outcome) {
        return [&outcome] {
            EXPECT_EQ(outcome.closes, 0) << "the reward comes before the close";
            ++outcome.successes;
        };
    }
    // Looks at the whole scene, so a panel of any kind counts, not just the one of a certain unit.
    bool PanelShown() const { return !platform::ui::ShownPanels(ui.GetScene()).empty(); }

    std::map<std::string, Behaviour> behaviours;
    platform::ui::HeadlessDriver ui;
    AdvertManager* manager = nullptr;
};

TEST_F(AdvertTest, EachUnitBehaviourEndsWithOneCloseThatSaysWhetherAnAdWasShown) {
    struct Case {
        std::string name;
        Behaviour behaviour;
        bool interstitial;
        int successes;
        bool shown;
    };
    // The last column is what the close callback is told. An ad that failed to show still reports
    // true, although no panel is seen for it; the failed load is the case that reports false.
    const std::vector<Case> cases = {
        {"watched to the end", Behaviour::Show, false, 1, true},
        {"left early", Behaviour::CloseEarly, false, 0, true},
        {"failed to show", Behaviour::FailShow, false, 0, true},
        {"failed to load", Behaviour::FailLoad, false, 0, false},
        {"interstitial", Behaviour::Show, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        behaviours = {{"free-gem", c.behaviour}, {"new-adventure", c.behaviour}};
        AdvertTest* self = this;
        (void)self;
        // The behaviour already applies while an ad loads, so a manager from the previous case
        // would carry old loads over. Each case therefore drops it, lets a frame pass and starts a
        // new one.
        manager->GetNode().Destroy();
        ui.StepFrames(1);
        platform::AdService::Options options;
        options.countdownSeconds = 0.5;
        options.behaviour = [this](const std::string& unit) {
            const auto found = behaviours.find(unit);
            return found != behaviours.end() ? found->second : Behaviour::Show;
        };
        manager = &platform::ui::Node::Create("Managers").AddComponent<AdvertManager>();
        manager->FreeGemAdUnitId = "free-gem";
        manager->NewAdventureAdUnitId = "new-adventure";
        manager->UseService(std::make_unique<platform::AdService>(options));
        Start();

        Outcome outcome;
        bool panelSeen = false;
        if (c.interstitial) {
            manager->RunNewAdventureInterstitialAd(Closed(outcome));
        } else {
            manager->RunFreeGemRewardAd(Success(outcome), Closed(outcome));
        }
        // The panel is gone again once the ad has closed, so it has to be looked for on the way
        // and remembered.
        ASSERT_TRUE(ui.StepUntil([&] {
            panelSeen = panelSeen || PanelShown();
            return outcome.closes > 0;
        }));
        // Ten more frames give a wrong second close the chance to arrive and be counted.
        ui.StepFrames(10);
        EXPECT_EQ(outcome.closes, 1);
        EXPECT_EQ(outcome.successes, c.successes);
        EXPECT_EQ(outcome.shown, c.shown);
        EXPECT_EQ(panelSeen, c.behaviour == Behaviour::Show || c.behaviour == Behaviour::CloseEarly);
        EXPECT_FALSE(PanelShown());
        EXPECT_FALSE(manager->IsShowing());
    }
}

TEST_F(AdvertTest, NothingIsShownBeforeTheServiceIsUpOrForAnUnknownUnit) {
    Outcome early;
    manager->RunFreeGemRewardAd(Success(early), Closed(early));
    EXPECT_EQ(early.closes, 1) << "at once";
    EXPECT_FALSE(early.shown);
    Start();
    Outcome unknown;
    // Changed after Start, so the service has prepared nothing under this id. No frame is stepped
    // before the checks: the close must come from within the call.
    manager->FreeRefreshRewardAdUnitId = "never-prepared";
    manager->RunFreeRefreshRewardAd(Success(unknown), Closed(unknown));
    EXPECT_EQ(unknown.closes, 1);
    EXPECT_FALSE(unknown.shown);
}

TEST_F(AdvertTest, ASecondAdWhileOneShowsIsRefusedAndTheFirstPlaysOn) {
    Start();
    Outcome first, second;
    manager->RunLastChanceRewardAd(Success(first), Closed(first));
    // The first ad needs a few frames to open; without them the second request would not meet a
    // showing ad.
    ui.StepFrames(3);
    ASSERT_TRUE(manager->IsShowing());
    manager->RunFreeGemRewardAd(Success(second), Closed(second));
    EXPECT_EQ(second.closes, 1);
    EXPECT_FALSE(second.shown);
    ASSERT_TRUE(ui.StepUntil([&] { return first.closes > 0; }));
    EXPECT_EQ(first.successes, 1);
    EXPECT_TRUE(first.shown);
}

TEST_F(AdvertTest, TheBufferAdShowsWhileTheMainAdReloads) {
    Start();
    Outcome first, second;
    // Asked for again as soon as the first closes: the main ad is reloading then.
    manager->RunFreeGemRewardAd(Success(first), [&](bool shown) {
        // This runs inside the close of the first ad. The manager must no longer count as showing
        // by then, or the request below would be refused like the second ad in the test above.
        ++first.closes;
        first.shown = shown;
        EXPECT_TRUE(manager->Worker("free-gem")->Main().IsLoading());
        EXPECT_TRUE(manager->Worker("free-gem")->Buffer().IsReadyToShow());
        manager->RunFreeGemRewardAd(Success(second), Closed(second));
    });
    ASSERT_TRUE(ui.StepUntil([&] { return second.closes > 0; }));
    EXPECT_TRUE(first.shown);
    EXPECT_TRUE(second.shown);
    EXPECT_EQ(second.successes, 1);
    ui.StepFrames(3);
    EXPECT_TRUE(manager->Worker("free-gem")->Main().IsReadyToShow());
    EXPECT_TRUE(manager->Worker("free-gem")->Buffer().IsReadyToShow()) << "the buffer reloaded itself";
}

TEST_F(AdvertTest, ALoadThatNeverAnswersCountsAsNotLoadedAfterTheLimit) {
    behaviours = {{"free-gem", Behaviour::NoAnswer}};
    Start();
    auto* worker = manager->Worker("free-gem");
    EXPECT_TRUE(worker->Main().IsLoading());
    // The limit was set to 1 second in the fixture, so 1.5 seconds is past it.
    ui.StepSeconds(1.5);
    EXPECT_FALSE(worker->Main().IsLoading()) << "given up after the limit";
    // Taken after the wait, so that the difference below counts just the loads started by the
    // refused request: one for the main ad and one for the buffer.
    const size_t loads = manager->Service()->LoadCount();
    Outcome outcome;
    manager->RunFreeGemRewardAd(Success(outcome), Closed(outcome));
    EXPECT_EQ(outcome.closes, 1);
    EXPECT_FALSE(outcome.shown);
    EXPECT_EQ(manager->Service()->LoadCount(), loads + 2) << "both ads are asked for again";
}

TEST_F(AdvertTest, AShownAdStartsOneMemoryReleaseAtATime) {
    Start();
    Outcome outcome;
    manager->RunFreeGemRewardAd(Success(outcome), Closed(outcome));
    ASSERT_TRUE(ui.StepUntil([&] { return outcome.closes > 0; }));
    // The release starts with the close and runs over later frames, so it is still seen here and
    // is over three frames on.
    EXPECT_TRUE(manager->IsUnloading());
    ui.StepFrames(3);
    EXPECT_FALSE(manager->IsUnloading());
}

}  // namespace
}  // namespace qel
