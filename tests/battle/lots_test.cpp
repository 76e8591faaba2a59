/*
 * Checks chance draws: the plain Lots, the InconsecutiveLots wrapper that forbids two wins in a
 * row, and the dice that feed them. A rate becomes a threshold out of 1000, and under the identity
 * lottery a roll wins when it is below that threshold. The lottery is static and shared, so the
 * fixture sets it back before each test. Scripted dice fix the rolls and count how many were
 * taken.
 */
#include "battle/lots.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/random_seeds.h"

#include "battle/battle_fixture.h"

namespace qel {
namespace {

using testing::BattleTest;
using testing::ScriptedDice;

// Without this reset, the shuffled and then damaged lottery of the Validate test would leak into
// whichever test runs next.
class LotsTest : public ::testing::Test {
  protected:
    void SetUp() override { BattleTest::UseIdentityLottery(); }
};

TEST_F(LotsTest, ThresholdsRoundHalfToEvenAndWinBelowTheTicket) {
    struct Case {
        float rate;
        int32_t roll;
        bool wins;
    };
    // A rate of 0.0015 gives 1.5 and 0.0025 gives 2.5, and both round to a threshold of 2: roll 1
    // wins and roll 2 loses. 0.0005 gives 0.5, which rounds to 0, so even roll 0 loses.
    for (const Case& c : {Case{0.0005f, 0, false}, Case{0.0015f, 1, true}, Case{0.0015f, 2, false},
                          Case{0.0025f, 1, true}, Case{0.0025f, 2, false}, Case{0.5f, 499, true},
                          Case{0.5f, 500, false}, Case{0.999f, 998, true}, Case{0.999f, 999, false}}) {
        ScriptedDice dice;
        dice.Rolls({c.roll});
        EXPECT_EQ(Lots::Wins(c.rate, dice), c.wins) << c.rate << " roll " << c.roll;
        EXPECT_EQ(dice.rolled, 1);
    }
    ScriptedDice dice;
    dice.Rolls({249});
    // An integer rate is a percentage: 25 gives a threshold of 250, which roll 249 is just below.
    EXPECT_TRUE(Lots::Wins(int32_t{25}, dice));
}

TEST_F(LotsTest, SureAndHopelessRatesRollNoDice) {
    ScriptedDice dice;  // any roll would throw
    for (const float rate : {1.0f, 1.5f, 100.0f}) EXPECT_TRUE(Lots::Wins(rate, dice)) << rate;
    for (const float rate : {0.0f, -0.5f}) EXPECT_FALSE(Lots::Wins(rate, dice)) << rate;
    EXPECT_EQ(dice.rolled, 0);
}

TEST_F(LotsTest, InconsecutiveDrawsNeverWinTwiceInARowButStillRoll) {
    ScriptedDice sure;
    InconsecutiveLots always(sure);
    std::vector<bool> results;
    for (int i = 0; i < 5; ++i) results.push_back(always.Wins(1.0f));
    EXPECT_EQ(results, (std::vector<bool>{true, false, true, false, true}));

    ScriptedDice dice;
    // The third roll loses by itself, since 999 is not below 500. The fourth may win again because
    // the draw before it lost.
    dice.Rolls({0, 0, 999, 0});
    InconsecutiveLots half(dice);
    EXPECT_TRUE(half.Wins(0.5f));
    EXPECT_FALSE(half.Wins(0.5f));  // a winning ticket, forced to lose
    EXPECT_FALSE(half.Wins(0.5f));
    EXPECT_TRUE(half.Wins(0.5f));
    EXPECT_EQ(dice.rolled, 4);
}

TEST_F(LotsTest, ValidateAcceptsEveryPermutationAndRejectsRepeats) {
    // The identity lottery is a genuine shuffle (every swap drew its own index); its prefix sums are
    // all triangular numbers, which an older check mistook for an unshuffled lottery.
    EXPECT_NO_THROW(Lots::Validate());

    // Position 0 swaps with 1, and each later position draws its own index and stays put, so the
    // result is the identity with its first two entries exchanged.
    auto swapFirstTwo = std::make_shared<ScriptedRandomGenerator>();
    swapFirstTwo->Ints({1});
    for (int32_t i = 1; i < Lots::_length; ++i) swapFirstTwo->Ints({i});
    {
        ScopedGenerator<Ostrel::Core::Utility::RandomUtility> scope(swapFirstTwo);
        Lots::Shuffle();
    }
    EXPECT_EQ(Lots::Lottery()[0], 1);
    EXPECT_EQ(Lots::Lottery()[1], 0);
    EXPECT_NO_THROW(Lots::Validate());

    auto& lottery = const_cast<std::array<int32_t, Lots::_length>&>(Lots::Lottery());
    // Now 7 appears twice and 5 is missing, while the length and the range of the values are still
    // right.
    lottery[5] = 7;
    EXPECT_THROW(Lots::Validate(), InvalidOperationError);
}

TEST_F(LotsTest, ExclusiveDiceSeedApartAndRollInRange) {
    ExclusiveDice a;
    ExclusiveDice b;
    std::vector<int32_t> rollsA;
    std::vector<int32_t> rollsB;
    for (int i = 0; i < 16; ++i) {
        rollsA.push_back(a.Roll(1000));
        rollsB.push_back(b.Roll(1000));
        EXPECT_GE(rollsA.back(), 0);
        EXPECT_LT(rollsA.back(), 1000);
    }
    EXPECT_NE(rollsA, rollsB);  // two dice made at once share no sequence

    auto scripted = std::make_shared<ScriptedRandomGenerator>();
    scripted->Ints({42});
    ExclusiveDice fixed(scripted);
    EXPECT_EQ(fixed.Roll(1000), 42);
    // The bounds passed on are 0 and 1000, with the upper one exclusive.
    EXPECT_EQ(scripted->IntDraws(), (std::vector<ScriptedRandomGenerator::IntDraw>{{0, 1000}}));
}

// Dice take their seeds in the order they are created, so a replay must build them in the same
// order. Setting the same fixed seed again restarts that sequence.
TEST(ExclusiveDiceTest, FixedSeedsReplayTheDiceOfEveryBattleInOrder) {
    auto rolls = [] {
        std::vector<int32_t> out;
        for (int battle = 0; battle < 2; ++battle) {
            ExclusiveDice critical;
            ExclusiveDice dodge;
            for (int i = 0; i < 4; ++i) {
                out.push_back(critical.Roll(1000));
                out.push_back(dodge.Roll(1000));
            }
        }
        return out;
    };
    RandomSeeds::SetFixed(20261229);
    const auto first = rolls();
    RandomSeeds::SetFixed(20261229);
    EXPECT_EQ(rolls(), first);
    // Returns to unfixed seeds, both for the check below and so that the setting does not stay on
    // for later tests.
    RandomSeeds::SetFixed(std::nullopt);
    EXPECT_NE(rolls(), first);
}

}  // namespace
}  // namespace qel
