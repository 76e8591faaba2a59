#include "platform/json/json.h"

#include <gtest/gtest.h>

#include <string>

#include "base/errors.h"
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
    std::string deep(MaxDepth, '[');
    deep += std::string(MaxDepth, ']');
    EXPECT_NO_THROW(Parse(deep));
    std::string tooDeep(MaxDepth + 1, '[');
    tooDeep += std::string(MaxDepth + 1, ']');
    EXPECT_THROW(Parse(tooDeep), JsonSerializationError);
    // A hostile depth fails fast instead of exhausting the stack.
    EXPECT_THROW(Parse(std::string(1'000'000, '[')), JsonSerializationError);
}

TEST(JsonTest, InvalidUtf8ReadsAndWritesAsReplacementCharacters) {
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
    for (const auto& c : dates) {
        EXPECT_EQ(DateTimeToJsonText(c.value), c.text);
        const DateTime back = DateTimeFromJsonText(c.text);
        EXPECT_EQ(back, c.value) << c.text;
        EXPECT_EQ(back.Kind(), c.value.Kind()) << c.text;
    }
    // An offset form reads as the same instant in the device's local time.
    const DateTime local = DateTimeFromJsonText("2024-03-01T09:00:00+09:00");
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTimeFromJsonText(DateTimeToJsonText(local)), local);
    EXPECT_THROW(DateTimeFromJsonText("2024-13-01T00:00:00"), FormatError);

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
    EXPECT_THROW(TimeSpanFromJsonText("10675199.02:48:05.4775808"), OverflowError);
    EXPECT_THROW(TimeSpanFromJsonText("-10675199.02:48:05.4775809"), OverflowError);
    EXPECT_THROW(TimeSpanFromJsonText("99999999.23:59:59"), OverflowError);
    for (const char* bad : {"", "1:2:3:4", "24:00:00", "00:60:00", "x", "1.2.3", "00:00.5"}) {
        EXPECT_THROW(TimeSpanFromJsonText(bad), FormatError) << bad;
    }
}

}  // namespace
}  // namespace qel::platform::json
