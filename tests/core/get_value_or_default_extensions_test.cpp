/*
 * Runs one set of lookups over three map kinds, with either a ready value or a provider function
 * as the fallback.
 */
#include "core/get_value_or_default_extensions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <unordered_map>

#include "base/ordered_dictionary.h"

namespace qel {
namespace {

// Expects a map from int to string that holds "one" under 1 and nothing under 2.
template <class Map>
void ExpectLookups(const Map& map) {
    EXPECT_EQ(GetValueOrDefaultExtensions::GetValueOrDefault(map, 1, std::string("none")), "one");
    EXPECT_EQ(GetValueOrDefaultExtensions::GetValueOrDefault(map, 2, std::string("none")), "none");
    int calls = 0;
    // Counts its calls, so the test can see that a found key leaves it unused and an absent key
    // runs it exactly once.
    const auto provider = [&calls] {
        ++calls;
        return std::string("made");
    };
    EXPECT_EQ(GetValueOrDefaultExtensions::GetValueOrDefault(map, 1, provider), "one");
    EXPECT_EQ(calls, 0) << "the provider runs only for a missing key";
    EXPECT_EQ(GetValueOrDefaultExtensions::GetValueOrDefault(map, 2, provider), "made");
    EXPECT_EQ(calls, 1);
}

TEST(GetValueOrDefaultExtensionsTest, WorksOnEveryMapKind) {
    ExpectLookups(std::map<int, std::string>{{1, "one"}});
    ExpectLookups(std::unordered_map<int, std::string>{{1, "one"}});
    ExpectLookups(OrderedDictionary<int, std::string>{{1, "one"}});
}

}  // namespace
}  // namespace qel
