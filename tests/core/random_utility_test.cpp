/*
 * Runs the same expectations against two static random services, each with its generator replaced
 * by a scripted one, so that results, requested ranges and the number of draws can be checked
 * exactly. The fixture installs the script through a guard before each typed test. The last test
 * turns to the standard generator and checks its range, spread and repeatability.
 */
#include "core/random_utility.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/errors.h"
#include "support/scripted_random_generator.h"

namespace qel {
namespace {

using GameRandom = Ostrel::Core::Utility::RandomUtility;
using Draw = ScriptedRandomGenerator::IntDraw;

template <class Service>
class RandomUtilityTest : public ::testing::Test {
  protected:
    std::shared_ptr<ScriptedRandomGenerator> _scripted = std::make_shared<ScriptedRandomGenerator>();
    // Must stay below _scripted: members are initialised in declaration order, and the guard is
    // built from that pointer.
    ScopedGenerator<Service> _guard{_scripted};
};

using Services = ::testing::Types<RandomUtility, GameRandom>;
TYPED_TEST_SUITE(RandomUtilityTest, Services);

TYPED_TEST(RandomUtilityTest, DrawsOnlyWhereTheValueIsRandom) {
    // Two numbers serve four valid calls, since an index below 0 or 10 and the range 7 to 7
    // differ: where one result is possible, no number may be used up.
    this->_scripted->Ints({4, -3});
    EXPECT_EQ(TypeParam::GetRandomIndex(0), 0);
    EXPECT_EQ(TypeParam::GetRandomIndex(10), 4);
    EXPECT_EQ(TypeParam::GetRandomInt(7, 7), 7);
    EXPECT_EQ(TypeParam::GetRandomInt(-5, 2), -3);
    EXPECT_EQ(this->_scripted->IntDraws(), (std::vector<Draw>{{0, 10}, {-5, 2}}));
    EXPECT_THROW(TypeParam::GetRandomIndex(-1), ArgumentOutOfRangeError);
    EXPECT_THROW(TypeParam::GetRandomInt(3, 2), ArgumentOutOfRangeError);
}

TYPED_TEST(RandomUtilityTest, RandomCountHasTheCountAsItsExpectedValue) {
    // The draw is held against the fraction above the floor. 2.3 has 0.3, so 0.29 gives 3 and 0.31
    // gives 2; -0.5 has floor -1 and fraction 0.5, so 0.4 gives 0 and 0.6 gives -1. 3e9 does not
    // fit an int32_t and ends at its maximum.
    const struct {
        float count;
        double draw;
        int32_t result;
    } cases[] = {
        {2.3f, 0.29, 3}, {2.3f, 0.31, 2},  {4.0f, 0.0, 4},          {4.0f, 0.999, 4},
        {-0.5f, 0.4, 0}, {-0.5f, 0.6, -1}, {3e9f, 0.0, 2147483647},
    };
    for (const auto& c : cases) {
        this->_scripted->Doubles({c.draw});
        EXPECT_EQ(TypeParam::GetRandomCount(c.count), c.result) << c.count << " with " << c.draw;
    }
    EXPECT_EQ(this->_scripted->DoubleDraws(), 7) << "a whole count still draws";
}

TYPED_TEST(RandomUtilityTest, ValidMinMax) {
    EXPECT_FALSE(TypeParam::IsValidMinMax(0, 0));
    EXPECT_FALSE(TypeParam::IsValidMinMax(0, -5));
    EXPECT_TRUE(TypeParam::IsValidMinMax(5, 5));
    // The order of the two is not part of the check: 3 and 1 pass, while a minimum of 0 needs a
    // maximum above it.
    EXPECT_TRUE(TypeParam::IsValidMinMax(3, 1));
    EXPECT_TRUE(TypeParam::IsValidMinMax(-1, 0));
    EXPECT_TRUE(TypeParam::IsValidMinMax(0, 1));
}

TEST(RandomUtilityTest, EachServiceHasItsOwnGenerator) {
    auto game = std::make_shared<ScriptedRandomGenerator>();
    ScopedGenerator<GameRandom> guard(game);
    EXPECT_NE(&RandomUtility::Generator(), &GameRandom::Generator());
    RandomUtility::GetRandomIndex(5);  // drawn from the root service's own generator
    EXPECT_TRUE(game->IntDraws().empty());
}

TEST(StdRandomGeneratorTest, StaysInRangeAndCoversIt) {
    StdRandomGenerator generator(12345);
    int seen[7] = {};
    for (int i = 0; i < 7000; ++i) {
        const int32_t value = generator.NextInt(-3, 4);
        ASSERT_GE(value, -3);
        ASSERT_LT(value, 4);
        ++seen[value + 3];
        const double d = generator.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
    // 7000 draws over seven values average 1000 each, and the fixed seed makes the counts the same
    // on each run.
    for (const int count : seen) EXPECT_GT(count, 800) << "roughly uniform";
    // The width of this range is 2^32 - 1, which would overflow if it were computed in int32_t.
    const int32_t wide = generator.NextInt(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
    EXPECT_EQ(StdRandomGenerator(7).NextInt(0, 1000000), StdRandomGenerator(7).NextInt(0, 1000000));
}

}  // namespace
}  // namespace qel
