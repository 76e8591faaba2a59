/*
 * Checks a dictionary of dictionaries addressed by a pair of keys: storing and replacing, what
 * reading a missing key leaves behind, separate comparison rules for the second key, and the JSON
 * form. Count and the single-key calls work on the outer level, while two-key calls go on to the
 * inner one.
 */
#include "core/multi_key_dictionary.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "base/errors.h"
#include "core/json_helper.h"

namespace qel {
namespace {

TEST(MultiKeyDictionaryTest, StoresValuesUnderPairsOfKeys) {
    MultiKeyDictionary<int, int, std::string> d;
    d.Set(1, 2, "a");
    d.Set(1, 3, "b");
    d.Set(4, 2, "c");
    d.Set(1, 2, "replaced");

    // Four Set calls leave two outer keys, 1 and 4. Under key 1 there are two inner keys, because
    // the second write to (1, 2) replaced the first.
    EXPECT_EQ(d.Count(), 2);
    EXPECT_EQ(d[1].Count(), 2);
    EXPECT_EQ(d.Get(1, 2), "replaced");
    EXPECT_EQ(d.Get(1, 3), "b");
    EXPECT_TRUE(d.ContainsKey(4, 2));
    EXPECT_FALSE(d.ContainsKey(4, 3));
    EXPECT_TRUE(d.ContainsKey(4));

    // The first level is an ordinary dictionary.
    EXPECT_TRUE(d.Remove(4));
    EXPECT_FALSE(d.ContainsKey(4, 2));
}

TEST(MultiKeyDictionaryTest, ReadingAnInnerDictionaryCreatesItButContainsKeyDoesNot) {
    MultiKeyDictionary<int, int, std::string> d;
    EXPECT_FALSE(d.ContainsKey(5, 1));
    EXPECT_EQ(d.Count(), 0);

    // Get fetches the inner dictionary first and creates it, and then fails on the second key. The
    // failed read therefore leaves an empty entry under 5, and d[6] adds another, which makes two.
    EXPECT_THROW(d.Get(5, 1), KeyNotFoundError);
    ASSERT_TRUE(d.ContainsKey(5));
    EXPECT_EQ(d[5].Count(), 0);

    EXPECT_EQ(d[6].Count(), 0);
    EXPECT_EQ(d.Count(), 2);
}

// Has to agree with CaseInsensitiveEq: keys that compare equal must hash alike, or "hello" might
// never find the entry stored as "Hello". The cast to unsigned char keeps negative char values
// away from tolower, which is undefined for them.
struct CaseInsensitiveHash {
    size_t operator()(const std::string& s) const {
        std::string lower;
        for (char c : s) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return std::hash<std::string>()(lower);
    }
};
struct CaseInsensitiveEq {
    bool operator()(const std::string& a, const std::string& b) const {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        }
        return true;
    }
};

TEST(MultiKeyDictionaryTest, InnerDictionariesUseTheSecondComparison) {
    MultiKeyDictionary<std::string, std::string, int, std::hash<std::string>, std::equal_to<std::string>,
                       CaseInsensitiveHash, CaseInsensitiveEq>
        d({}, {}, {}, {});
    d.Set("ko", "Hello", 1);
    d.Set("ko", "HELLO", 2);
    EXPECT_EQ(d["ko"].Count(), 1);
    EXPECT_EQ(d.Get("ko", "hello"), 2);
    EXPECT_FALSE(d.ContainsKey("KO", "hello"));  // the first level stays case-sensitive
}

TEST(MultiKeyDictionaryTest, JsonFormIsAnObjectOfObjects) {
    using Texts = MultiKeyDictionary<int, int, std::string>;
    auto d = JsonHelper::DeserializeObject<Texts>(R"({"1010001": {"2": "a", "1": "b"}, "7": {}})");
    EXPECT_EQ(d.Count(), 2);
    EXPECT_EQ(d.Get(1010001, 1), "b");
    EXPECT_TRUE(d.ContainsKey(7));
    // Integer keys are written as strings in the order they were read, 2 before 1, and the empty
    // inner dictionary under 7 survives the round trip.
    EXPECT_EQ(JsonHelper::SerializeObject(d), R"({"1010001":{"2":"a","1":"b"},"7":{}})");
}

}  // namespace
}  // namespace qel
