/*
 * Covers what an event keeps while a stage runs: its queue of reward offers, the hp and skill uses
 * a fight hands back to the run, and the script texts of the current language. An EventContext
 * reaches the run through raw pointers to its stage and from there to the AdventureContext, so
 * these must be set first and outlive it. NlsScript holds its loader and texts in static state,
 * which its fixture sets up and resets around each test.
 */
#include "adventure/stage_event_system/event_context.h"

#include <gtest/gtest.h>

#include <vector>

#include "adventure/adventure_context.h"
#include "adventure/run_world.h"
#include "adventure/stage_context.h"
#include "adventure/stage_event_system/nls_script.h"
#include "data/localization_info.h"
#include "platform/task/frame_loop.h"

namespace qel::Vrel::Game::Data::StageEventSystem {
namespace {

TEST(EventContextTest, RestoredOffersComeFirstInIndexOrderThenTheNextIndex) {
    Vrel::Game::StageContext stage;
    EventContext context;
    context.StageContext = &stage;
    context.RewardContextMap.emplace();
    // Index 1 is set before index 0 to show that the queue follows the index and not the order of
    // insertion.
    context.RewardContextMap->Set(1, "offer 1");
    context.RewardContextMap->Set(0, "offer 0");
    // Restoring also fills in the stage's Next and Boss, so the stage pointer has to be set before
    // this call.
    context.RestoreAfterDeserialization();
    EXPECT_TRUE(stage.Next.has_value());
    EXPECT_TRUE(stage.Boss.has_value());
    EXPECT_EQ(context.DequeueRewardContext(), (std::pair<int32_t, std::optional<std::string>>{0, "offer 0"}));
    EXPECT_EQ(context.DequeueRewardContext(), (std::pair<int32_t, std::optional<std::string>>{1, "offer 1"}));
    // Once the restored offers are used up, the index goes on from 2 without a text, which tells
    // the caller that no offer is stored there.
    EXPECT_EQ(context.DequeueRewardContext(), (std::pair<int32_t, std::optional<std::string>>{2, std::nullopt}));

    EventContext fresh;
    EXPECT_EQ(fresh.DequeueRewardContext().first, 0);
    fresh.SetRewardContext(0, "a");
    // A second write to the same index replaces the text and uses up no further index, so the next
    // one handed out is 1.
    fresh.SetRewardContext(0, "b");
    EXPECT_EQ(fresh.RewardContextMap->At(0), "b");
    EXPECT_EQ(fresh.DequeueRewardContext().first, 1);
}

TEST(EventContextTest, AFightReturnsItsHpAndSkillUsesToTheRun) {
    qel::testing::RunWorld world;
    Vrel::Game::AdventureContext run;
    run.GainGoods(*GameCommon::Data::GoodsConverter::TryParse("V:1010106:100"));
    run.GainGoods(*GameCommon::Data::GoodsConverter::TryParse("K:1030001"));
    Vrel::Game::StageContext stage;
    stage.AdventureContext = &run;
    EventContext context;
    context.StageContext = &stage;
    EXPECT_EQ(EventContextExtension::GetHp(context), 100);

    // The second number is the amount left after the fight, not the amount used: the skill starts
    // with 3 uses and ends at exactly 1. The other id is not held by the run and must not be added
    // to it.
    const std::vector<FoughtSkill> skills{{1030001, 1}, {1039999, 5}};
    EventContextExtension::ApplyChanges(context, 40, skills);
    EXPECT_EQ(run.GetHp(), 40);
    EXPECT_EQ(run.Skills.At(1030001).Amount, 1);
    EXPECT_FALSE(run.Skills.ContainsKey(1039999));
    // Hp below zero is stored as 0, so a lethal overshoot never leaves a negative value in the
    // run.
    EventContextExtension::ApplyChanges(context, -7, {});
    EXPECT_EQ(run.GetHp(), 0);
}

class NlsScriptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tables.Load<GameCommon::Data::LocalizationInfo>(
            R"([{"Id": 830023, "Language": "Korean", "KeyCode": "ko"}, {"Id": 830010, "Language": "English", "KeyCode": "en"}])");
        // The static loader captures this fixture, so TearDown has to reset it before the fixture
        // is destroyed.
        NlsScript::SetTextLoader([this](std::string name) { return Load(std::move(name)); });
    }
    void TearDown() override { NlsScript::Reset(); }

    // The name is taken by value because the coroutine still reads it after the suspension; a
    // reference could dangle by then.
    platform::Task<std::optional<std::string>> Load(std::string name) {
        ++loads;
        co_await platform::NextFrame();
        const auto it = assets.find(name);
        if (it == assets.end()) co_return std::nullopt;
        co_return it->second;
    }

    void SetLanguage(LanguageCode code, bool force) {
        auto task = NlsScript::SetLanguage(code, force);
        // The load waits for a frame, so the loop has to tick before the task can finish. The
        // limit of three ticks turns a stuck load into a failure instead of a hang.
        for (int i = 0; i < 3 && !task.IsDone(); ++i) loop.Tick(0.016, 0.016);
        ASSERT_TRUE(task.IsDone());
    }

    qel::testing::DesignTables tables;
    platform::FrameLoop loop;
    // Declared after the loop, so it is destroyed first and never outlives the loop it refers to.
    platform::FrameLoop::Scope scope{loop};
    // The part after the @ is the KeyCode of the language row. English lacks text 2 on purpose,
    // for the miss below.
    std::map<std::string, std::string> assets{{"NlsStageEvent@ko.json", R"({"10100001": {"1": "입구", "2": "들어간다"}})"},
                                              {"NlsStageEvent@en.json", R"({"10100001": {"1": "The gate"}})"}};
    int loads = 0;
};

TEST_F(NlsScriptTest, OneLanguageAtATimeAndAMissShowsItsKey) {
    EXPECT_EQ(NlsScript::Str(10100001, 1), "?10100001.1?");
    SetLanguage(LanguageCode::Korean, false);
    EXPECT_EQ(NlsScript::Str(10100001, 2), "들어간다");
    SetLanguage(LanguageCode::English, false);
    EXPECT_EQ(NlsScript::Str(10100001, 1), "The gate");
    // The Korean text for this key was loaded earlier, yet it is not used as a fallback.
    EXPECT_EQ(NlsScript::Str(10100001, 2), "?10100001.2?");
    EXPECT_EQ(loads, 2);
    // The same language again changes nothing without force, even after its texts changed.
    assets["NlsStageEvent@en.json"] = R"({"10100001": {"1": "The door"}})";
    SetLanguage(LanguageCode::English, false);
    EXPECT_EQ(loads, 2);
    SetLanguage(LanguageCode::English, true);
    EXPECT_EQ(NlsScript::Str(10100001, 1), "The door");
    // Korean was dropped when English came, so it loads again.
    SetLanguage(LanguageCode::Korean, false);
    EXPECT_EQ(loads, 4);
}

TEST_F(NlsScriptTest, AMissingOrBrokenAssetLeavesNoTexts) {
    // One key that is not a number spoils the whole asset.
    assets["NlsStageEvent@en.json"] = R"({"10100001": {"one": "x"}})";
    SetLanguage(LanguageCode::English, false);
    EXPECT_EQ(NlsScript::Str(10100001, 1), "?10100001.1?");
    assets.clear();
    SetLanguage(LanguageCode::Korean, false);
    EXPECT_EQ(NlsScript::Str(10100001, 1), "?10100001.1?");
    EXPECT_FALSE(NlsScript::Parse("").has_value());
    EXPECT_FALSE(NlsScript::Parse("[1]").has_value());
    // A text must be a string; the number 3 is refused and not converted.
    EXPECT_FALSE(NlsScript::Parse(R"({"1": {"2": 3}})").has_value());
}

}  // namespace
}  // namespace qel::Vrel::Game::Data::StageEventSystem
