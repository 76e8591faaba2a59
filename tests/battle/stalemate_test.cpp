// A battle that could never end: neither fighter can act again and nothing held can take HP away.

#include <gtest/gtest.h>

#include <functional>

#include "battle/battle_context.h"
#include "battle/battle_fixture.h"

namespace qel {
namespace {

using namespace testing;  // NOLINT(google-build-using-namespace): the fixture's ids

class StalemateTest : public BattleTest {};

TEST_F(StalemateTest, OnlyABattleWithNoActionAndNoUnattendedDamageIsStuck) {
    struct Case {
        const char* name;
        std::function<void(StalemateTest&)> setUp;
        bool stalemate;
    };
    const std::vector<Case> cases{
        {"nothing left on either side", [](StalemateTest&) {}, true},
        {"an unlimited player skill",
         [](StalemateTest& t) { t.player->Init(t.playerStats, t.playerDisplay, {}, Skills({kSlash})); }, false},
        {"a player skill on cool-down still counts",
         [](StalemateTest& t) {
             t.player->Init(t.playerStats, t.playerDisplay, {}, Skills({kShield}));
             t.Bind();
             t.Use(*t.player, kShield);
         },
         false},
        {"a monster skill in its list",
         [](StalemateTest& t) {
             t.monster->Init(t.monsterStats, t.monsterDisplay, {}, Skills({kSlash}));
             auto entry = std::make_shared<GameCommon::Data::ProbInt>();
             entry->Item = kSlash;
             entry->Weight = entry->AdjustedWeight = 1;
             t.monster->SetProbSkills({entry});
         },
         false},
        {"a listed skill the monster does not hold",
         [](StalemateTest& t) {
             auto entry = std::make_shared<GameCommon::Data::ProbInt>();
             entry->Item = kSlash;
             entry->Weight = entry->AdjustedWeight = 1;
             t.monster->SetProbSkills({entry});
         },
         true},
        {"damage at the turn end", [](StalemateTest& t) { t.monster->GainStatus(StatusRow(kBurn), 1, 0); }, false},
        {"a turn-end status that gives damage", [](StalemateTest& t) { t.player->GainStatus(StatusRow(kCurse), 1, 0); },
         false},
        {"damage when it wears off", [](StalemateTest& t) { t.player->GainStatus(StatusRow(kBomb), 3, 0); }, false},
        {"only defense held", [](StalemateTest& t) { t.player->GainStatus(StatusRow(kGuard), 3, 0); }, true},
        {"an emblem that poisons every 3 turns",
         [](StalemateTest& t) {
             t.monster->Init(t.monsterStats, t.monsterDisplay, {{kRot, {0, 1, 0}}}, {});
         },
         false},
        {"an emblem that never fires",
         [](StalemateTest& t) {
             t.monster->Init(t.monsterStats, t.monsterDisplay, {{kWither, {0, 1, 0}}}, {});
         },
         true},
        {"an emblem of the start only",
         [](StalemateTest& t) {
             t.player->Init(t.playerStats, t.playerDisplay, {{kValor, {0, 1, 0}}}, {});
         },
         true},
    };
    for (const Case& c : cases) {
        player->Init(playerStats, playerDisplay, {}, {});
        monster->Init(monsterStats, monsterDisplay, {}, {});
        monster->SetProbSkills({});
        Bind();
        c.setUp(*this);
        EXPECT_EQ(CombatEntry::IsStalemate(*player, *monster), c.stalemate) << c.name;
    }
}

TEST_F(StalemateTest, SpendingTheLastUseEndsTheAbilityToAct) {
    auto skills = Skills({kStrike});
    skills.At(kStrike).Amount = 1;
    player->Init(playerStats, playerDisplay, {}, skills);
    Bind();
    EXPECT_TRUE(player->CanEverAct());
    Use(*player, kStrike);
    EXPECT_FALSE(player->CanEverAct());
    EXPECT_TRUE(CombatEntry::IsStalemate(*player, *monster));
}

TEST(BattleContextTest, BuildsTwoFreshFightersAroundTheRunsInputs) {
    auto monsterRow = std::make_shared<GameCommon::Data::Monster>();
    monsterRow->Id = 2010001;
    int asked = 0;
    BattleContext context(nullptr, monsterRow, 0.5f, GameCommon::Data::Goods::MakeValue(1010003, 30), nullptr,
                          [&asked](const std::function<void(bool)>& onResult) {
                              ++asked;
                              onResult(true);
                          });
    ASSERT_NE(context.Player, nullptr);
    ASSERT_NE(context.Monster, nullptr);
    EXPECT_EQ(context.MonsterSpec, monsterRow);
    EXPECT_FLOAT_EQ(context.TurnDuration, 0.5f);
    EXPECT_EQ(context.RewardGold->Count, 30);
    EXPECT_FALSE(context.GiveupRevival);
    bool free = false;
    context.CheckFreePass([&free](bool value) { free = value; });
    EXPECT_TRUE(free);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(context.Player->TurnCount(), 1);
    EXPECT_EQ(context.Monster->Opponent(), nullptr);
}

}  // namespace
}  // namespace qel
