#include "base/base64.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/errors.h"

namespace qel {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes BytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

TEST(Base64Test, EncodesWithPadding) {
    const struct {
        const char* bytes;
        const char* text;
    } cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64Encode(std::string_view(c.bytes)), c.text);
        EXPECT_EQ(Base64Decode(c.text), BytesOf(c.bytes));
    }
    const Bytes high = {0xFB, 0xFF, 0xBF};
    EXPECT_EQ(Base64Encode(high), "+/+/");
}

TEST(Base64Test, RoundTripsEveryLengthUpToFive) {
    for (size_t length = 0; length <= 5; ++length) {
        Bytes bytes;
        for (size_t i = 0; i < length; ++i) bytes.push_back(static_cast<uint8_t>(0xFF - i * 37));
        const std::string text = Base64Encode(bytes);
        EXPECT_EQ(text.size(), (length + 2) / 3 * 4);
        EXPECT_EQ(Base64Decode(text), bytes) << text;
    }
}

TEST(Base64Test, RejectsWhatTheRuntimeRejects) {
    const char* cases[] = {
        "abc",   // not a whole group
        "ab=c",  // "=" followed by a character
        "a===",  // three padding characters
        "====",
        "ab==cd==",  // padding before the last group
        "ab==\ncd==",  "Zm9v=", "Zm9v!A==",
        "Zm-_",    // the URL-safe alphabet is not accepted
        "Zm9v\v",  // vertical tab is not white space here
        "Zm9\xC3\xA9",
    };
    for (const char* text : cases) {
        EXPECT_FALSE(TryBase64Decode(text)) << text;
        try {
            Base64Decode(text);
            ADD_FAILURE() << text;
        } catch (const FormatError& e) {
            EXPECT_STREQ(e.what(),
                         "The input is not a valid Base-64 string as it contains a non-base 64 character, more than "
                         "two padding characters, or an illegal character among the padding characters.");
        }
    }
    EXPECT_FALSE(TryBase64Decode(std::string_view("Zg==\0", 5)));  // NUL is not white space
}

TEST(Base64Test, AcceptsWhiteSpaceAnywhereAndLooseTrailingBits) {
    EXPECT_EQ(Base64Decode(" Zm 9v\r\nYm\tE= "), BytesOf("fooba"));
    EXPECT_EQ(Base64Decode("Zm9vYg=\n="), BytesOf("foob"));
    EXPECT_EQ(Base64Decode(" \t\r\n"), Bytes{});
    EXPECT_EQ(Base64Decode(""), Bytes{});
    EXPECT_EQ(Base64Decode("QR=="), BytesOf("A"));
    EXPECT_EQ(Base64Decode("QUJ="), BytesOf("AB"));
}

// Long texts are decoded in blocks; the rules stay those of the short ones wherever the fault is.
TEST(Base64Test, LongTextsKeepEveryRule) {
    Bytes bytes;
    for (int i = 0; i < 1000; ++i) bytes.push_back(static_cast<uint8_t>(i * 131 + 7));
    for (const size_t length : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{8}, size_t{998},
                                size_t{999}, size_t{1000}}) {
        const Bytes part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        const std::string text = Base64Encode(part);
        EXPECT_EQ(Base64Decode(text), part) << length;
        std::string spaced = text;
        for (size_t at = spaced.size(); at > 0; at -= std::min<size_t>(at, 97)) spaced.insert(at, "\r\n");
        EXPECT_EQ(Base64Decode(spaced), part) << length << " with line breaks";
    }
    const std::string text = Base64Encode(bytes);  // 1336 characters, ends in "=="
    for (const size_t at : {size_t{0}, size_t{5}, size_t{667}, text.size() - 4, text.size() - 3}) {
        for (const char bad : {'!', '=', '-', '\0'}) {
            std::string broken = text;
            broken[at] = bad;
            EXPECT_FALSE(TryBase64Decode(broken)) << "'" << bad << "' at " << at;
        }
    }
    EXPECT_FALSE(TryBase64Decode(text.substr(0, text.size() - 1)));
    EXPECT_FALSE(TryBase64Decode(text + "===="));
}

}  // namespace
}  // namespace qel
