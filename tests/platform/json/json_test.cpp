/*
 * Tests the JSON reader and writer, the reader that hands over array elements singly, and the text
 * forms of dates and time spans. Much of it compares Parse with the JSON library's own parser:
 * OurParse and ReferenceParse turn a refusal into nullopt, and ExpectSameAsReference demands the
 * same verdict and then, through SameDocument, the same document. Fixed cases, a sweep over string
 * lengths and random damage all go through that one check. The remaining tests state expected
 * results directly, such as depth limits, error positions and overflow.
 */
#include "platform/json/json.h"

#include <gtest/gtest.h>

#include <bit>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/utf16.h"
#include "platform/json/json_date.h"

namespace qel::platform::json {
namespace {

TEST(JsonTest, ParsesWithCommentsAndKeepsMemberOrder) {
    const Json document = Parse("// rows\n[ /* first */ {\"b\":1,\"a\":2}, // second\n {} ]");
    ASSERT_TRUE(document.is_array());
    EXPECT_EQ(Dump(document), R"([{"b":1,"a":2},{}])");
    EXPECT_EQ(Dump(Parse(R"({"k":1,"k":2})")), R"({"k":2})") << "a repeated member keeps the last value";
}

TEST(JsonTest, FailuresAreSerializationErrors) {
    for (const char* text : {"", "{", "[1,]", "{\"a\":1} x", "nul", "\"unterminated"}) {
        EXPECT_THROW(Parse(text), JsonSerializationError) << text;
    }
    // Exactly MaxDepth levels are accepted and one more is refused, so both sides of the limit are
    // pinned.
    std::string deep(MaxDepth, '[');
    deep += std::string(MaxDepth, ']');
    EXPECT_NO_THROW(Parse(deep));
    std::string tooDeep(MaxDepth + 1, '[');
    tooDeep += std::string(MaxDepth + 1, ']');
    EXPECT_THROW(Parse(tooDeep), JsonSerializationError);
    // A hostile depth fails fast instead of exhausting the stack.
    EXPECT_THROW(Parse(std::string(1'000'000, '[')), JsonSerializationError);
}

// The library's own reader, with the same second chance for invalid UTF-8: the reference our
// reader must agree with on every text, in what it accepts and in the values it builds.
std::optional<Json> ReferenceParse(const std::string& text) {
    const auto attempt = [](const std::string& input) -> std::optional<Json> {
        try {
            // The null argument means no callback, and true asks for exceptions, which are caught
            // just below.
            return Json::parse(input, nullptr, true, /*ignore_comments=*/true);
        } catch (const Json::exception&) {
            return std::nullopt;
        }
    };
    if (auto document = attempt(text)) return document;
    // Text that is already valid UTF-8 failed for its syntax, so mending could not help. Only
    // badly encoded text gets the second attempt.
    if (IsValidUtf8(text)) return std::nullopt;
    return attempt(SanitizeUtf8(text));
}

// Only JsonSerializationError counts as a refusal. Another exception type passes through and fails
// the test, so the error type is checked here as well.
std::optional<Json> OurParse(const std::string& text) {
    try {
        return Parse(text);
    } catch (const JsonSerializationError&) {
        return std::nullopt;
    }
}

// Equal values of the same kinds (an unsigned 1 is not a signed 1 nor 1.0), members in the same order.
bool SameDocument(const Json& a, const Json& b) {
    // The library's own comparison treats 1 and 1.0 as equal, so the kinds are compared first.
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        // Walking both objects in step makes a different member order a difference. The equal
        // sizes checked above keep y from running past its end.
        for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
            if (x.key() != y.key() || !SameDocument(x.value(), y.value())) return false;
        }
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (!SameDocument(a[i], b[i])) return false;
        }
        return true;
    }
    // Comparing bits tells -0.0 from 0.0 and notices a rounding difference in the last place.
    if (a.is_number_float()) return std::bit_cast<uint64_t>(a.get<double>()) == std::bit_cast<uint64_t>(b.get<double>());
    return a == b;
}

void ExpectSameAsReference(const std::string& text) {
    const auto ours = OurParse(text);
    const auto reference = ReferenceParse(text);
    // A failed ASSERT leaves only this function, not the test that called it, so the long loops
    // below ask HasFatalFailure to stop.
    ASSERT_EQ(ours.has_value(), reference.has_value()) << "'" << text << "'";
    if (ours) {
        EXPECT_TRUE(SameDocument(*ours, *reference)) << "'" << text << "' read as " << ours->dump();
    }
}

TEST(JsonTest, ReadsExactlyWhatTheLibraryReads) {
    // The numbers sit on edges: 18446744073709551615 is the largest unsigned 64-bit value and the
    // next text is one more; -9223372036854775808 is the smallest signed one, followed by one
    // less. 2.5e-320 is a subnormal double, while 1e-400 and 1e400 lie below and above what a
    // double can hold.
    const char* cases[] = {
        // numbers: kinds, ranges, forms
        "0", "-0", "1", "-1", "18446744073709551615", "18446744073709551616", "-9223372036854775808",
        "-9223372036854775809", "1.5", "-0.0", "1e5", "1E+5", "1e-5", "2.5e-320", "1e-400", "1e400", "-1e400",
        "0.1", "123456789012345678901234567890", "01", "1.", ".5", "-", "+1", "1e", "1e+", "0x10", "1.5.5",
        "[1,-2,3.25,4e2]",
        // literals
        "true", "false", "null", "tru", "nul", "True", "nulll", "[true,false,null]",
        // strings: escapes, surrogates, control characters, UTF-8
        R"("")", R"("a\"b\\c\/d\b\f\n\r\t")", R"("\u0041\u00e9\uD55C")", R"("\uD83D\uDE00")",
        R"("\uD83D")", R"("\uDE00")", R"("\uD83Dx")", R"("\uD83D\u0041")", R"("\u004")", R"("\uZZZZ")",
        R"("\x")", R"("\u0000")", "\"tab\there\"", "\"new\nline\"", "\"\x7F\"", "\"화염의 검\"",
        "\"\xF0\x9F\x98\x80\"", "\"a\xFF" "b\"", "\"\xC3\"", "\"\xED\xA0\x80\"", "\"\xE0\x80\xAF\"",
        "\"unterminated", "\"ends in backslash\\",
        // long plain runs, read in words, with the special byte at each place of a word
        R"("abcdefghijklmnop\"qrstuvwxyz")", R"("abcdefghij\\klmnopqrstuvwxyz")", "\"abcdefgh\x01ijklmnop\"",
        "\"abcdefghijklmno\x1Fpq\"", "\"abcdefghijklmnopqrstuvwxyz0123456789\"", "\"abcdefg\x7F\x20hijklmn\"",
        "\"abcdefghijk\xC3\xA9lmnopq\"", "\"abcdefghijk\xC3lmnopqrs\"", "\"abcdefghijklmnopqrs",
        // objects and arrays
        "{}", "[]", "[[]]", R"({"a":1,"b":[1,{"c":null}]})", R"({"k":1,"k":2,"j":3})", R"({"a":1,})", "[1,]",
        "[,1]", R"({"a" 1})", R"({a:1})", R"({"a":1 "b":2})", "[1 2]", "{", "[", "]", "}", R"({"a":})",
        // white space, comments, byte-order mark, trailing content
        " \t\r\n[ 1 , 2 ]\n", "// c\n[1]", "/* c */[1]/* d */", "[1]// end", "[1,/* x */2]", "[1]/",
        "/* open", "[/ 1]", "// only", "", " ", "\xEF\xBB\xBF[1]", "\xEF\xBB[1]", "[1] 2", "[1]]",
        "{\"a\"/* c */:/* d */1}", "[1//x\r,2]",
    };
    // There is no early stop here, so one run reports every text on which the readers differ.
    for (const char* text : cases) ExpectSameAsReference(text);
}

// Plain runs are read a block at a time: whatever a string's length, and wherever the byte that ends
// a run falls in a block, also where the text ends inside the block, both readers agree.
TEST(JsonTest, AgreesWhereverARunEndsInABlock) {
    // What can interrupt a run: escapes, good UTF-8 of two, three and four bytes, broken UTF-8 (a
    // stray FF, a lead byte alone, an encoded surrogate), a control character, the permitted 7F,
    // and a bare quote that ends the string early.
    const char* breaks[] = {"\\\"", "\\n", "\\u00e9", "\xC3\xA9", "\xED\x95\x9C\xEA\xB8\x80", "\xF0\x9F\x98\x80",
                            "\xFF",  "\xC3",  "\xED\xA0\x80", "\x01", "\x7F", "\""};
    for (const char* mark : breaks) {
        // Lengths from 0 to 40 with the mark at each position, both ends included, give 861
        // placements for one mark.
        for (size_t length = 0; length <= 40; ++length) {
            for (size_t at = 0; at <= length; ++at) {
                std::string run(length, 'a');
                // Changing letters make a block copied from the wrong place visible, which a run
                // of equal letters would hide.
                for (size_t i = 0; i < length; ++i) run[i] = static_cast<char>('a' + i % 26);
                run.insert(at, mark);
                ExpectSameAsReference("\"" + run + "\"");
                // The run appears twice so that the second copy starts at another offset in the
                // text. The number after it is above the signed 64-bit range but fits the unsigned
                // one.
                ExpectSameAsReference("[\"" + run + "\", \"" + run + "\", 12345678901234567890]");
                // Here the same run is a member name, not a value.
                ExpectSameAsReference("{\"" + run + "\": 1}");
                if (HasFatalFailure()) return;
            }
        }
    }
}

// Random damage to a document with every construct in it: whatever the bytes, both readers agree.
TEST(JsonTest, AgreesWithTheLibraryOnDamagedText) {
    const std::string sample =
        "\xEF\xBB\xBF// rows\n[ {\"Id\": 1010001, \"Name\": \"화염의 검 \\u0041\\n\", \"Rate\": -1.25e-3, "
        "\"Tags\": [true, false, null, 0, -7, 18446744073709551615], /* note */ \"Nested\": {\"x\": {}}},\n"
        "  {\"Id\": 2, \"Id\": 3, \"Skill\": []} ]\n";
    // Mixes structural characters, digits, the letters of the literals, comment signs, white space
    // and bytes that are broken UTF-8 on their own, so that an edit often lands close to valid
    // JSON.
    const std::string alphabet = "{}[],:\"\\/*-+.0123456789eEtrufalsn \n\r\t\x80\xC3\xEDu";
    // The fixed seed makes a failure repeat on the next run. Plain remainders are used because the
    // standard fixes the output of mt19937 but not that of its distributions.
    std::mt19937 random(20240301);
    ExpectSameAsReference(sample);
    for (int round = 0; round < 3000; ++round) {
        std::string text = sample;
        const int edits = 1 + static_cast<int>(random() % 3);
        for (int e = 0; e < edits; ++e) {
            // The position may be one past the last byte. That is valid for an insertion; the
            // erase and overwrite cases skip it, so a round can end with fewer edits than drawn.
            const size_t at = random() % (text.size() + 1);
            const char c = alphabet[random() % alphabet.size()];
            switch (random() % 3) {
                case 0:
                    text.insert(at, 1, c);
                    break;
                case 1:
                    if (at < text.size()) text.erase(at, 1);
                    break;
                default:
                    if (at < text.size()) text[at] = c;
                    break;
            }
        }
        ExpectSameAsReference(text);
        if (HasFatalFailure()) return;
    }
}

TEST(JsonTest, ArrayElementsAreHandedOverOneByOne) {
    std::vector<std::string> seen;
    const auto collect = [&](Json&& element, size_t index) { seen.push_back(std::to_string(index) + element.dump()); };
    // The byte-order mark and the comments are skipped, and the stray FF in the last element is
    // mended before the element is handed over.
    EXPECT_TRUE(ParseArrayElements("\xEF\xBB\xBF// rows\n[ {\"a\":1}, /* between */ [2], \"b\xFF\" ]", collect));
    EXPECT_EQ(seen, (std::vector<std::string>{"0{\"a\":1}", "1[2]", "2\"b\xEF\xBF\xBD\""}));
    seen.clear();
    EXPECT_TRUE(ParseArrayElements(" [ ] ", collect));
    EXPECT_TRUE(seen.empty());
    // A root that is not an array returns false without a call to the callback. Empty text does so
    // too, whereas Parse throws on it.
    for (const char* other : {"{\"a\":[1]}", "null", "1", ""}) EXPECT_FALSE(ParseArrayElements(other, collect)) << other;
    EXPECT_TRUE(seen.empty());
    // A fault after some elements still fails the read; nesting counts from the array.
    for (const char* bad : {"[1, 2, x]", "[1] 2", "[1,", "[1,]"}) {
        EXPECT_THROW(ParseArrayElements(bad, collect), JsonSerializationError) << bad;
    }
    // The outer array counts as a level, so the limit is the same as for Parse: MaxDepth brackets
    // pass and one more pair fails.
    std::string deep = std::string(MaxDepth, '[') + std::string(MaxDepth, ']');
    EXPECT_NO_THROW(ParseArrayElements(deep, collect));
    deep = "[" + deep + "]";
    EXPECT_THROW(ParseArrayElements(deep, collect), JsonSerializationError);
}

TEST(JsonTest, SyntaxErrorsSayLineAndColumn) {
    try {
        // The x stands after two spaces on the third line, so line and column both count from 1.
        Parse("[1,\n  2,\n  x]");
        // Without this the test would pass when Parse accepts the text.
        FAIL();
    } catch (const JsonSerializationError& e) {
        EXPECT_NE(std::string(e.what()).find("line 3, column 3"), std::string::npos) << e.what();
    }
}

TEST(JsonTest, InvalidUtf8ReadsAndWritesAsReplacementCharacters) {
    // C3 announces a second byte that never comes, so it is replaced on its own and the closing
    // quote after it survives.
    EXPECT_EQ(Parse("{\"a\xff\":\"b\xc3\"}").begin().value(), "b\xEF\xBF\xBD");
    EXPECT_THROW(Parse("{\"a\":\xff}"), JsonSerializationError) << "still malformed once mended";
    EXPECT_EQ(Dump(Json(std::string("a\xff"))), "\"a\xEF\xBF\xBD\"");
    EXPECT_EQ(Dump(Parse(R"({"a":[1,2]})"), Formatting::Indented), "{\n  \"a\": [\n    1,\n    2\n  ]\n}");
}

TEST(JsonDateTest, TextFormsOfDatesAndSpans) {
    const struct {
        DateTime value;
        const char* text;
    } dates[] = {
        {DateTime(2024, 3, 1, 9, 0, 0), "2024-03-01T09:00:00"},
        {DateTime(2024, 3, 1, 9, 0, 0, 500, DateTimeKind::Utc), "2024-03-01T09:00:00.5Z"},
        {DateTime(DateTime(2024, 3, 1).Ticks() + 1, DateTimeKind::Utc), "2024-03-01T00:00:00.0000001Z"},
        {DateTime::MinValue, "0001-01-01T00:00:00"},
    };
    // A tick is 100 nanoseconds, so one tick prints as .0000001, while 500 milliseconds print as
    // .5 without trailing zeros. Kind is compared separately because the suffix carries it: Z
    // reads back as Utc, and no suffix as the default kind.
    for (const auto& c : dates) {
        EXPECT_EQ(DateTimeToJsonText(c.value), c.text);
        const DateTime back = DateTimeFromJsonText(c.text);
        EXPECT_EQ(back, c.value) << c.text;
        EXPECT_EQ(back.Kind(), c.value.Kind()) << c.text;
    }
    // An offset form reads as the same instant in the device's local time.
    const DateTime local = DateTimeFromJsonText("2024-03-01T09:00:00+09:00");
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    // Checked by a round trip and not against a fixed text, because the local time depends on the
    // time zone of the machine running the test.
    EXPECT_EQ(DateTimeFromJsonText(DateTimeToJsonText(local)), local);
    EXPECT_THROW(DateTimeFromJsonText("2024-13-01T00:00:00"), FormatError);

    // 01:02:03 is 3723 seconds of 10,000,000 ticks each, hence 37230000000. A lone number means
    // days and two parts mean hours and minutes. The minus sign covers the whole span, so
    // -1.00:00:00.5 is a day and half a second below zero. The last row has no positive
    // counterpart in 64 bits, so a reader cannot build the positive value first and then negate
    // it.
    const struct {
        const char* text;
        int64_t ticks;
    } spans[] = {
        {"00:00:00", 0},
        {"01:02:03", 37230000000},
        {"-1.00:00:00.5", -(TimeSpan::TicksPerDay + 5000000)},
        {"2", 2 * TimeSpan::TicksPerDay},
        {"10:30", 10 * TimeSpan::TicksPerHour + 30 * TimeSpan::TicksPerMinute},
        {"10675199.02:48:05.4775807", INT64_MAX},
        {"-10675199.02:48:05.4775808", INT64_MIN},
    };
    for (const auto& c : spans) EXPECT_EQ(TimeSpanFromJsonText(c.text).Ticks(), c.ticks) << c.text;
    EXPECT_EQ(TimeSpanToJsonText(TimeSpan(37230000000)), "01:02:03");
    for (const TimeSpan extreme : {TimeSpan::MinValue, TimeSpan::MaxValue})
        EXPECT_EQ(TimeSpanFromJsonText(TimeSpanToJsonText(extreme)), extreme);
    // These two are one tick beyond either end of the range. The third, with 99999999 days, would
    // already overflow 64 bits while the days are turned into ticks.
    EXPECT_THROW(TimeSpanFromJsonText("10675199.02:48:05.4775808"), OverflowError);
    EXPECT_THROW(TimeSpanFromJsonText("-10675199.02:48:05.4775809"), OverflowError);
    EXPECT_THROW(TimeSpanFromJsonText("99999999.23:59:59"), OverflowError);
    // These break the form and not the range, hence the other error type: hours stop at 23 and
    // minutes at 59, and a fraction needs a seconds part before it.
    for (const char* bad : {"", "1:2:3:4", "24:00:00", "00:60:00", "x", "1.2.3", "00:00.5"}) {
        EXPECT_THROW(TimeSpanFromJsonText(bad), FormatError) << bad;
    }
}

}  // namespace
}  // namespace qel::platform::json
