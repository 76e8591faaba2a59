/*
 * Does date and duration arithmetic on 64-bit tick counts and converts the results to and from
 * text and Unix milliseconds. Calendar input is validated, turned into a day number through the
 * year formula and month tables, then scaled to ticks; GetDate runs the same path backwards and
 * serves the year, month and day getters, the month and year adds and the ISO writer. Date
 * arithmetic tests its bounds before it computes and then builds the result through the Unchecked
 * constructor, so the rule that a date's ticks stay within 0 … MaxTicks rests on those tests.
 * Operations return new values and share nothing but constant tables.
 */
#include "base/date_time.h"

#include <cmath>

#include "base/errors.h"

namespace qel {

namespace {

// The first whole millisecond past the supported range, 315537897600000, used by RoundedMillis as
// an exclusive bound in both directions.
constexpr int64_t MaxMillis = DateTime::MaxTicks / TimeSpan::TicksPerMillisecond + 1;  // days to year 10000
// Cycle lengths counted from year 1, so the leap year comes last in each 4-year block: 4 × 365 + 1
// = 1461, 25 such blocks less one day = 36524, and 4 × 36524 + 1 = 146097. GetDate relies on the
// extra day being at the end of its cycle.
constexpr int DaysPer400Years = 146097;
constexpr int DaysPer100Years = 36524;
constexpr int DaysPer4Years = 1461;
// Entry m - 1 holds the days before month m, and entry m - entry m - 1 is that month's length. The
// thirteenth entry gives December a length and also ends the month search in GetDate.
constexpr int DaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int DaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

constexpr const char* DateArithmetic = "The added or subtracted value results in an un-representable DateTime.";
constexpr const char* TimeSpanTooLong = "TimeSpan overflowed because the duration is too long.";

// The runtime appends the parameter to the message of a range error.
[[noreturn]] void ThrowOutOfRange(const std::string& param, const std::string& message) {
    throw ArgumentOutOfRangeError(param, message + " (Parameter '" + param + "')");
}

// Century years count only when divisible by 400: 1900 is not a leap year, 2000 is. The range of
// the year is left to the callers.
bool LeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Days from 0001-01-01 to January 1 of the given year, adding one leap day for each leap year
// already completed. For 1970: 1969 × 365 + 492 - 19 + 4 = 719162, which times TicksPerDay is
// UnixEpochTicks.
int64_t DaysToYear(int year) {
    const int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400;
}

// The month is tested before the tables are indexed, since a month of 0 or 13 would read outside
// them. February 2023 has 59 - 31 = 28 days, so day 29 is refused.
bool ValidDate(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    const int* table = LeapYear(year) ? DaysToMonth366 : DaysToMonth365;
    return day <= table[month] - table[month - 1];
}

// Expects a date that ValidDate would accept and does no checking itself. The day is one-based,
// hence the - 1: 0001-01-01 gives 0 ticks.
int64_t DateToTicks(int year, int month, int day) {
    const int* table = LeapYear(year) ? DaysToMonth366 : DaysToMonth365;
    return (DaysToYear(year) + table[month - 1] + day - 1) * TimeSpan::TicksPerDay;
}

// Second 60 and hour 24 are refused, so neither a leap second nor "24:00:00" can be expressed.
bool ValidTime(int hour, int minute, int second) {
    return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

// The 64-bit unit constants widen each product, so int inputs don't overflow. For a valid time the
// sum stays below one day, which is why adding it to a date can't spill into the next day.
int64_t TimeToTicks(int hour, int minute, int second) {
    return hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond;
}

// The throwing route for constructors; the parser calls ValidDate and DateToTicks separately
// because it reports bad input without an exception.
int64_t CheckedDateToTicks(int year, int month, int day) {
    if (!ValidDate(year, month, day))
        throw ArgumentOutOfRangeError({}, "Year, Month, and Day parameters describe an un-representable DateTime.");
    return DateToTicks(year, month, day);
}

int64_t CheckedTimeToTicks(int hour, int minute, int second) {
    if (!ValidTime(hour, minute, second))
        throw ArgumentOutOfRangeError({}, "Hour, Minute, and Second parameters describe an un-representable DateTime.");
    return TimeToTicks(hour, minute, second);
}

// The unsigned comparison needs only an upper bound, which holds as long as Local stays the
// highest value of the enum.
DateTimeKind CheckedKind(DateTimeKind kind) {
    if (static_cast<unsigned>(kind) > static_cast<unsigned>(DateTimeKind::Local))
        throw ArgumentError("Invalid DateTimeKind value. (Parameter 'kind')", "kind");
    return kind;
}

// Truncates towards zero, so 1.9 ticks becomes 1 and -1.9 becomes -1. The range must be tested
// before the cast, because converting a double that doesn't fit int64_t is undefined.
TimeSpan IntervalFromDoubleTicks(double ticks) {
    // 2^63 is the double nearest INT64_MAX; converting it would be undefined, the runtime maps it to MaxValue.
    constexpr double Limit = 9223372036854775808.0;
    // Written as a negated comparison so that infinity and NaN also land in this branch instead of
    // reaching the cast.
    if (!(ticks < Limit)) {
        if (ticks == Limit) return TimeSpan::MaxValue;
        throw OverflowError(TimeSpanTooLong);
    }
    // The lower bound is inclusive: -2^63 is exactly representable and gives MinValue.
    if (!(ticks >= -Limit)) throw OverflowError(TimeSpanTooLong);
    return TimeSpan(static_cast<int64_t>(ticks));
}

TimeSpan Interval(double value, int64_t ticksPerUnit) {
    // Without this test NaN would still be refused further on, but as an OverflowError instead of
    // an ArgumentError.
    if (std::isnan(value)) throw ArgumentError("TimeSpan does not accept floating point Not-a-Number values.");
    return IntervalFromDoubleTicks(value * static_cast<double>(ticksPerUnit));
}

// The width is a minimum: 5 at width 2 gives "05", while a longer number is written in full.
void AppendDigits(std::string& out, uint64_t value, int width) {
    // Twenty characters hold the longest uint64_t value.
    char buffer[20];
    int n = 0;
    // Digits come out lowest first and are appended in reverse. The loop runs at least once so
    // that zero still yields a digit.
    do {
        buffer[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = n; i < width; ++i) out += '0';
    while (n > 0) out += buffer[--n];
}

// Reads exactly `count` ASCII digits at pos.
bool ReadDigits(std::string_view text, size_t& pos, size_t count, int& value) {
    // The subtraction is unsigned and relies on pos never passing the end of the text; both
    // readers advance it only over characters they have checked.
    if (text.size() - pos < count) return false;
    value = 0;
    for (size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    // The position moves only on success, but value may already hold a partial number after a
    // failure, so callers must not use it then.
    pos += count;
    return true;
}

bool ReadChar(std::string_view text, size_t& pos, char expected) {
    if (pos >= text.size() || text[pos] != expected) return false;
    ++pos;
    return true;
}

}  // namespace

// --- TimeSpan ---

TimeSpan TimeSpan::FromMilliseconds(double value) {
    return Interval(value, TicksPerMillisecond);
}
TimeSpan TimeSpan::FromSeconds(double value) {
    return Interval(value, TicksPerSecond);
}
TimeSpan TimeSpan::FromMinutes(double value) {
    return Interval(value, TicksPerMinute);
}
TimeSpan TimeSpan::FromHours(double value) {
    return Interval(value, TicksPerHour);
}
TimeSpan TimeSpan::FromDays(double value) {
    return Interval(value, TicksPerDay);
}

// The runtime multiplies by the reciprocal; dividing could differ in the last bit.
double TimeSpan::TotalDays() const {
    return static_cast<double>(_ticks) * (1.0 / TicksPerDay);
}
double TimeSpan::TotalHours() const {
    return static_cast<double>(_ticks) * (1.0 / TicksPerHour);
}
double TimeSpan::TotalMinutes() const {
    return static_cast<double>(_ticks) * (1.0 / TicksPerMinute);
}
double TimeSpan::TotalSeconds() const {
    return static_cast<double>(_ticks) * (1.0 / TicksPerSecond);
}

// The limits are cut to whole milliseconds, so TimeSpan::MaxValue reports 922337203685477 without
// the .58 that plain scaling would leave.
double TimeSpan::TotalMilliseconds() const {
    constexpr double Max = static_cast<double>(INT64_MAX / TicksPerMillisecond);
    constexpr double Min = static_cast<double>(INT64_MIN / TicksPerMillisecond);
    const double value = static_cast<double>(_ticks) * (1.0 / TicksPerMillisecond);
    if (value > Max) return Max;
    if (value < Min) return Min;
    return value;
}

TimeSpan TimeSpan::Add(TimeSpan other) const {
    int64_t result;
    // The builtin detects overflow without performing a signed addition that would be undefined.
    if (__builtin_add_overflow(_ticks, other._ticks, &result)) throw OverflowError(TimeSpanTooLong);
    return TimeSpan(result);
}

TimeSpan TimeSpan::Subtract(TimeSpan other) const {
    int64_t result;
    if (__builtin_sub_overflow(_ticks, other._ticks, &result)) throw OverflowError(TimeSpanTooLong);
    return TimeSpan(result);
}

TimeSpan TimeSpan::Negate() const {
    // INT64_MIN has no positive counterpart in 64 bits, so negating it must be refused before it
    // happens.
    if (_ticks == INT64_MIN) throw OverflowError("Negating the minimum value of a twos complement number is invalid.");
    return TimeSpan(-_ticks);
}

TimeSpan TimeSpan::Duration() const {
    if (_ticks == INT64_MIN)
        throw OverflowError(
            "The duration cannot be returned for TimeSpan.MinValue because the absolute value of TimeSpan.MinValue "
            "exceeds the value of TimeSpan.MaxValue.");
    return TimeSpan(_ticks < 0 ? -_ticks : _ticks);
}

// The sign is written once and both parts are made non-negative: -36 hours splits into -1 day and
// -12 hours and prints "-1.12:00:00".
std::string TimeSpan::ToString() const {
    // Both parts fit after negation even for MinValue: the quotient and remainder are each smaller.
    int64_t days = _ticks / TicksPerDay;
    int64_t time = _ticks % TicksPerDay;
    std::string out;
    if (_ticks < 0) {
        out += '-';
        days = -days;
        time = -time;
    }
    if (days != 0) {
        AppendDigits(out, static_cast<uint64_t>(days), 1);
        out += '.';
    }
    AppendDigits(out, static_cast<uint64_t>(time / TicksPerHour), 2);
    out += ':';
    AppendDigits(out, static_cast<uint64_t>(time / TicksPerMinute % 60), 2);
    out += ':';
    AppendDigits(out, static_cast<uint64_t>(time / TicksPerSecond % 60), 2);
    // The remainder is in ticks of 100 ns, so it needs seven digits with leading zeros: 5000 ticks
    // print as ".0005000".
    if (const int64_t fraction = time % TicksPerSecond; fraction != 0) {
        out += '.';
        AppendDigits(out, static_cast<uint64_t>(fraction), 7);
    }
    return out;
}

// --- DateTime ---

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : _ticks(ticks), _kind(kind) {
    // Throwing here abandons the object, so the unchecked values stored by the initialiser list
    // never become visible.
    if (ticks < 0 || ticks > MaxTicks)
        ThrowOutOfRange("ticks", "Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
    CheckedKind(kind);
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : _ticks(CheckedDateToTicks(year, month, day)), _kind(CheckedKind(kind)) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : _ticks(CheckedDateToTicks(year, month, day) + CheckedTimeToTicks(hour, minute, second)),
      _kind(CheckedKind(kind)) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind) {
    // Checked ahead of the date, so a call with both a bad millisecond and a bad date reports the
    // millisecond.
    if (millisecond < 0 || millisecond >= 1000)
        ThrowOutOfRange("millisecond", "Valid values are between 0 and 999, inclusive.");
    _ticks = CheckedDateToTicks(year, month, day) + CheckedTimeToTicks(hour, minute, second) +
             millisecond * TimeSpan::TicksPerMillisecond;
    _kind = CheckedKind(kind);
}

// Relabels the value without shifting its ticks; no time-zone conversion takes place.
DateTime DateTime::SpecifyKind(DateTime value, DateTimeKind kind) {
    return DateTime(Unchecked{}, value._ticks, CheckedKind(kind));
}

int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) ThrowOutOfRange("month", "Month must be between one and twelve.");
    if (year < 1 || year > 9999) ThrowOutOfRange("year", "Year must be between 1 and 9999.");
    const int* table = LeapYear(year) ? DaysToMonth366 : DaysToMonth365;
    return table[month] - table[month - 1];
}

bool DateTime::IsLeapYear(int year) {
    if (year < 1 || year > 9999) ThrowOutOfRange("year", "Year must be between 1 and 9999.");
    return LeapYear(year);
}

// Peels whole cycles off the day number, largest first. For 2000-12-31, n = 730484: y400 = 4
// leaves 146096, y100 comes out as 4 and is held at 3, leaving 36524, y4 = 24 leaves 1460, y1 is
// likewise held at 3, leaving 365. The year is 1600 + 300 + 96 + 3 + 1 = 2000, and 365 - 335 + 1
// gives December 31.
void DateTime::GetDate(int& year, int& month, int& day) const {
    // The highest day number is 3652058, so it fits an int.
    int n = static_cast<int>(_ticks / TimeSpan::TicksPerDay);
    const int y400 = n / DaysPer400Years;
    n -= y400 * DaysPer400Years;
    int y100 = n / DaysPer100Years;
    if (y100 == 4) y100 = 3;  // the last day of a 400-year cycle
    n -= y100 * DaysPer100Years;
    const int y4 = n / DaysPer4Years;
    n -= y4 * DaysPer4Years;
    int y1 = n / 365;
    if (y1 == 4) y1 = 3;  // the last day of a leap year
    n -= y1 * 365;
    year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
    const int* table = LeapYear(year) ? DaysToMonth366 : DaysToMonth365;
    // The search ends by December, because n is below the table's last entry for the year found.
    month = 1;
    while (n >= table[month]) ++month;
    day = n - table[month - 1] + 1;
}

int DateTime::Year() const {
    int year, month, day;
    GetDate(year, month, day);
    return year;
}

int DateTime::Month() const {
    int year, month, day;
    GetDate(year, month, day);
    return month;
}

int DateTime::Day() const {
    int year, month, day;
    GetDate(year, month, day);
    return day;
}

// Adding 1 lines day 0 up with Monday = 1 in the enum. For 1970-01-01, (719162 + 1) % 7 = 4, a
// Thursday.
qel::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<qel::DayOfWeek>((_ticks / TimeSpan::TicksPerDay + 1) % 7);
}

// One-based: January 1 gives 1, and December 31 gives 365 or 366.
int DateTime::DayOfYear() const {
    return static_cast<int>(_ticks / TimeSpan::TicksPerDay - DaysToYear(Year())) + 1;
}

DateTime DateTime::Date() const {
    return DateTime(Unchecked{}, _ticks - _ticks % TimeSpan::TicksPerDay, _kind);
}

DateTime DateTime::AddTicks(int64_t value) const {
    // _ticks is within 0 … MaxTicks, so neither bound can overflow.
    if (value > MaxTicks - _ticks || value < -_ticks) ThrowOutOfRange("value", DateArithmetic);
    return DateTime(Unchecked{}, _ticks + value, _kind);
}

DateTime DateTime::Add(TimeSpan value) const {
    return AddTicks(value.Ticks());
}

namespace {

// Adding half a unit away from zero and then truncating rounds to the nearest: 0.5 ms becomes 1,
// -0.5 becomes -1 and 0.4 becomes 0.
int64_t RoundedMillis(double value, int64_t millisPerUnit) {
    // NaN would pass both range comparisons below and reach the cast, so it has to leave here.
    if (std::isnan(value)) return 0;
    const double millis = value * static_cast<double>(millisPerUnit) + (value >= 0 ? 0.5 : -0.5);
    // Guards the cast and the callers' multiplication by 10000 against overflow. It doesn't prove
    // that the final date is in range; AddTicks decides that.
    if (millis <= -static_cast<double>(MaxMillis) || millis >= static_cast<double>(MaxMillis))
        ThrowOutOfRange("value", "Value to add was out of range.");
    return static_cast<int64_t>(millis);
}

}  // namespace

DateTime DateTime::AddMilliseconds(double value) const {
    return AddTicks(RoundedMillis(value, 1) * TimeSpan::TicksPerMillisecond);
}
// Fractions below a millisecond are lost in this route: AddSeconds(0.0004) changes nothing,
// whereas Add with TimeSpan::FromSeconds(0.0004) keeps the ticks.
DateTime DateTime::AddSeconds(double value) const {
    return AddTicks(RoundedMillis(value, 1000) * TimeSpan::TicksPerMillisecond);
}
DateTime DateTime::AddMinutes(double value) const {
    return AddTicks(RoundedMillis(value, 60'000) * TimeSpan::TicksPerMillisecond);
}
DateTime DateTime::AddHours(double value) const {
    return AddTicks(RoundedMillis(value, 3'600'000) * TimeSpan::TicksPerMillisecond);
}
DateTime DateTime::AddDays(double value) const {
    return AddTicks(RoundedMillis(value, 86'400'000) * TimeSpan::TicksPerMillisecond);
}

DateTime DateTime::AddMonths(int months) const {
    // This limit also keeps the int sum below from overflowing.
    if (months < -120000 || months > 120000) ThrowOutOfRange("months", "Months value must be between +/-120000.");
    int year, month, day;
    GetDate(year, month, day);
    // A zero-based month index relative to January of the current year; negative values belong to
    // earlier years.
    const int i = month - 1 + months;
    if (i >= 0) {
        month = i % 12 + 1;
        year += i / 12;
    } else {
        // Division truncates towards zero, so negative indexes need their own formulas. January
        // 2020 minus 13 months gives i = -13: the month is 12 + (-12 % 12) = 12 and the year moves
        // by -24 / 12 = -2, which is December 2018.
        month = 12 + (i + 1) % 12;
        year += (i - 11) / 12;
    }
    // Must precede DaysInMonth, which would otherwise throw for the year with a different
    // parameter and message.
    if (year < 1 || year > 9999) ThrowOutOfRange("months", DateArithmetic);
    const int length = DaysInMonth(year, month);
    if (day > length) day = length;
    // Only the date is rebuilt; the remainder carries the time of day over to the last tick.
    return DateTime(Unchecked{}, DateToTicks(year, month, day) + _ticks % TimeSpan::TicksPerDay, _kind);
}

DateTime DateTime::AddYears(int years) const {
    if (years < -10000 || years > 10000) ThrowOutOfRange("years", "Years value must be between +/-10000.");
    int year, month, day;
    GetDate(year, month, day);
    year += years;
    if (year < 1 || year > 9999) ThrowOutOfRange("years", DateArithmetic);
    // The one day that can vanish between years: 2024-02-29 plus 1 year is 2025-02-28, plus 4
    // years it stays February 29.
    if (month == 2 && day == 29 && !LeapYear(year)) day = 28;
    return DateTime(Unchecked{}, DateToTicks(year, month, day) + _ticks % TimeSpan::TicksPerDay, _kind);
}

// Compares against the bounds directly instead of adding the negated span, since negating
// TimeSpan::MinValue would raise OverflowError and not the range error callers expect.
DateTime DateTime::Subtract(TimeSpan value) const {
    const int64_t t = value.Ticks();
    if (t > _ticks || t < _ticks - MaxTicks) ThrowOutOfRange("value", DateArithmetic);
    return DateTime(Unchecked{}, _ticks - t, _kind);
}

// Repeats the test of AddTicks so that the error names the operand "t" instead of "value".
DateTime operator+(DateTime d, TimeSpan t) {
    const int64_t v = t.Ticks();
    if (v > DateTime::MaxTicks - d._ticks || v < -d._ticks) ThrowOutOfRange("t", DateArithmetic);
    return DateTime(DateTime::Unchecked{}, d._ticks + v, d._kind);
}

DateTime operator-(DateTime d, TimeSpan t) {
    const int64_t v = t.Ticks();
    if (v > d._ticks || v < d._ticks - DateTime::MaxTicks) ThrowOutOfRange("t", DateArithmetic);
    return DateTime(DateTime::Unchecked{}, d._ticks - v, d._kind);
}

// The range test comes first so that neither the shift to year 1 nor the scaling to ticks can
// overflow.
DateTime DateTime::FromUnixMilliseconds(int64_t milliseconds) {
    constexpr int64_t EpochMillis = UnixEpochTicks / TimeSpan::TicksPerMillisecond;
    constexpr int64_t Min = -EpochMillis;
    constexpr int64_t Max = MaxTicks / TimeSpan::TicksPerMillisecond - EpochMillis;
    if (milliseconds < Min || milliseconds > Max)
        ThrowOutOfRange("milliseconds", "Valid values are between -62135596800000 and 253402300799999, inclusive.");
    return DateTime(Unchecked{}, (milliseconds + EpochMillis) * TimeSpan::TicksPerMillisecond, DateTimeKind::Utc);
}

int64_t DateTime::ToUnixMilliseconds() const {
    // Both sides are divided before subtracting. One tick before 1970 gives 62135596799999 -
    // 62135596800000 = -1; subtracting first would truncate -1 / 10000 to 0.
    return _ticks / TimeSpan::TicksPerMillisecond - UnixEpochTicks / TimeSpan::TicksPerMillisecond;
}

std::string DateTime::ToIsoString() const {
    int year, month, day;
    GetDate(year, month, day);
    std::string out;
    out.reserve(28);
    AppendDigits(out, static_cast<uint64_t>(year), 4);
    out += '-';
    AppendDigits(out, static_cast<uint64_t>(month), 2);
    out += '-';
    AppendDigits(out, static_cast<uint64_t>(day), 2);
    out += 'T';
    AppendDigits(out, static_cast<uint64_t>(Hour()), 2);
    out += ':';
    AppendDigits(out, static_cast<uint64_t>(Minute()), 2);
    out += ':';
    AppendDigits(out, static_cast<uint64_t>(Second()), 2);
    out += '.';
    // The fraction is written even when zero, so the text has a fixed length for each kind.
    AppendDigits(out, static_cast<uint64_t>(_ticks % TimeSpan::TicksPerSecond), 7);
    if (_kind == DateTimeKind::Utc) out += 'Z';
    return out;
}

std::string DateTime::ToIsoString(TimeSpan offset) const {
    const int64_t ticks = offset.Ticks();
    if (ticks % TimeSpan::TicksPerMinute != 0) ThrowOutOfRange("offset", "Offset must be specified in whole minutes.");
    if (ticks > 14 * TimeSpan::TicksPerHour || ticks < -14 * TimeSpan::TicksPerHour)
        ThrowOutOfRange("offset", "Offset must be within plus or minus 14 hours.");
    // The kind is dropped first, otherwise a Utc value would carry a "Z" in front of the offset.
    std::string out = SpecifyKind(*this, DateTimeKind::Unspecified).ToIsoString();
    // The sign is taken off before splitting, so -330 minutes prints as "-05:30" and not with a
    // sign in both parts.
    const int64_t minutes = (ticks < 0 ? -ticks : ticks) / TimeSpan::TicksPerMinute;
    out += ticks < 0 ? '-' : '+';
    AppendDigits(out, static_cast<uint64_t>(minutes / 60), 2);
    out += ':';
    AppendDigits(out, static_cast<uint64_t>(minutes % 60), 2);
    return out;
}

// Reads left to right with one shared position and gives none at the first mismatch. *offset is
// written only after the whole text has been accepted, so a failed call leaves it untouched.
std::optional<DateTime> DateTime::TryParseIsoString(std::string_view text, TimeSpan* offset) {
    size_t pos = 0;
    int year, month, day, hour, minute, second;
    if (!ReadDigits(text, pos, 4, year) || !ReadChar(text, pos, '-') || !ReadDigits(text, pos, 2, month) ||
        !ReadChar(text, pos, '-') || !ReadDigits(text, pos, 2, day) || !ReadChar(text, pos, 'T') ||
        !ReadDigits(text, pos, 2, hour) || !ReadChar(text, pos, ':') || !ReadDigits(text, pos, 2, minute) ||
        !ReadChar(text, pos, ':') || !ReadDigits(text, pos, 2, second))
        return std::nullopt;
    if (!ValidDate(year, month, day) || !ValidTime(hour, minute, second)) return std::nullopt;
    int64_t fraction = 0;
    if (ReadChar(text, pos, '.')) {
        int digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            if (++digits > 7) return std::nullopt;
            fraction = fraction * 10 + (text[pos++] - '0');
        }
        if (digits == 0) return std::nullopt;
        // Scales a short fraction up to ticks: ".5" reads as 5 and is multiplied by ten six times
        // to 5000000, half a second.
        for (; digits < 7; ++digits) fraction *= 10;
    }
    DateTimeKind kind = DateTimeKind::Unspecified;
    int64_t offsetTicks = 0;
    if (ReadChar(text, pos, 'Z')) {
        kind = DateTimeKind::Utc;
    } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        const bool negative = text[pos++] == '-';
        int hours, minutes;
        if (!ReadDigits(text, pos, 2, hours) || !ReadChar(text, pos, ':') || !ReadDigits(text, pos, 2, minutes))
            return std::nullopt;
        // Minutes are limited separately, because "01:75" would otherwise pass the 14-hour total;
        // "14:30" fails on the total, 870 > 840.
        if (minutes > 59 || hours * 60 + minutes > 14 * 60) return std::nullopt;
        offsetTicks = (hours * 60 + minutes) * TimeSpan::TicksPerMinute;
        if (negative) offsetTicks = -offsetTicks;
        kind = DateTimeKind::Local;
    }
    // Anything left over, even a trailing space, makes the text invalid.
    if (pos != text.size()) return std::nullopt;
    if (offset != nullptr) *offset = TimeSpan(offsetTicks);
    // The date and time were validated and the fraction is below one second, so the sum can't
    // exceed MaxTicks and needs no further check.
    return DateTime(Unchecked{}, DateToTicks(year, month, day) + TimeToTicks(hour, minute, second) + fraction, kind);
}

DateTime DateTime::ParseIsoString(std::string_view text, TimeSpan* offset) {
    if (auto value = TryParseIsoString(text, offset)) return *value;
    throw FormatError("String '" + std::string(text) + "' was not recognized as a valid DateTime.");
}

}  // namespace qel
