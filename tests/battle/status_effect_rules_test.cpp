// How a fighter gains, loses and applies status effects: stacks, every stack-down kind, stack-out,
// precedence, acceleration, incapacitation and the stats modifiers.

#include <gtest/gtest.h>

#include <functional>

#include "battle/battle_fixture.h"

namespace qel {
namespace {

using namespace testing;  // NOLINT(google-build-using-namespace): the fixture's ids
using Side = CombatEntry::Side;

class StatusEffectRulesTest : public BattleTest {
  public:
    void Gain(CombatEntry& entry, int32_t id, int32_t n, int32_t delay = 0) {
        entry.GainStatus(StatusRow(id), n, delay);
    }
    // Current stacks, or -1 when the status is not held.
    static int32_t Stacks(const CombatEntry& entry, int32_t id) {
        const auto held = entry.StatusEffects().TryGetValue(id);
        return held ? (*held)->CurrentStackCount() : -1;
    }
};

TEST_F(StatusEffectRulesTest, GainsAddStacksAndEmptyRecordsNeverStay) {
    struct Case {
        const char* name;
        int32_t status;
        std::vector<std::pair<int32_t, int32_t>> gains;  // (n, delay)
        int32_t stacks;
        int32_t delay;
    };
    for (const Case& c : std::vector<Case>{
             {"zero on a new status", kBurn, {{0, 0}}, -1, 0},
             {"negative on a new status", kBurn, {{-2, 0}}, -1, 0},
             {"negative larger than held", kBurn, {{3, 0}, {-5, 0}}, -1, 0},
             {"negative smaller than held", kBurn, {{3, 0}, {-2, 0}}, 1, 0},
             {"a held status keeps its delay", kBurn, {{3, 2}, {2, 5}}, 5, 2},
             {"immediate is never held", kFleeting, {{5, 0}, {1, 0}}, -1, 0},
         }) {
        player->Clear();
        for (const auto& [n, delay] : c.gains) Gain(*player, c.status, n, delay);
        EXPECT_EQ(Stacks(*player, c.status), c.stacks) << c.name;
        if (c.stacks >= 0) {
            EXPECT_EQ(player->StatusEffects().At(c.status)->StackDownDelay, c.delay) << c.name;
        } else {
            // An add taken back at once leaves nothing for the status cards to replay.
            EXPECT_FALSE(player->StatusChanges()->ChangeMap.ContainsKey(c.status)) << c.name;
        }
    }
}

TEST_F(StatusEffectRulesTest, EveryStackDownKindMatchesOnlyItsEvent) {
    struct Case {
        int32_t status;
        int32_t stacks;
        uint32_t mask;
        int32_t left;
    };
    const uint32_t turnEnd = StackDownMasks::TurnEnd;
    const uint32_t hit = StackDownMasks::UnderAttack;
    const uint32_t attack = StackDownMasks::Attack;
    for (const Case& c : {
             Case{kParalysis, 3, turnEnd, 2}, Case{kStun, 3, turnEnd, -1},  // PerTurn, AllPerTurn
             Case{kParalysis, 3, hit, 3}, Case{kParalysis, 3, attack, 3}, Case{kGuard, 3, hit, 2},
             Case{kBulwark, 3, hit, -1},  // UnderAttack, AllUnderAttack
             Case{kGuard, 3, turnEnd, 3}, Case{kGuard, 3, attack, 3}, Case{kMomentum, 3, attack, 2},
             Case{kFervor, 3, attack, -1},  // Attack, AllAttack
             Case{kMomentum, 3, turnEnd, 3}, Case{kAnchor, 3, turnEnd, 3}, Case{kAnchor, 3, hit, 3},
             Case{kAnchor, 3, attack, 3},  // Never
             Case{kBomb, 2, turnEnd, 2},   // below its threshold of 3
         }) {
        player->Clear();
        Gain(*player, c.status, c.stacks);
        player->StackDown(c.mask);
        EXPECT_EQ(Stacks(*player, c.status), c.left) << c.status << " mask " << c.mask;
    }
}

TEST_F(StatusEffectRulesTest, ADelaySpendsTurnEndsButNotOtherStackDowns) {
    Gain(*player, kBurn, 3, /*delay=*/2);
    std::vector<int32_t> stacks;
    for (int turn = 0; turn < 4; ++turn) {
        player->StackDown(StackDownMasks::TurnEnd);
        stacks.push_back(Stacks(*player, kBurn));
    }
    EXPECT_EQ(stacks, (std::vector<int32_t>{3, 3, 2, 1}));

    // Guard wears off by hits, so its delay counts down without holding the stack back.
    Gain(*player, kGuard, 3, /*delay=*/1);
    player->StackDown(StackDownMasks::UnderAttack);
    EXPECT_EQ(Stacks(*player, kGuard), 2);
    EXPECT_EQ(player->StatusEffects().At(kGuard)->StackDownDelay, 0);
}

TEST_F(StatusEffectRulesTest, RunningOutAppliesTheStackOutPerThreshold) {
    Gain(*player, kBomb, 6);
    player->StackDown(StackDownMasks::TurnEnd);
    EXPECT_EQ(Stacks(*player, kBomb), -1);
    // Six stacks lost at once with threshold 3: the stack-out applies with 2 stacks, 5 damage each.
    EXPECT_EQ(player->GetHp(), 90);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"폭탄으로 체력이 10 감소되었다!"}));
    EXPECT_EQ(playerView.activations, (std::vector<int32_t>{kBomb}));
    EXPECT_EQ(playerView.Names(), (std::vector<EntryViewState>{EntryViewState::DamagedByStatus}));
}

TEST_F(StatusEffectRulesTest, TheTurnEndAppliesStacksAsTheyWereWhenItBegan) {
    // The curse comes first and gives burn, but the burn applies with the one stack it had before.
    Gain(*player, kCurse, 2);
    Gain(*player, kBurn, 1);
    player->StackDown();
    EXPECT_EQ(player->GetHp(), 96);
    EXPECT_EQ(Stacks(*player, kBurn), 2);  // 1 + 2 given, then one worn off

    // Burn given by the turn end itself does not burn in that turn end.
    monster->Clear();
    Gain(*monster, kCurse, 2);
    monster->StackDown();
    EXPECT_EQ(monster->GetHp(), 100);
    EXPECT_EQ(Stacks(*monster, kCurse), 2);
    EXPECT_EQ(Stacks(*monster, kBurn), 1);
    monster->StackDown();  // the burn held one stack when this turn end began
    EXPECT_EQ(monster->GetHp(), 96);
    EXPECT_EQ(Stacks(*monster, kBurn), 2);
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"화상으로 체력이 4 감소되었다!", "화상으로 적의 체력이 4 감소되었다!"}));
}

TEST_F(StatusEffectRulesTest, PrecedenceTiesKeepItForBothAndTheLoserKeepsFirstStrike) {
    struct Case {
        int32_t playerStacks;
        int32_t monsterStacks;
        bool player;
        bool monster;
    };
    for (const Case& c :
         {Case{0, 0, true, true}, Case{2, 2, true, true}, Case{1, 3, false, true}, Case{3, 1, true, false}}) {
        player->Clear();
        monster->Clear();
        Gain(*player, kFirstStrike, c.playerStacks);
        Gain(*monster, kInitiative, c.monsterStacks);
        EXPECT_EQ(player->HasPrecedence(false), c.player);
        EXPECT_EQ(monster->HasPrecedence(false), c.monster);
        EXPECT_EQ(player->NeedSkipStackdown(), !c.player);
        player->StackDown(StackDownMasks::TurnEnd);
        if (c.playerStacks > 0) {
            EXPECT_EQ(Stacks(*player, kFirstStrike), c.player ? c.playerStacks - 1 : c.playerStacks)
                << c.playerStacks << " against " << c.monsterStacks;
        }
    }
    EXPECT_TRUE(TakeLog().empty());

    monster->Clear();
    player->Clear();
    Gain(*player, kInitiative, 2);
    EXPECT_FALSE(monster->HasPrecedence(true));
    EXPECT_FALSE(player->HasPrecedence(true) == false);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"적은 우선권이 없어 아직 행동할 수 없다!\n어떻게 할까?"}));
}

TEST_F(StatusEffectRulesTest, UnstoppableOverridesIncapacitationInEitherOrder) {
    struct Case {
        std::vector<int32_t> statuses;
        bool incapacitated;
        const char* playerText;
        const char* monsterText;
    };
    for (const Case& c : std::vector<Case>{
             {{}, false, "", ""},
             {{kParalysis}, true, "마비로 인해 행동할 수 없다!", "적은 마비 상태로 인해 행동할 수 없다!"},
             {{kStun, kParalysis}, true, "기절로 인해 행동할 수 없다!", "적은 기절 상태로 인해 행동할 수 없다!"},
             {{kUnstoppable}, false, "", ""},
             {{kParalysis, kUnstoppable},
              false,
              "불굴 효과로 마비 상태를 무시했다! 어떻게 할까?",
              "적이 불굴 효과로 마비 상태를 무시했다!\n"},
             {{kUnstoppable, kStun},
              false,
              "불굴 효과로 기절 상태를 무시했다! 어떻게 할까?",
              "적이 불굴 효과로 기절 상태를 무시했다!\n"},
         }) {
        for (CombatEntry* entry : {static_cast<CombatEntry*>(player.get()), static_cast<CombatEntry*>(monster.get())}) {
            entry->Clear();
            for (const int32_t id : c.statuses) Gain(*entry, id, 1);
            entry->UpdateIncapacitatedState();
            EXPECT_EQ(entry->IncapacitatedState().Incapacitated, c.incapacitated);
            EXPECT_EQ(entry->IncapacitatedState().Text, entry == player.get() ? c.playerText : c.monsterText);
        }
    }
}

TEST_F(StatusEffectRulesTest, AcceleratorsAreReadByTheirExactType) {
    EXPECT_FALSE(player->IsAccelarated());
    Gain(*player, kHaste, 1);
    EXPECT_TRUE(player->IsAccelarated());
    Gain(*player, kHaste, -1);
    EXPECT_FALSE(player->IsAccelarated());
}

TEST_F(StatusEffectRulesTest, StatsModifiersChangeEveryValueTypeFromScratch) {
    Gain(*player, kMight, 2);
    Gain(*player, kIronSkin, 5);  // fixed: 3 whatever the stacks
    Gain(*player, kKeen, 2);
    Gain(*player, kRuin, 1);
    Gain(*player, kEvasion, 1);
    Gain(*player, kInert, 4);      // no calculate type: ignored
    for (int i = 0; i < 2; ++i) {  // recomputed, never added twice
        player->UpdateStatsModifier();
        EXPECT_EQ(player->GetAttack(), 20);
        EXPECT_EQ(player->GetDefense(), 3);
        EXPECT_FLOAT_EQ(player->GetCriticalChance(), 0.2f);
        EXPECT_FLOAT_EQ(player->GetCriticalDamage(), 2.0f);
        EXPECT_FLOAT_EQ(player->GetDodgeChance(), 0.25f);
    }
    Gain(*player, kMight, -2);
    player->UpdateStatsModifier();
    EXPECT_EQ(player->GetAttack(), 10);
}

TEST_F(StatusEffectRulesTest, AMaxHpRiseHealsOncePerBattleAndFinishClampsToTheBase) {
    Gain(*player, kVigor, 2);
    player->UpdateStatsModifier();
    EXPECT_EQ(player->GetMaxHp(), 120);
    EXPECT_EQ(player->GetHp(), 120);
    player->UpdateStatsModifier();
    EXPECT_EQ(player->GetHp(), 120);

    Gain(*player, kVigor, -2);
    player->UpdateStatsModifier();
    EXPECT_EQ(player->GetMaxHp(), 100);
    EXPECT_EQ(player->GetHp(), 100);

    Gain(*player, kVigor, 2);
    player->UpdateStatsModifier();
    EXPECT_EQ(player->GetMaxHp(), 120);
    EXPECT_EQ(player->GetHp(), 100);  // the rise was paid out already

    player->SetHp(115);
    player->Finish();
    EXPECT_EQ(player->GetHp(), 100);
    EXPECT_EQ(player->GetMaxHp(), 100);
    EXPECT_EQ(player->MaxHpStat().Highest(), 20);
}

}  // namespace
}  // namespace qel

namespace qel {
namespace {

using namespace testing;  // NOLINT(google-build-using-namespace): the fixture's ids

class StatusChangesTest : public BattleTest {};

TEST_F(StatusChangesTest, EveryChangeIsOneTrackedOperationInDictionaryOrder) {
    player->GainStatus(StatusRow(kBurn), 2, 0);
    player->GainStatus(StatusRow(kGuard), 1, 0);
    player->StatusChanges()->Clear();
    player->StackDown(StackDownMasks::TurnEnd);
    player->StackDown(StackDownMasks::UnderAttack);
    player->GainStatus(StatusRow(kMight), 1, 0);
    using Op = TrackableDictionaryOperation;
    std::vector<std::pair<int32_t, Op>> changes;
    for (const auto& [id, change] : player->StatusChanges()->ChangeMap) changes.emplace_back(id, change.Operation);
    EXPECT_EQ(changes,
              (std::vector<std::pair<int32_t, Op>>{{kBurn, Op::Modify}, {kGuard, Op::Remove}, {kMight, Op::Add}}));
    EXPECT_EQ(player->StatusChanges()->ChangeMap.At(kBurn).NewValue->CurrentStackCount(), 1);
    // The new status takes the slot the removed one freed.
    std::vector<int32_t> held;
    for (const auto& [id, record] : player->StatusEffects()) held.push_back(id);
    EXPECT_EQ(held, (std::vector<int32_t>{kBurn, kMight}));
}

}  // namespace
}  // namespace qel
