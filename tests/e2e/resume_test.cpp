// A run survives the game being killed: started again, it resumes at the beginning of the event
// that was being played, with everything the run had before it.

#include <gtest/gtest.h>

#include <string>

#include "game_harness.h"

namespace qel::testing {
namespace {

class ResumeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (auto reason = GameHarness::Unavailable()) GTEST_SKIP() << *reason;
    }

    static int LoadCount(const nlohmann::ordered_json& run) {
        return run["AdventureContext"].value("LoadCount", 0);
    }
    // The saved run once the resumed run has saved itself again (before its event plays).
    static std::optional<nlohmann::ordered_json> SavedAfterLoad(GameHarness& game, TmuxSession& screen, int loads) {
        std::optional<nlohmann::ordered_json> run;
        screen.WaitUntil([&](const std::string&) {
            run = game.SavedRun();
            return run && LoadCount(*run) >= loads;
        });
        return run;
    }
    // What the run holds that an event may change, without the count of loads.
    static nlohmann::ordered_json Holdings(nlohmann::ordered_json run) {
        run["AdventureContext"].erase("LoadCount");
        return run;
    }
};

TEST_F(ResumeTest, AKilledGameResumesTheEventItWasInWithNothingLost) {
    GameHarness game;
    TmuxSession* screen = &game.Launch();
    TouchTitle(*screen);
    ASSERT_TRUE(StartRun(*screen)) << screen->Capture();

    // Killed while the first event offers its fate cards: the same cards come back.
    std::string offer = screen->WaitFor("운명 카드", 600);
    ASSERT_FALSE(offer.empty()) << screen->Capture();
    auto saved = SavedAfterLoad(game, *screen, 0);
    ASSERT_TRUE(saved) << "the run is saved before its first event";
    EXPECT_EQ(LoadCount(*saved), 0);
    ASSERT_TRUE(game.KillGame());
    screen = &game.Launch();
    TouchTitle(*screen);
    std::string again = screen->WaitFor("운명 카드", 600);
    ASSERT_FALSE(again.empty()) << screen->Capture();
    // The cards by name (where the box stands on the screen may differ).
    const auto card = [](const std::string& s, const std::string& key) {
        const size_t at = s.find(key);
        if (at == std::string::npos) return std::string();
        const size_t begin = at + key.size();
        return s.substr(begin, s.find("  ", begin) - begin);
    };
    for (const char* key : {"[1] ", "[2] ", "[3] "}) {
        EXPECT_FALSE(card(offer, key).empty()) << offer;
        EXPECT_EQ(card(again, key), card(offer, key)) << again;
    }
    saved = SavedAfterLoad(game, *screen, 1);
    ASSERT_TRUE(saved);
    EXPECT_EQ(LoadCount(*saved), 1);

    // Killed while the event waits for a choice: the event again, from its beginning.
    ASSERT_FALSE(PlayUntil(*screen, "늙은 광부의 충고를 듣는다").empty()) << screen->Capture();
    saved = game.SavedRun();
    ASSERT_TRUE(game.KillGame());
    screen = &game.Launch();
    TouchTitle(*screen);
    ASSERT_FALSE(PlayUntil(*screen, "늙은 광부의 충고를 듣는다").empty()) << screen->Capture();
    auto resumed = SavedAfterLoad(game, *screen, 2);
    ASSERT_TRUE(resumed);
    EXPECT_EQ(LoadCount(*resumed), 2);
    EXPECT_EQ(Holdings(*resumed), Holdings(*saved)) << resumed->dump(1);

    // Killed in a fight: back before the event of the fight, with what the run had then.
    const std::string fight = PlayUntil(*screen, "현재 턴");
    ASSERT_FALSE(fight.empty()) << screen->Capture();
    saved = game.SavedRun();
    ASSERT_TRUE(saved);
    const int progress = (*saved)["StageContext"].value("Progress", 0);
    EXPECT_GT(progress, 0);
    ASSERT_TRUE(game.KillGame());
    screen = &game.Launch();
    TouchTitle(*screen);
    resumed = SavedAfterLoad(game, *screen, 3);
    ASSERT_TRUE(resumed);
    EXPECT_EQ(LoadCount(*resumed), 3) << screen->Capture() << "\nbefore the kill:\n" << fight << saved->dump(1) << "\nafter:\n" << resumed->dump(1);
    EXPECT_EQ(Holdings(*resumed), Holdings(*saved)) << resumed->dump(1);
    EXPECT_EQ(game.CountRequests("PqApplyPlayLogContextChange", 1), 0) << "nothing was sent for a run going on";
}

}  // namespace
}  // namespace qel::testing
