#include "core/word_checker.h"

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "base/errors.h"

namespace qel {
namespace {

// The list is shared process-wide: every test loads its own and leaves none behind.
struct WordCheckerTest : ::testing::Test {
    WordChecker checker{"WordCheckList"};

    void LoadJson(const std::string& text) { checker.Load(std::any(text)); }
    ~WordCheckerTest() override { checker.Load(std::any()); }
};

// A BSON document whose elements are the words under the keys "0", "1", …: an array root.
std::vector<uint8_t> BsonArray(const std::vector<std::string>& words) {
    std::vector<uint8_t> body;
    auto int32 = [](std::vector<uint8_t>& out, uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    for (size_t i = 0; i < words.size(); ++i) {
        body.push_back(0x02);
        for (char c : std::to_string(i)) body.push_back(static_cast<uint8_t>(c));
        body.push_back(0);
        int32(body, static_cast<uint32_t>(words[i].size() + 1));
        body.insert(body.end(), words[i].begin(), words[i].end());
        body.push_back(0);
    }
    std::vector<uint8_t> document;
    int32(document, static_cast<uint32_t>(body.size() + 5));
    document.insert(document.end(), body.begin(), body.end());
    document.push_back(0);
    return document;
}

TEST_F(WordCheckerTest, FilterMasksEveryCoveredCharacter) {
    LoadJson(R"(["abc", "cde", "BAD", "바보", "😀", "école", "ａｂ", "aa"])");
    EXPECT_EQ(checker.Name(), "WordCheckList");
    struct Case {
        const char* text;
        const char* filtered;
    };
    const Case cases[] = {
        {"xabcdey", "x*****y"},      // overlapping words: both masked
        {"badbad", "******"},        // twice in a row
        {"abadx", "a***x"},          // inside a longer word
        {"BaD", "***"},              // letter case ignored, the text's own letters kept elsewhere
        {"너는바보야", "너는**야"},  // one star per character
        {"a😀b", "a**b"},             // a character outside the BMP is two code units, as counted
        {"ÉCOLE!", "*****!"},        // case ignored beyond ASCII
        {"ＡＢc", "**c"},            // full-width letters too
        {"aaa", "**a"},              // a word's next search starts after its occurrence
        {"clean text", "clean text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WordChecker::Filter(std::string_view(c.text)), c.filtered);
        EXPECT_EQ(WordChecker::IsValid(std::string_view(c.text)), std::string(c.text) == c.filtered);
    }
}

TEST_F(WordCheckerTest, NullAndEmptyTextsPassUnchanged) {
    LoadJson(R"(["bad"])");
    EXPECT_TRUE(WordChecker::IsValid(std::nullopt));
    EXPECT_TRUE(WordChecker::IsValid(std::string_view()));
    EXPECT_EQ(WordChecker::Filter(std::nullopt), std::nullopt);
    EXPECT_EQ(WordChecker::Filter(std::string_view()), "");
}

TEST_F(WordCheckerTest, EmptyAndNullWordsAreDropped) {
    // An empty word would match at every position and make Filter search for ever.
    LoadJson(R"(["", null, "bad"])");
    EXPECT_TRUE(WordChecker::IsValid(std::string_view("good")));
    EXPECT_EQ(WordChecker::Filter(std::string_view("a bad day")), "a *** day");
}

TEST_F(WordCheckerTest, LoadReplacesTheSharedList) {
    EXPECT_TRUE(WordChecker::IsValid(std::string_view("bad")));  // nothing loaded yet

    LoadJson("  // forbidden words\r\n[\"BAD\"]");
    EXPECT_FALSE(WordChecker::IsValid(std::string_view("bad")));

    // Another checker instance shares the list.
    WordChecker other("Other");
    other.Load(std::any(BsonArray({"evil", ""})));
    EXPECT_TRUE(WordChecker::IsValid(std::string_view("bad")));
    EXPECT_EQ(WordChecker::Filter(std::string_view("EVIL")), "****");

    // A malformed datum fails and keeps the list it had.
    EXPECT_THROW(LoadJson("[\"bad\""), JsonSerializationError);
    EXPECT_FALSE(WordChecker::IsValid(std::string_view("evil")));

    checker.Load(std::any());
    EXPECT_TRUE(WordChecker::IsValid(std::string_view("evil")));
}

}  // namespace
}  // namespace qel
