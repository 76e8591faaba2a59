#include "core/collection_extensions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_random_generator.h"

namespace qel {
namespace {

using Draw = ScriptedRandomGenerator::IntDraw;

TEST(CollectionExtensionsTest, ShufflesFromTheEnd) {
    auto scripted = std::make_shared<ScriptedRandomGenerator>();
    ScopedGenerator<CollectionExtensions> guard(scripted);
    std::vector<std::string> list = {"a", "b", "c", "d"};
    scripted->Ints({0, 2, 0});
    CollectionExtensions::Shuffle(list);
    // n=4: swap 0 and 3 -> d b c a; n=3: swap 2 and 2; n=2: swap 0 and 1 -> b d c a.
    EXPECT_EQ(list, (std::vector<std::string>{"b", "d", "c", "a"}));
    EXPECT_EQ(scripted->IntDraws(), (std::vector<Draw>{{0, 4}, {0, 3}, {0, 2}}));

    std::vector<int> one = {7};
    std::vector<int> none;
    CollectionExtensions::Shuffle(one);
    CollectionExtensions::Shuffle(none);
    EXPECT_EQ(one, std::vector<int>{7});
    EXPECT_EQ(scripted->IntDraws().size(), 3u) << "lists under two elements draw nothing";
}

}  // namespace
}  // namespace qel
