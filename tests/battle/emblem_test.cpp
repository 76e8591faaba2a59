// Emblems in battle: turn masks, level effects, chance draws and the three log wordings.

#include <gtest/gtest.h>

#include "battle/battle_fixture.h"

namespace qel {
namespace {

using namespace testing;  // NOLINT(google-build-using-namespace): the fixture's ids

// Bit 0 marks the start of the battle. The turn masks tested below never contain it, so a start
// emblem and a turn emblem cannot be triggered by the same mask there.
constexpr uint32_t kStart = 1;

class EmblemTest : public BattleTest {
  public:
    // Builds an emblem set from pairs of id and level; the level is the middle number of the
    // stored entry and the other two stay 0.
    static CombatEntry::UserEmblems Emblems(std::initializer_list<std::pair<int32_t, int32_t>> levels) {
        CombatEntry::UserEmblems emblems;
        for (const auto& [id, level] : levels) emblems.Add(id, {0, level, 0});
        return emblems;
    }
    // Returns -1 for a status that is not held, which keeps it apart from one held with a count of
    // 0.
    static int32_t Stacks(const CombatEntry& entry, int32_t id) {
        const auto held = entry.StatusEffects().TryGetValue(id);
        return held ? (*held)->CurrentStackCount() : -1;
    }
};

// Bit n is set when n divides the turn, for n from 1 to 7. Turn 6 gives bits 1, 2, 3 and 6, so 2 +
// 4 + 8 + 64 = 78; turn 12 adds bit 4 but has no bit for 12 itself. 420 is divisible by all seven
// and gives 254.
TEST_F(EmblemTest, TurnMasksJoinEveryDividingPeriod) {
    struct Case {
        int32_t turn;
        uint32_t mask;
    };
    for (const Case& c : {Case{1, 2}, Case{2, 6}, Case{6, 78}, Case{7, 130}, Case{12, 94}, Case{420, 254}})
        EXPECT_EQ(CombatEntry::TurnMask(c.turn), c.mask) << c.turn;
}

TEST_F(EmblemTest, LevelEffectsFireOnTheirMaskWithTheirChance) {
    struct Case {
        const char* name;
        int32_t emblem;
        int32_t level;
        uint32_t mask;
        // Numbers the chance draw will be given, in order; an empty list means that the case must
        // be settled without a draw.
        std::vector<int32_t> rolls;
        int32_t playerStatus;
        int32_t playerStacks;
        int32_t monsterStatus;
        int32_t monsterStacks;
        std::vector<std::string> lines;
    };
    // The pair of Warden cases fixes the edge of the chance, as 499 wins and 500 loses. A single
    // winning roll covers both of its effects, one on the owner and one on the enemy. The fate
    // case also changes both sides but writes one line, and its period of 2 is why turn 3 does
    // nothing.
    for (const Case& c : std::vector<Case>{
             {"start emblem at the start",
              kValor,
              1,
              kStart,
              {},
              kMight,
              1,
              kMight,
              -1,
              {"용맹의 문장 능력으로 힘(1) 상태를 얻었다!"}},
             {"start emblem at a turn", kValor, 1, CombatEntry::TurnMask(1), {}, kMight, -1, kMight, -1, {}},
             {"above MaxLevel uses MaxLevel",
              kValor,
              5,
              kStart,
              {},
              kMight,
              2,
              kMight,
              -1,
              {"용맹의 문장 능력으로 힘(2) 상태를 얻었다!"}},
             {"level 0 has no effect", kValor, 0, kStart, {}, kMight, -1, kMight, -1, {}},
             {"no effects at all", kHollow, 1, kStart, {}, kMight, -1, kMight, -1, {}},
             {"every turn, drawn and won, both sides",
              kWarden,
              3,
              CombatEntry::TurnMask(1),
              {499},
              kGuard,
              2,
              kGuard,
              2,
              {"수호자의 문장 능력으로 수호(2) 상태를 얻었다!",
               "수호자의 문장 능력으로 적에게 수호(2) 상태를 걸었다!"}},
             {"every turn, drawn and lost", kWarden, 1, CombatEntry::TurnMask(5), {500}, kGuard, -1, kGuard, -1, {}},
             {"every turn, not at the start", kWarden, 1, kStart, {}, kGuard, -1, kGuard, -1, {}},
             {"chance 0 never draws", kWither, 1, CombatEntry::TurnMask(1), {}, kBurn, -1, kBurn, -1, {}},
             {"a goods that is no status", kTrinket, 1, kStart, {}, kMight, -1, kMight, -1, {}},
             {"fate, both sides, one line",
              kDestiny,
              1,
              CombatEntry::TurnMask(2),
              {},
              kBurn,
              1,
              kBurn,
              1,
              {"운명의 문장 운명으로 자신과 적 모두에게\n화상(1) 상태를 걸었다!"}},
             {"fate, off its period", kDestiny, 1, CombatEntry::TurnMask(3), {}, kBurn, -1, kBurn, -1, {}},
             {"every 3 turns on the enemy",
              kRot,
              1,
              CombatEntry::TurnMask(6),
              {},
              kPoison,
              -1,
              kPoison,
              2,
              {"부패의 문장 능력으로 적에게 독(2) 상태를 걸었다!"}},
         }) {
        // Both sides are set up again for each case, since a status left by the case before would
        // change the stack counts.
        player->Init(playerStats, playerDisplay, Emblems({{c.emblem, c.level}}), {});
        monster->Init(monsterStats, monsterDisplay, {}, {});
        Bind();
        // Drops what the setup may have logged, so that the final comparison sees lines of the
        // activation alone.
        TakeLog();
        for (const int32_t roll : c.rolls) playerEmblem->Rolls({roll});
        player->ActivateEmblem(c.mask);
        // A scripted roll left over means that the emblem never reached its draw, which the stack
        // counts could not tell from a lost one.
        EXPECT_TRUE(playerEmblem->Exhausted()) << c.name;
        EXPECT_EQ(Stacks(*player, c.playerStatus), c.playerStacks) << c.name;
        EXPECT_EQ(Stacks(*monster, c.monsterStatus), c.monsterStacks) << c.name;
        EXPECT_EQ(TakeLog(), c.lines) << c.name;
    }
}

// The owner is still the acting side here, but the log speaks to the player: the monster becomes
// "적이" and its enemy becomes "당신에게". One roll of 0 wins both effects, giving two lines.
TEST_F(EmblemTest, MonsterEmblemsAreWordedFromThePlayersSide) {
    monster->Init(monsterStats, monsterDisplay, Emblems({{kWarden, 1}}), {});
    Bind();
    monsterEmblem->Rolls({0});
    monster->ActivateEmblem(CombatEntry::TurnMask(1));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"적이 수호자의 문장 능력으로 수호(2) 상태를 얻었다!",
                                                   "적이 수호자의 문장 능력으로 당신에게 수호(2) 상태를 걸었다!"}));
}

// Calls the text makers directly, with no status gained. A negative count on the owner's own side
// selects the wording for a loss, while 0 still reads as a gain. The fate wording takes no owner,
// so it is the same for both entries, and Side::None stands for both sides at once.
TEST_F(EmblemTest, EveryWordingOfEmblemLines) {
    const auto& emblem = *GameCommon::Data::Emblem::Table()->Item(kValor);
    const auto& might = *StatusRow(kMight);
    using Side = CombatEntry::Side;
    struct Case {
        // The text is built while the list is being filled, so all the calls have run before the
        // first comparison.
        std::string text;
        const char* expected;
    };
    for (const Case& c : std::vector<Case>{
             {player->MakeEmblemActivationText(emblem, might, -1, Side::Ally),
              "용맹의 문장 능력으로 힘(-1) 상태가 줄었다!"},
             {player->MakeEmblemActivationText(emblem, might, 2, Side::Ally),
              "용맹의 문장 능력으로 힘(2) 상태를 얻었다!"},
             {player->MakeEmblemActivationText(emblem, might, 2, Side::Enemy),
              "용맹의 문장 능력으로 적에게 힘(2) 상태를 걸었다!"},
             {monster->MakeEmblemActivationText(emblem, might, -1, Side::Ally),
              "적의 용맹의 문장 능력으로 힘(-1) 상태가 줄었다!"},
             {monster->MakeEmblemActivationText(emblem, might, 0, Side::Ally),
              "적이 용맹의 문장 능력으로 힘(0) 상태를 얻었다!"},
             {monster->MakeEmblemActivationText(emblem, might, 2, Side::Enemy),
              "적이 용맹의 문장 능력으로 당신에게 힘(2) 상태를 걸었다!"},
             {CombatEntry::MakeFateActivationText(emblem, might, 2, Side::Enemy),
              "용맹의 문장 운명으로 적에게 힘(2) 상태를 걸었다!"},
             {CombatEntry::MakeFateActivationText(emblem, might, -2, Side::Ally),
              "용맹의 문장 운명으로 힘(-2) 상태가 줄었다!"},
             {CombatEntry::MakeFateActivationText(emblem, might, 2, Side::Ally),
              "용맹의 문장 운명으로 힘(2) 상태를 얻었다!"},
             {CombatEntry::MakeFateActivationText(emblem, might, 2, Side::None),
              "용맹의 문장 운명으로 자신과 적 모두에게\n힘(2) 상태를 걸었다!"},
         }) {
        EXPECT_EQ(c.text, c.expected);
    }
}

}  // namespace
}  // namespace qel
