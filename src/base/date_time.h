#pragma once

// Instants and durations as the managed runtime kept them: 100-nanosecond ticks
// counted from 0001-01-01 00:00:00, a kind that takes no part in comparisons, and
// range checks on every step. Behaviour follows the runtime's 6.x line where the
// versions differ (see AddDays and FromDays).

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qel {

enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

enum class DayOfWeek : uint8_t { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class TimeSpan {
  public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 600'000'000;
    static constexpr int64_t TicksPerHour = 36'000'000'000;
    static constexpr int64_t TicksPerDay = 864'000'000'000;

    static const TimeSpan Zero;
    static const TimeSpan MaxValue;
    static const TimeSpan MinValue;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : _ticks(ticks) {}

    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
    // value × ticks per unit, truncated towards zero (no rounding to milliseconds).
    // NaN raises ArgumentError, a result outside the tick range OverflowError.
    static TimeSpan FromMilliseconds(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromDays(double value);

    constexpr int64_t Ticks() const { return _ticks; }
    // Components of the signed span: all negative for a negative span.
    constexpr int Days() const { return static_cast<int>(_ticks / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(_ticks / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(_ticks / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(_ticks / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(_ticks / TicksPerMillisecond % 1000); }

    double TotalDays() const;
    double TotalHours() const;
    double TotalMinutes() const;
    double TotalSeconds() const;
    // Clamped to the whole-millisecond range of the tick count, as the runtime does.
    double TotalMilliseconds() const;

    // OverflowError when the result leaves the int64 tick range.
    TimeSpan Add(TimeSpan other) const;
    TimeSpan Subtract(TimeSpan other) const;
    TimeSpan Negate() const;
    TimeSpan Duration() const;

    TimeSpan operator+(TimeSpan other) const { return Add(other); }
    TimeSpan operator-(TimeSpan other) const { return Subtract(other); }
    TimeSpan operator-() const { return Negate(); }
    TimeSpan operator+() const { return *this; }
    TimeSpan& operator+=(TimeSpan other) { return *this = Add(other); }
    TimeSpan& operator-=(TimeSpan other) { return *this = Subtract(other); }

    constexpr bool operator==(const TimeSpan&) const = default;
    constexpr auto operator<=>(const TimeSpan&) const = default;

    // "[-][d.]hh:mm:ss[.fffffff]": the day part only when non-zero, the fraction only when non-zero.
    std::string ToString() const;

  private:
    int64_t _ticks = 0;
};

inline constexpr TimeSpan TimeSpan::Zero{0};
inline constexpr TimeSpan TimeSpan::MaxValue{INT64_MAX};
inline constexpr TimeSpan TimeSpan::MinValue{INT64_MIN};

class DateTime {
  public:
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;      // 9999-12-31 23:59:59.9999999
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 00:00:00

    static const DateTime MinValue;
    static const DateTime MaxValue;
    static const DateTime UnixEpoch;  // of Utc kind

    constexpr DateTime() = default;
    // ArgumentOutOfRangeError for ticks outside 0 … MaxTicks, ArgumentError for an unknown kind.
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // ArgumentOutOfRangeError for a date or time of day that does not exist.
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime SpecifyKind(DateTime value, DateTimeKind kind);
    static int DaysInMonth(int year, int month);
    static bool IsLeapYear(int year);

    constexpr int64_t Ticks() const { return _ticks; }
    constexpr DateTimeKind Kind() const { return _kind; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(_ticks / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(_ticks / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(_ticks / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(_ticks / TimeSpan::TicksPerMillisecond % 1000); }
    qel::DayOfWeek DayOfWeek() const;
    int DayOfYear() const;
    DateTime Date() const;  // midnight of the same day, kind kept
    TimeSpan TimeOfDay() const { return TimeSpan(_ticks % TimeSpan::TicksPerDay); }

    // Every Add raises ArgumentOutOfRangeError when the result leaves the range; the kind is kept.
    DateTime Add(TimeSpan value) const;
    DateTime AddTicks(int64_t value) const;
    // The fractional adds round value × unit to the nearest whole millisecond, half away from
    // zero. NaN adds nothing (what the runtime's conversion of NaN amounted to).
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    // The day is clamped to the target month's length (Jan 31 + 1 month = Feb 28/29).
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;
    TimeSpan Subtract(DateTime other) const { return TimeSpan(_ticks - other._ticks); }
    DateTime Subtract(TimeSpan value) const;

    friend DateTime operator+(DateTime d, TimeSpan t);
    friend DateTime operator-(DateTime d, TimeSpan t);
    friend TimeSpan operator-(DateTime a, DateTime b) { return a.Subtract(b); }
    DateTime& operator+=(TimeSpan t) { return *this = *this + t; }
    DateTime& operator-=(TimeSpan t) { return *this = *this - t; }

    // Ticks only: the same instant of another kind compares equal.
    friend constexpr bool operator==(DateTime a, DateTime b) { return a._ticks == b._ticks; }
    friend constexpr std::strong_ordering operator<=>(DateTime a, DateTime b) { return a._ticks <=> b._ticks; }

    // Milliseconds since 1970-01-01 00:00:00; the ticks are taken as UTC whatever the kind
    // (no time-zone conversion happens here). ToUnix rounds down.
    static DateTime FromUnixMilliseconds(int64_t milliseconds);  // of Utc kind
    int64_t ToUnixMilliseconds() const;

    // "yyyy-MM-ddTHH:mm:ss.fffffff" with "Z" for Utc and no suffix otherwise: a Local value
    // carries no offset of its own, so it is written like an Unspecified one.
    std::string ToIsoString() const;
    // The same with "+hh:mm" / "-hh:mm" after the wall-clock time, whatever the kind.
    // ArgumentOutOfRangeError unless offset is whole minutes within ±14 hours.
    std::string ToIsoString(TimeSpan offset) const;
    // Reads what ToIsoString writes, with 1 to 7 fraction digits or none. "Z" gives Utc, no
    // suffix Unspecified, an offset the wall-clock time as written of Local kind, with the
    // offset stored in *offset (zero for the other forms); turning it into the device's local
    // time is the caller's business. FormatError on anything else.
    static DateTime ParseIsoString(std::string_view text, TimeSpan* offset = nullptr);
    static std::optional<DateTime> TryParseIsoString(std::string_view text, TimeSpan* offset = nullptr);

  private:
    struct Unchecked {};
    constexpr DateTime(Unchecked, int64_t ticks, DateTimeKind kind) : _ticks(ticks), _kind(kind) {}
    void GetDate(int& year, int& month, int& day) const;

    int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

inline constexpr DateTime DateTime::MinValue{Unchecked{}, 0, DateTimeKind::Unspecified};
inline constexpr DateTime DateTime::MaxValue{Unchecked{}, MaxTicks, DateTimeKind::Unspecified};
inline constexpr DateTime DateTime::UnixEpoch{Unchecked{}, UnixEpochTicks, DateTimeKind::Utc};

}  // namespace qel
