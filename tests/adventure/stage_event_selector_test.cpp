/*
 * Checks how StageEventSelector picks the next event of a run: first which events belong to a
 * scenario's pool, then the order in which Next hands them out. The selection tests share a table
 * of events, a state that stands in for the run, and a counter that the selector updates as events
 * are handed out. Random draws come from a scripted generator, so each expected sequence of ids
 * can be traced by hand. Walk turns a series of Next calls into a list of ids.
 */
#include "adventure/stage_event_system/stage_event_selector.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/random_utility.h"
#include "data/design_tables.h"
#include "data/scenario.h"
#include "support/scripted_random_generator.h"

namespace qel::Vrel::Game::Data::StageEventSystem {
namespace {

using GameCommon::Data::Scenario;
using GameCommon::Data::StageEvent;

struct State final : IParameter {
    int32_t hp = 10;
    int32_t act = 1;
    int32_t progress = 1;
    std::shared_ptr<const StageEvent> next;
    OrderedDictionary<int32_t, GameCommon::Model::UserStageEventFlag> flags;

    std::shared_ptr<const StageEvent> GetNext() const override { return next; }
    int32_t GetPlayCount() const override { return 1; }
    int32_t GetAct() const override { return act; }
    int32_t GetProgress() const override { return progress; }
    int32_t GetHp() const override { return hp; }
    int32_t GetGold() const override { return 0; }
    int32_t GetCharacter() const override { return 1060001; }
    const OrderedDictionary<int32_t, GameCommon::Model::UserStageEventFlag>& GetFlags() const override {
        return flags;
    }
};

TEST(StageEventSelectorTest, PoolMembershipFollowsTheIdRule) {
    struct Case {
        int32_t data;
        std::vector<int32_t> serials;  // scenarios whose pool holds the event
    };
    // Reading the data part in units of 100,000 gives the deciding number: 234,567 gives 2 and
    // 1,234,567 gives 12, each naming its scenario. When the last digit of that number is 0 or 9,
    // the digit before it decides: 10 and 19 both lead to scenario 1, 89 to 8, and 9 alone to none
    // of the five probed. From 90 upward the event belongs to all five.
    const std::vector<Case> cases{{234'567, {2}},         {1'234'567, {12}},    {1'034'567, {1}}, {1'934'567, {1}},
                                  {934'567, {}},          {8'999'999, {8}},     {9'000'000, {1, 2, 8, 12, 19}},
                                  {9'999'999, {1, 2, 8, 12, 19}}};
    for (const auto& c : cases) {
        for (const int32_t serial : {1, 2, 8, 12, 19}) {
            Scenario scenario;
            scenario.Id = 1080000 + serial;
            const bool expected = std::find(c.serials.begin(), c.serials.end(), serial) != c.serials.end();
            EXPECT_EQ(StageEventSelector::IsStageContainedIn(10'000'000 + c.data, scenario), expected)
                << c.data << " in scenario " << serial;
        }
    }
}

class SelectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The rows differ in one respect each: 10100003 needs act 2, 10100004 has a type that the
        // normal draw passes over despite priority 0, and 10200001 belongs to scenario 2.
        tables.Load<StageEvent>(R"([
            {"Id": 10100001, "Name": "first", "Type": "Main", "Priority": 1, "AllowedCount": 1},
            {"Id": 10100002, "Name": "second", "Type": "Sub", "Priority": 2, "AllowedCount": 3},
            {"Id": 10100003, "Name": "act two", "Type": "Main", "Conditions": [{"==": {"Act": 2}}], "Priority": 0, "AllowedCount": 0},
            {"Id": 10100004, "Name": "special", "Type": "Special", "Priority": 0, "AllowedCount": 9},
            {"Id": 10100101, "Name": "boss", "Type": "Boss", "Priority": 1, "AllowedCount": 1},
            {"Id": 10100901, "Name": "over", "Type": "GameOver", "Priority": 1, "AllowedCount": 1},
            {"Id": 10100910, "Name": "clear", "Type": "GameClear", "Priority": 1, "AllowedCount": 1},
            {"Id": 10200001, "Name": "other scenario", "Type": "Main", "Priority": 0, "AllowedCount": 9}])");
        scenario.Id = 1080001;
        scenario.MaxAct = 2;
        // The generator is global, so the previous one is kept and put back in TearDown; otherwise
        // later tests would draw from this script.
        previous = Ostrel::Core::Utility::RandomUtility::SetGenerator(random);
    }
    void TearDown() override { Ostrel::Core::Utility::RandomUtility::SetGenerator(previous); }

    std::vector<int32_t> Walk(StageEventSelector& selector, int count) {
        std::vector<int32_t> ids;
        for (int i = 0; i < count; ++i) {
            auto ev = selector.Next(state);
            // An id of 0 stands for a null result, meaning Next found nothing to hand out.
            ids.push_back(ev ? ev->Id : 0);
        }
        return ids;
    }

    qel::testing::DesignTables tables;
    Scenario scenario;
    State state;
    OrderedDictionary<int32_t, int32_t> counter;
    std::shared_ptr<ScriptedRandomGenerator> random = std::make_shared<ScriptedRandomGenerator>();
    std::shared_ptr<IRandomGenerator> previous;
};

TEST_F(SelectionTest, LowestPriorityFirstEachWithinItsAllowedCountThenGameOver) {
    StageEventSelector selector(scenario, counter);
    ASSERT_EQ(selector.Pool().size(), 7u);  // the other scenario's event is not in the pool
    random->Ints({0, 0, 0, 0, 0});
    // In act 1 the lowest usable priority is 1, allowed once, then priority 2, allowed three
    // times. With both used up, the fifth call falls back to game over.
    EXPECT_EQ(Walk(selector, 5), (std::vector<int32_t>{10100001, 10100002, 10100002, 10100002, 10100901}));
    // Game over is counted like every event and allowed once.
    EXPECT_EQ(counter.At(10100901), 1);
    EXPECT_EQ(Walk(selector, 1), (std::vector<int32_t>{0}));
}

TEST_F(SelectionTest, ConditionsAndAnAllowedCountOfZeroHoldOncePerRun) {
    state.act = 2;
    StageEventSelector selector(scenario, counter);
    random->Ints({0, 0});
    // An allowed count of 0 still permits one visit: the act two event comes first with priority 0
    // and is then spent, leaving priority 1.
    EXPECT_EQ(Walk(selector, 2), (std::vector<int32_t>{10100003, 10100001}));
}

TEST_F(SelectionTest, TheBossIsNamedUncountedAndCountedWhenForcedNext) {
    StageEventSelector selector(scenario, counter);
    random->Ints({0, 0});
    const auto boss = selector.Boss(state);
    ASSERT_TRUE(boss);
    EXPECT_EQ(boss->Id, 10100101);
    // Boss only looks the event up. The count rises when Next hands it out, so asking for the boss
    // in advance does not use up its single visit.
    EXPECT_TRUE(counter.Empty());
    state.next = boss;
    EXPECT_EQ(Walk(selector, 1), (std::vector<int32_t>{10100101}));
    EXPECT_EQ(counter.At(10100101), 1);
    // Used up, the forced event is passed over for a normal one.
    random->Ints({0});
    EXPECT_EQ(Walk(selector, 1), (std::vector<int32_t>{10100001}));
}

TEST_F(SelectionTest, HpGoneEndsTheRunAndPastTheLastActClearsIt) {
    StageEventSelector selector(scenario, counter);
    state.next = StageEvent::Table()->TryGet(10100101);
    state.hp = 0;
    random->Ints({0, 0});
    // Zero hp takes precedence over the forced boss, which is still set in the state.
    EXPECT_EQ(Walk(selector, 1), (std::vector<int32_t>{10100901}));
    state.hp = 5;
    // MaxAct is 2, so act 3 is past the end and the clear event comes out, again ahead of the
    // forced boss.
    state.act = 3;
    EXPECT_EQ(Walk(selector, 1), (std::vector<int32_t>{10100910}));
}

TEST_F(SelectionTest, TiesAreDrawnWithEqualChanceOverTheGroup) {
    tables.Load<StageEvent>(R"([
        {"Id": 10100001, "Name": "a", "Type": "Main", "Priority": 1, "AllowedCount": 1},
        {"Id": 10100002, "Name": "b", "Type": "Sub", "Priority": 1, "AllowedCount": 1},
        {"Id": 10100003, "Name": "c", "Type": "Normal", "Priority": 1, "AllowedCount": 1},
        {"Id": 10100004, "Name": "d", "Type": "Main", "Priority": 2, "AllowedCount": 1}])");
    StageEventSelector selector(scenario, counter);
    // Index 2 picks the third of three tied events, 10100003. The group shrinks to two, then one,
    // with index 0 picking the first left each time. Priority 2 gets its turn only when the group
    // is empty.
    random->Ints({2, 0, 0, 0});
    EXPECT_EQ(Walk(selector, 4), (std::vector<int32_t>{10100003, 10100001, 10100002, 10100004}));
    // The draws were over the group of the lowest priority: 3, then 2, then 1, then 1 candidates.
    std::vector<ScriptedRandomGenerator::IntDraw> draws{{0, 3}, {0, 2}, {0, 1}, {0, 1}};
    // The upper bound is exclusive, and a group of one still costs a draw, so a script needs one
    // number per event.
    EXPECT_EQ(random->IntDraws(), draws);
}

}  // namespace
}  // namespace qel::Vrel::Game::Data::StageEventSystem
