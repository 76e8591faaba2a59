/*
 * Pins down the calendar, arithmetic, text and Unix-time behaviour of DateTime and TimeSpan. Both
 * are treated as counts of 100-nanosecond ticks: DateTime runs from 0 at 0001-01-01 to
 * DateTime::MaxTicks, TimeSpan over the whole int64_t range. Several tests walk a table of inputs
 * with literal expected results, the rest check single calls and the error type raised at each
 * limit. DateTime also carries a kind that equality ignores, so the kind is checked on its own
 * wherever it matters. The tests share no mutable state and can run in any order.
 */
#include "base/date_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/errors.h"

namespace qel {
namespace {

constexpr int64_t TicksPerDay = TimeSpan::TicksPerDay;

// One instant written in two ways: as calendar fields plus leftover ticks, and as a single tick
// count. The constructor stops at milliseconds, so extraTicks (0 to 9999) carries the part below
// one millisecond.
struct CalendarCase {
    int year, month, day, hour, minute, second, millisecond;
    int64_t extraTicks;
    int64_t ticks;
    DayOfWeek dayOfWeek;
    int dayOfYear;
};

// Checks both directions for each row: fields to ticks, then ticks back to fields. The rows sit
// where calendar arithmetic tends to slip: the first and last instant, the last day of a 366-day
// year, and day 60, which is March 1 in 1900 (31 + 28 + 1) but February 29 in 2000 (31 + 29).
TEST(DateTimeTest, ComponentsRoundTripThroughTicks) {
    const CalendarCase cases[] = {
        {1, 1, 1, 0, 0, 0, 0, 0, 0, DayOfWeek::Monday, 1},
        {1970, 1, 1, 0, 0, 0, 0, 0, DateTime::UnixEpochTicks, DayOfWeek::Thursday, 1},
        {1900, 3, 1, 0, 0, 0, 0, 0, 599317056000000000, DayOfWeek::Thursday, 60},  // 1900 has no Feb 29
        {2000, 2, 29, 0, 0, 0, 0, 0, 630873792000000000, DayOfWeek::Tuesday, 60},
        {1600, 12, 31, 0, 0, 0, 0, 0, 504910368000000000, DayOfWeek::Sunday, 366},
        {2024, 2, 29, 13, 45, 30, 250, 1234,
         638447616000000000 + 13 * TimeSpan::TicksPerHour + 45 * TimeSpan::TicksPerMinute +
             30 * TimeSpan::TicksPerSecond + 250 * TimeSpan::TicksPerMillisecond + 1234,
         DayOfWeek::Thursday, 60},
        {9999, 12, 31, 23, 59, 59, 999, 9999, DateTime::MaxTicks, DayOfWeek::Friday, 365},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        const DateTime built =
            DateTime(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond).AddTicks(c.extraTicks);
        EXPECT_EQ(built.Ticks(), c.ticks);
        // Built from the tick count alone, so an error in the field constructor cannot hide a
        // matching error in the getters. The Utc kind is there to prove further down that Date()
        // carries it over.
        const DateTime d(c.ticks, DateTimeKind::Utc);
        EXPECT_EQ(d.Year(), c.year);
        EXPECT_EQ(d.Month(), c.month);
        EXPECT_EQ(d.Day(), c.day);
        EXPECT_EQ(d.Hour(), c.hour);
        EXPECT_EQ(d.Minute(), c.minute);
        EXPECT_EQ(d.Second(), c.second);
        EXPECT_EQ(d.Millisecond(), c.millisecond);
        EXPECT_EQ(d.DayOfWeek(), c.dayOfWeek);
        EXPECT_EQ(d.DayOfYear(), c.dayOfYear);
        // The remainder by TicksPerDay is the time of day, so subtracting it leaves midnight. In
        // the last row the remainder is 863,999,999,999, one tick short of a full day.
        EXPECT_EQ(d.Date().Ticks(), c.ticks - c.ticks % TicksPerDay);
        EXPECT_EQ(d.Date().Kind(), DateTimeKind::Utc);
        EXPECT_EQ(d.TimeOfDay().Ticks(), c.ticks % TicksPerDay);
    }
}

TEST(DateTimeTest, EveryDayOfFourHundredYearsRoundTrips) {
    // A whole Gregorian cycle covers every leap-year rule once.
    DateTime d(2000, 1, 1);
    // 146097 is 400 * 365 + 97, the 97 leap days being 100 - 4 + 1. ASSERT_EQ ends the test at the
    // first bad day instead of printing a failure for each later one.
    for (int i = 0; i < 146097; ++i, d = d.AddTicks(TicksPerDay))
        ASSERT_EQ(DateTime(d.Year(), d.Month(), d.Day()), d) << i;
    // Landing exactly on the same date 400 years later shows that the cycle length itself is
    // right, which the per-day check cannot tell.
    EXPECT_EQ(d, DateTime(2400, 1, 1));
}

// Out-of-range fields must raise an error and not roll over into the next unit. EXPECT_THROW looks
// at the exception type alone and also accepts types derived from it.
TEST(DateTimeTest, DatesAndTimesThatDoNotExistAreRejected) {
    EXPECT_THROW(DateTime(2023, 2, 29), ArgumentOutOfRangeError);
    // 1900 is divisible by 100 but not by 400, so it has no leap day although it is divisible by
    // 4.
    EXPECT_THROW(DateTime(1900, 2, 29), ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime(2024, 4, 31), ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime(2024, 13, 1), ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime(2024, 1, 0), ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime(0, 1, 1), ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime(10000, 1, 1), ArgumentOutOfRangeError);
    // Hour 24 is not accepted as another spelling of the next midnight, and second 60 is not
    // accepted as a leap second.
    EXPECT_THROW(DateTime(2024, 1, 1, 24, 0, 0), ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime(2024, 1, 1, 0, 60, 0), ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime(2024, 1, 1, 0, 0, 60), ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime(2024, 1, 1, 0, 0, 0, 1000), ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime(2024, 1, 1, 0, 0, 0, -1), ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime(static_cast<int64_t>(-1)), ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), ArgumentOutOfRangeError);
    // Tick 0 is valid, so the error can come from the kind alone.
    EXPECT_THROW(DateTime(0, static_cast<DateTimeKind>(3)), ArgumentError);
    EXPECT_THROW(DateTime::DaysInMonth(2024, 0), ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime::IsLeapYear(10000), ArgumentOutOfRangeError);
    // The text is part of the contract too, and EXPECT_THROW cannot see it, hence the explicit
    // catch. FAIL() covers the case where nothing is thrown.
    try {
        DateTime(static_cast<int64_t>(-1));
        FAIL();
    } catch (const ArgumentOutOfRangeError& e) {
        EXPECT_STREQ(e.what(),
                     "Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks. (Parameter 'ticks')");
    }
}

// The years cover each branch of the leap rule: 2024 is divisible by 4, 2023 is not, 2100 and 1900
// are centuries without a leap day, and 2000 is a century divisible by 400.
TEST(DateTimeTest, CalendarQueries) {
    EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2100, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DateTime::DaysInMonth(2024, 12), 31);
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
}

// Results outside 0 to MaxTicks must raise ArgumentOutOfRangeError, whichever operator or method
// produced them. The same one-tick step is tried through AddTicks, the operators and the named
// methods, so that they stay in agreement.
TEST(DateTimeTest, ArithmeticThatLeavesTheRangeThrows) {
    const TimeSpan tick(1);
    EXPECT_THROW(DateTime::MaxValue.AddTicks(1), ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime::MaxValue + tick, ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime::MaxValue.Add(tick), ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime::MinValue - tick, ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime::MinValue.Subtract(tick), ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime::MinValue.AddTicks(-1), ArgumentOutOfRangeError);
    // The extreme spans must be caught without overflowing the tick arithmetic.
    EXPECT_THROW(DateTime::MaxValue + TimeSpan::MaxValue, ArgumentOutOfRangeError);
    // Subtracting this span cannot be done by negating it first: -INT64_MIN does not fit in
    // int64_t.
    EXPECT_THROW(DateTime::MaxValue - TimeSpan::MinValue, ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime::MinValue + TimeSpan::MinValue, ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime::MinValue.AddTicks(INT64_MIN), ArgumentOutOfRangeError);
    // The true sum is about 1.2e19, beyond the int64_t limit of about 9.2e18, so the range has to
    // be checked before adding.
    EXPECT_THROW(DateTime::MaxValue.AddTicks(INT64_MAX), ArgumentOutOfRangeError);
    // Converting a double this large to int64_t is undefined in C++, so the size must be checked
    // while the value is still a double. The same holds for infinity.
    EXPECT_THROW(DateTime::MinValue.AddDays(1e300), ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime::MinValue.AddMilliseconds(std::numeric_limits<double>::infinity()), ArgumentOutOfRangeError);
    // MaxValue is the last tick of its millisecond, so even the smallest whole-millisecond step
    // leaves the range.
    EXPECT_THROW(DateTime::MaxValue.AddMilliseconds(1), ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime::MaxValue.AddMonths(1), ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime::MinValue.AddMonths(-1), ArgumentOutOfRangeError);
    // 120001 months are 10000 years and one month, more than the calendar holds from any starting
    // point.
    EXPECT_THROW(DateTime::MinValue.AddMonths(120001), ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime::MaxValue.AddYears(1), ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime::MinValue.AddYears(10001), ArgumentOutOfRangeError);

    // The limits themselves are reachable: MaxTicks is an inclusive bound, and the distance
    // between the two ends fits a TimeSpan with either sign.
    EXPECT_EQ((DateTime::MaxValue - TimeSpan(DateTime::MaxTicks)), DateTime::MinValue);
    EXPECT_EQ(DateTime::MinValue.AddTicks(DateTime::MaxTicks), DateTime::MaxValue);
    EXPECT_EQ((DateTime::MaxValue - DateTime::MinValue).Ticks(), DateTime::MaxTicks);
    EXPECT_EQ((DateTime::MinValue - DateTime::MaxValue).Ticks(), -DateTime::MaxTicks);
}

// The DateTime Add methods that take a double round to whole milliseconds, halves away from zero:
// 0.5 ms becomes 1 ms, which is 10,000 ticks, while 0.4999 ms becomes nothing. TimeSpan's From
// functions keep the finer part instead, as FromDoubleTruncatesToTicks shows.
TEST(DateTimeTest, FractionalAddsRoundToWholeMilliseconds) {
    const DateTime start(2024, 1, 1);
    const struct {
        double milliseconds;
        int64_t ticks;
    } cases[] = {
        {0.5, 10'000}, {0.4999, 0}, {-0.5, -10'000}, {-0.4999, 0}, {1.5, 20'000}, {0.00001, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ((start.AddMilliseconds(c.milliseconds) - start).Ticks(), c.ticks) << c.milliseconds;
    // 1.0004 s is 1000.4 ms, which rounds to 1000 ms.
    EXPECT_EQ((start.AddSeconds(1.0004) - start).Ticks(), 1000 * TimeSpan::TicksPerMillisecond);
    EXPECT_EQ((start.AddDays(1.5) - start).Ticks(), TicksPerDay * 3 / 2);
    EXPECT_EQ((start.AddHours(-2) - start).Ticks(), -2 * TimeSpan::TicksPerHour);
    EXPECT_EQ((start.AddMinutes(90) - start).Ticks(), 90 * TimeSpan::TicksPerMinute);
    // NaN counts as adding nothing here, whereas TimeSpan::FromMilliseconds raises ArgumentError
    // for it.
    EXPECT_EQ(start.AddDays(std::nan("")), start);
}

// The day is cut down to the length of the target month, so January 31 plus one month is February
// 29 in 2024 and February 28 in 2023. Other rows cross a year boundary in each direction. The last
// one spans 9998 * 12 + 11 = 119987 months, from the first month of the calendar to its last.
TEST(DateTimeTest, AddMonthsClampsTheDayAndKeepsTimeAndKind) {
    const struct {
        DateTime from;
        int months;
        DateTime expected;
    } cases[] = {
        {DateTime(2024, 1, 31), 1, DateTime(2024, 2, 29)},  {DateTime(2023, 1, 31), 1, DateTime(2023, 2, 28)},
        {DateTime(2024, 3, 31), -1, DateTime(2024, 2, 29)}, {DateTime(2024, 1, 15), -13, DateTime(2022, 12, 15)},
        {DateTime(2024, 12, 15), 1, DateTime(2025, 1, 15)}, {DateTime(2024, 1, 15), -12, DateTime(2023, 1, 15)},
        {DateTime(1, 1, 1), 119987, DateTime(9999, 12, 1)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.from.AddMonths(c.months), c.expected) << c.from.ToIsoString();

    const DateTime leap(2024, 2, 29, 10, 20, 30, DateTimeKind::Utc);
    const DateTime nextYear = leap.AddYears(1);
    // The expected value is built without a kind. Equality compares the instant alone, so the kind
    // needs its own check on the next line.
    EXPECT_EQ(nextYear, DateTime(2025, 2, 28, 10, 20, 30));
    EXPECT_EQ(nextYear.Kind(), DateTimeKind::Utc);
    // Four years later is a leap year again, so the 29th survives. Clamping depends on the target
    // month, not on the starting day being a leap day.
    EXPECT_EQ(leap.AddYears(4), DateTime(2028, 2, 29, 10, 20, 30));
    EXPECT_EQ(leap.AddMonths(1).Kind(), DateTimeKind::Utc);
}

TEST(DateTimeTest, ComparisonsIgnoreTheKind) {
    const DateTime utc(2024, 5, 1, DateTimeKind::Utc);
    // SpecifyKind changes the label and leaves the ticks alone: no time zone shift takes place,
    // which is why the two values still compare equal.
    const DateTime local = DateTime::SpecifyKind(utc, DateTimeKind::Local);
    EXPECT_EQ(utc, local);
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_LT(utc, utc.AddTicks(1));
    EXPECT_GT(DateTime::MaxValue, local);
    EXPECT_EQ(local.AddDays(1).Kind(), DateTimeKind::Local);
}

// Converts between ticks and milliseconds since 1970. One millisecond is 10,000 ticks, and plain
// integer division would turn -1 tick into 0, so the conversion has to round down for instants
// before the epoch.
TEST(DateTimeTest, UnixMilliseconds) {
    EXPECT_EQ(DateTime::FromUnixMilliseconds(0), DateTime::UnixEpoch);
    EXPECT_EQ(DateTime::FromUnixMilliseconds(0).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::FromUnixMilliseconds(1'700'000'000'123).ToIsoString(), "2023-11-14T22:13:20.1230000Z");
    // The accepted range ends at the first and the last whole millisecond of the calendar. The two
    // throwing calls below lie one millisecond past each end.
    EXPECT_EQ(DateTime::FromUnixMilliseconds(-62135596800000), DateTime::MinValue);
    EXPECT_EQ(DateTime::FromUnixMilliseconds(253402300799999).ToUnixMilliseconds(), 253402300799999);
    EXPECT_THROW(DateTime::FromUnixMilliseconds(-62135596800001), ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime::FromUnixMilliseconds(253402300800000), ArgumentOutOfRangeError);
    // Sub-millisecond ticks round down, also before the epoch.
    EXPECT_EQ(DateTime::UnixEpoch.AddTicks(-1).ToUnixMilliseconds(), -1);
    EXPECT_EQ(DateTime::UnixEpoch.AddTicks(9999).ToUnixMilliseconds(), 0);
}

// The fraction is written with seven digits, one per tick position, and the year is padded to
// four. Utc values get a Z; Local ones get no suffix, because the text would otherwise need an
// offset that the value does not hold.
TEST(DateTimeTest, IsoTextMarksUtcOnly) {
    const DateTime d = DateTime(2026, 12, 26, 9, 12, 46).AddTicks(1234567);
    EXPECT_EQ(DateTime::SpecifyKind(d, DateTimeKind::Utc).ToIsoString(), "2026-12-26T09:12:46.1234567Z");
    EXPECT_EQ(d.ToIsoString(), "2026-12-26T09:12:46.1234567");
    EXPECT_EQ(DateTime::SpecifyKind(d, DateTimeKind::Local).ToIsoString(), "2026-12-26T09:12:46.1234567");
    // Passing an offset appends it and leaves the clock time as it is: 09:12:46 stays 09:12:46.
    EXPECT_EQ(d.ToIsoString(TimeSpan::FromHours(9)), "2026-12-26T09:12:46.1234567+09:00");
    EXPECT_EQ(d.ToIsoString(TimeSpan::FromMinutes(-330)), "2026-12-26T09:12:46.1234567-05:30");
    EXPECT_EQ(DateTime::MinValue.ToIsoString(), "0001-01-01T00:00:00.0000000");
    EXPECT_EQ(DateTime::MaxValue.ToIsoString(), "9999-12-31T23:59:59.9999999");
    // The suffix has room for hours and minutes, so an offset with a part of a minute is refused,
    // as is one of 15 hours.
    EXPECT_THROW(d.ToIsoString(TimeSpan::FromSeconds(30)), ArgumentOutOfRangeError);
    EXPECT_THROW(d.ToIsoString(TimeSpan::FromHours(15)), ArgumentOutOfRangeError);
}

// The parser keeps the clock time as written and hands the offset back separately. Text with
// +09:00 therefore has the same ticks as plain midnight, kind Local and an offset of 540 minutes.
// The sign covers the minutes too: -05:30 is -330. A short fraction counts as decimal places, so
// .5 is 500 ms.
TEST(DateTimeTest, IsoTextParses) {
    const struct {
        const char* text;
        int64_t ticks;
        DateTimeKind kind;
        int64_t offsetMinutes;
    } cases[] = {
        {"2026-12-26T09:12:46.1234567Z", DateTime(2026, 12, 26, 9, 12, 46).Ticks() + 1234567, DateTimeKind::Utc, 0},
        {"2026-12-26T09:12:46", DateTime(2026, 12, 26, 9, 12, 46).Ticks(), DateTimeKind::Unspecified, 0},
        {"2026-12-26T09:12:46.5", DateTime(2026, 12, 26, 9, 12, 46, 500).Ticks(), DateTimeKind::Unspecified, 0},
        {"2024-02-29T00:00:00.0000000+09:00", DateTime(2024, 2, 29).Ticks(), DateTimeKind::Local, 540},
        {"2024-02-29T00:00:00-05:30", DateTime(2024, 2, 29).Ticks(), DateTimeKind::Local, -330},
        {"9999-12-31T23:59:59.9999999", DateTime::MaxTicks, DateTimeKind::Unspecified, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts at a nonzero value so that the rows expecting zero prove the parser writes the
        // offset even when the text has none.
        TimeSpan offset(1);
        const DateTime d = DateTime::ParseIsoString(c.text, &offset);
        EXPECT_EQ(d.Ticks(), c.ticks);
        EXPECT_EQ(d.Kind(), c.kind);
        EXPECT_EQ(offset, TimeSpan::FromMinutes(static_cast<double>(c.offsetMinutes)));
    }
    // Seven ticks print as .0000007, so this round trip fails if leading zeros of the fraction get
    // lost.
    const DateTime utc = DateTime::SpecifyKind(DateTime(2001, 2, 3, 4, 5, 6).AddTicks(7), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::ParseIsoString(utc.ToIsoString()).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::ParseIsoString(utc.ToIsoString()).Ticks(), utc.Ticks());
}

// The form is strict: fixed digit counts, an upper-case T and Z, one to seven fraction digits and
// nothing after the end. Dates that do not exist are reported as FormatError here, not as the
// ArgumentOutOfRangeError of the constructor. The last row puts a sign where a digit belongs,
// which a lenient number parser would take.
TEST(DateTimeTest, MalformedIsoTextIsAFormatError) {
    const char* cases[] = {
        "",
        "2024-02-30T00:00:00",
        "2023-02-29T00:00:00",
        "0000-01-01T00:00:00",
        "2024-02-29 00:00:00",
        "2024-02-29T24:00:00",
        "2024-02-29T00:60:00",
        "2024-2-29T00:00:00",
        "2024-02-29T00:00:00.",
        "2024-02-29T00:00:00.12345678",
        "2024-02-29T00:00:00Z ",
        "2024-02-29T00:00:00z",
        "2024-02-29T00:00:00+15:00",
        "2024-02-29T00:00:00+09:60",
        "2024-02-29T00:00:00+0900",
        "+024-02-29T00:00:00",
    };
    for (const char* text : cases) {
        // Both entry points get the same text, so they cannot drift apart in what they accept.
        EXPECT_FALSE(DateTime::TryParseIsoString(text)) << text;
        EXPECT_THROW(DateTime::ParseIsoString(text), FormatError) << text;
    }
}

// Days and the fraction appear when they are not zero, and the fraction then has all seven digits.
// 25.5 hours is 1 day and 1:30, hence 1.01:30:00. The magnitude of MinValue is 2^63, which has no
// positive int64_t, so its digits cannot come from negating the tick count.
TEST(TimeSpanTest, DefaultText) {
    const struct {
        TimeSpan span;
        const char* text;
    } cases[] = {
        {TimeSpan::Zero, "00:00:00"},
        {TimeSpan(1), "00:00:00.0000001"},
        {TimeSpan(-1), "-00:00:00.0000001"},
        {TimeSpan::FromHours(25.5), "1.01:30:00"},
        {TimeSpan::FromDays(-1), "-1.00:00:00"},
        {TimeSpan(TicksPerDay + 2 * TimeSpan::TicksPerHour + 3 * TimeSpan::TicksPerMinute +
                  4 * TimeSpan::TicksPerSecond + 5'000'000),
         "1.02:03:04.5000000"},
        {TimeSpan::FromMilliseconds(-1234), "-00:00:01.2340000"},
        {TimeSpan::MaxValue, "10675199.02:48:05.4775807"},
        {TimeSpan::MinValue, "-10675199.02:48:05.4775808"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.span.ToString(), c.text);
}

TEST(TimeSpanTest, FromDoubleTruncatesToTicks) {
    EXPECT_EQ(TimeSpan::FromMilliseconds(1.5).Ticks(), 15'000);  // no rounding to whole milliseconds
    // 0.00000019 s is 1.9 ticks, cut to 1. The negative twin gives -1, so the cut goes toward zero
    // and not downward.
    EXPECT_EQ(TimeSpan::FromSeconds(0.00000019).Ticks(), 1);
    EXPECT_EQ(TimeSpan::FromSeconds(-0.00000019).Ticks(), -1);
    EXPECT_EQ(TimeSpan::FromDays(1.5).Ticks(), TicksPerDay * 3 / 2);
    EXPECT_EQ(TimeSpan::FromMinutes(-90).Ticks(), -90 * TimeSpan::TicksPerMinute);
    // The greatest span's total reads back as 2^63 ticks, which must land on MaxValue, not overflow.
    EXPECT_EQ(TimeSpan::FromDays(TimeSpan::MaxValue.TotalDays()), TimeSpan::MaxValue);
    EXPECT_EQ(TimeSpan::FromSeconds(TimeSpan::MinValue.TotalSeconds()), TimeSpan::MinValue);
    EXPECT_THROW(TimeSpan::FromDays(1e300), OverflowError);
    // Infinity is a size problem and raises OverflowError. NaN has no size to compare, so it is
    // reported as a bad argument.
    EXPECT_THROW(TimeSpan::FromHours(-std::numeric_limits<double>::infinity()), OverflowError);
    EXPECT_THROW(TimeSpan::FromMilliseconds(std::nan("")), ArgumentError);
}

// The components of a negative span each carry the minus sign, as truncating division gives them,
// so they add up to the span again. The totals express the whole span in one unit, fraction
// included: 36 hours are 1.5 days.
TEST(TimeSpanTest, ComponentsAndTotals) {
    const TimeSpan span = -TimeSpan(TicksPerDay + 2 * TimeSpan::TicksPerHour + 3 * TimeSpan::TicksPerMinute +
                                    4 * TimeSpan::TicksPerSecond + 5 * TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(span.Days(), -1);
    EXPECT_EQ(span.Hours(), -2);
    EXPECT_EQ(span.Minutes(), -3);
    EXPECT_EQ(span.Seconds(), -4);
    EXPECT_EQ(span.Milliseconds(), -5);
    EXPECT_EQ(TimeSpan::FromHours(36).TotalDays(), 1.5);
    EXPECT_EQ(TimeSpan::FromMinutes(90).TotalHours(), 1.5);
    EXPECT_EQ(TimeSpan::FromSeconds(90).TotalMinutes(), 1.5);
    EXPECT_EQ(TimeSpan(15'000).TotalMilliseconds(), 1.5);
    EXPECT_EQ(TimeSpan(15'000'000).TotalSeconds(), 1.5);
    // The exact total is 922337203685477.5807 ms. The result at either end is held to whole
    // milliseconds, and EXPECT_EQ compares the doubles exactly.
    EXPECT_EQ(TimeSpan::MaxValue.TotalMilliseconds(), 922337203685477.0);
    EXPECT_EQ(TimeSpan::MinValue.TotalMilliseconds(), -922337203685477.0);
}

TEST(TimeSpanTest, ArithmeticOverflowThrows) {
    const TimeSpan tick(1);
    EXPECT_THROW(TimeSpan::MaxValue + tick, OverflowError);
    EXPECT_THROW(TimeSpan::MinValue - tick, OverflowError);
    EXPECT_THROW(TimeSpan::MaxValue - TimeSpan::MinValue, OverflowError);
    // int64_t has one more negative value than positive ones, so MinValue has neither a negation
    // nor a Duration().
    EXPECT_THROW(-TimeSpan::MinValue, OverflowError);
    EXPECT_THROW(TimeSpan::MinValue.Duration(), OverflowError);
    TimeSpan sum = TimeSpan::MaxValue;
    // A failing += must leave its left side as it was, which the next line confirms.
    EXPECT_THROW(sum += tick, OverflowError);
    EXPECT_EQ(sum, TimeSpan::MaxValue);

    // Operands of opposite sign cannot overflow: (2^63 - 1) - 2^63 is -1.
    EXPECT_EQ(TimeSpan::MaxValue + TimeSpan::MinValue, TimeSpan(-1));
    EXPECT_EQ(-TimeSpan::MaxValue, TimeSpan(INT64_MIN + 1));
    EXPECT_EQ(TimeSpan(-5).Duration(), TimeSpan(5));
    EXPECT_LT(TimeSpan::MinValue, TimeSpan::Zero);
}

}  // namespace
}  // namespace qel
