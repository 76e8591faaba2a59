/*
 * Checks that a fixed seed replays a separate sequence for each named source, and that without one
 * Next gives nothing while MakeGenerator still delivers a generator. The first test uses instances
 * of its own, the second reads the seed from a JSON config, and the third changes the process-wide
 * instance through SetFixed. Because that state outlives a test, the third one ends with the seed
 * cleared.
 */
#include "core/random_seeds.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "core/collection_extensions.h"
#include "core/random_utility.h"
#include "platform/config.h"

namespace qel {
namespace {

// Unwraps with value(), so the seeds object must hold a fixed seed; without one the first draw
// throws std::bad_optional_access.
std::vector<uint64_t> Seeds(RandomSeeds& seeds, std::string_view source, int count) {
    std::vector<uint64_t> out;
    for (int i = 0; i < count; ++i) out.push_back(seeds.Next(source).value());
    return out;
}

TEST(RandomSeedsTest, AFixedSeedGivesEachSourceItsOwnRepeatableSequence) {
    RandomSeeds a(42);
    RandomSeeds b(42);
    // Another source asked in between does not move a source's sequence.
    const auto dice = Seeds(a, "battle.dice", 3);
    (void)b.Next("rules");
    EXPECT_EQ(Seeds(b, "battle.dice", 3), dice);
    EXPECT_NE(dice[0], dice[1]);
    EXPECT_NE(dice[1], dice[2]);
    // Both temporaries are new, so two first draws under seed 42 are compared and only the source
    // name can make them differ.
    EXPECT_NE(RandomSeeds(42).Next("rules"), RandomSeeds(42).Next("battle.dice"));
    EXPECT_NE(RandomSeeds(43).Next("battle.dice"), dice[0]);
    // The generators drawn from it replay too.
    auto first = RandomSeeds(42).MakeGenerator("shuffle");
    auto second = RandomSeeds(42).MakeGenerator("shuffle");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(first->NextInt(0, 1'000'000), second->NextInt(0, 1'000'000));

    RandomSeeds free;
    EXPECT_EQ(free.Next("battle.dice"), std::nullopt);
    EXPECT_NE(free.MakeGenerator("rules"), nullptr);
}

TEST(RandomSeedsTest, TheSettingIsEmptyOrAWholeNumber) {
    struct Case {
        const char* text;
        std::optional<uint64_t> seed;
        bool fails;
    };
    // 18446744073709551615 is 2^64 - 1, the largest uint64_t. One more has to be refused, not
    // wrapped round to 0.
    const Case cases[] = {
        {"", std::nullopt, false},
        {"0", 0, false},
        {"20261229", 20261229, false},
        {"18446744073709551615", UINT64_MAX, false},
        {"18446744073709551616", std::nullopt, true},
        {"-1", std::nullopt, true},
        {"12ab", std::nullopt, true},
        {"seed", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto config = platform::Config::FromJson({{"play", {{"randomSeed", c.text}}}});
        if (c.fails) {
            try {
                (void)RandomSeeds::FromConfig(config);
                ADD_FAILURE() << "accepted";
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find("play.randomSeed"), std::string::npos) << e.what();
            }
        } else {
            EXPECT_EQ(RandomSeeds::FromConfig(config), c.seed);
        }
    }
    EXPECT_EQ(RandomSeeds::FromConfig(platform::Config::FromJson({})), std::nullopt) << "a missing key is empty";
}

TEST(RandomSeedsTest, FixingTheSeedsRemakesTheSharedGenerators) {
    // Each round takes one number from each of the three generators, so a single one that was not
    // remade is enough to make two runs differ.
    auto draws = [] {
        std::vector<int32_t> out;
        for (int i = 0; i < 4; ++i) {
            out.push_back(Ostrel::Core::Utility::RandomUtility::GetRandomInt(0, 1'000'000));
            out.push_back(RandomUtility::GetRandomInt(0, 1'000'000));
            out.push_back(CollectionExtensions::Generator().NextInt(0, 1'000'000));
        }
        return out;
    };
    RandomSeeds::SetFixed(7);
    const auto first = draws();
    // Setting the same seed again must restart the sequences. Generators left as they were would
    // go on with their fifth draw here.
    RandomSeeds::SetFixed(7);
    EXPECT_EQ(draws(), first);
    EXPECT_EQ(RandomSeeds::Shared().Fixed(), 7u);
    RandomSeeds::SetFixed(std::nullopt);
    EXPECT_NE(draws(), first);
    EXPECT_EQ(RandomSeeds::Shared().Next("rules"), std::nullopt);
}

}  // namespace
}  // namespace qel
