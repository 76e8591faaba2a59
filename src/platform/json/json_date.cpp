/*
 * Turns dates and time spans into JSON strings and reads them back. Writing a date takes the base
 * type's ISO text, with the device's offset for local values, and cuts trailing zeros from the
 * fraction. Reading a date with an offset goes through UTC: the text's offset gives the instant,
 * the device's offset at that instant gives the local time. Time spans are parsed field by field
 * into an unsigned tick count, checked against the int64 range before the sign is applied.
 */
#include "platform/json/json_date.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "base/errors.h"
#include "platform/tz/time_zone.h"

namespace qel::platform::json {
namespace {

// "….fffffff" with the fraction's trailing zeros (and a bare point) removed.
std::string TrimFraction(std::string text) {
    // The search starts just past "yyyy-MM-dd". In "2024-03-01T09:00:00.5000000Z" the point is at
    // 19 and the digits end at 27; the kept part ends at 21, so six zeros go and "Z" stays.
    const size_t point = text.find('.', 10);
    if (point == std::string::npos) return text;
    size_t end = point + 1;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    size_t last = end;
    while (last > point + 1 && text[last - 1] == '0') --last;
    // With nothing but zeros the point goes too: ":00.0000000Z" becomes ":00Z".
    if (last == point + 1) last = point;
    text.erase(last, end - last);
    return text;
}

// In a zone that moves from -05:00 to -04:00 at 07:00 UTC, local 03:30 that day first gives
// -05:00; the instant 08:30 UTC then gives -04:00, the offset in force.
TimeSpan OffsetOfLocal(DateTime local) {
    // The offset in force at the local wall-clock time: first guess from the time read as UTC, then
    // once more at the UTC instant that guess gives.
    const TimeSpan guess = LocalUtcOffset(DateTime(local.Ticks(), DateTimeKind::Utc));
    const int64_t utcTicks = local.Ticks() - guess.Ticks();
    // Near either end of the DateTime range the instant may not be representable, so the first
    // guess stands.
    if (utcTicks < 0 || utcTicks > DateTime::MaxTicks) return guess;
    return LocalUtcOffset(DateTime(utcTicks, DateTimeKind::Utc));
}

// Takes plain digits only, so a sign or space inside a field fails. Callers allow at most 8
// digits, which keeps the value far from overflow, and at least 1, which refuses empty fields.
std::optional<int64_t> Digits(std::string_view text, size_t minLength, size_t maxLength) {
    if (text.size() < minLength || text.size() > maxLength) return std::nullopt;
    int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

[[noreturn]] void BadTimeSpan(std::string_view text) {
    throw FormatError("String '" + std::string(text) + "' was not recognized as a valid TimeSpan.");
}

}  // namespace

std::string DateTimeToJsonText(DateTime value) {
    if (value.Kind() == DateTimeKind::Local) return TrimFraction(value.ToIsoString(OffsetOfLocal(value)));
    return TrimFraction(value.ToIsoString());
}

DateTime DateTimeFromJsonText(std::string_view text) {
    TimeSpan offset;
    const DateTime parsed = DateTime::ParseIsoString(text, &offset);
    if (parsed.Kind() != DateTimeKind::Local) return parsed;
    // "09:00+09:00" is 00:00 UTC, which a device at +01:00 reads as 01:00. Either step can leave
    // the range, so each result is checked before a DateTime is built from it.
    const int64_t utcTicks = parsed.Ticks() - offset.Ticks();
    if (utcTicks < 0 || utcTicks > DateTime::MaxTicks) throw FormatError("JSON: date outside the DateTime range");
    const DateTime utc(utcTicks, DateTimeKind::Utc);
    const int64_t localTicks = utcTicks + LocalUtcOffset(utc).Ticks();
    if (localTicks < 0 || localTicks > DateTime::MaxTicks) throw FormatError("JSON: date outside the DateTime range");
    return DateTime(localTicks, DateTimeKind::Local);
}

std::string TimeSpanToJsonText(TimeSpan value) {
    return value.ToString();
}

TimeSpan TimeSpanFromJsonText(std::string_view original) {
    std::string_view text = original;
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    int64_t days = 0;
    int64_t hours = 0;
    int64_t minutes = 0;
    int64_t seconds = 0;
    int64_t fraction = 0;
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        const auto d = Digits(text, 1, 8);
        if (!d) BadTimeSpan(original);
        days = *d;
    } else {
        std::string_view clock = text;
        const size_t point = text.find('.');
        // A point ahead of the first colon ends the days; a later one starts the fraction.
        // "1.02:03:04.5" gives 1 day and the clock "02:03:04.5".
        if (point != std::string_view::npos && point < colon) {
            const auto d = Digits(text.substr(0, point), 1, 8);
            if (!d) BadTimeSpan(original);
            days = *d;
            clock = text.substr(point + 1);
        }
        std::string_view fractionText;
        const size_t dot = clock.find('.');
        if (dot != std::string_view::npos) {
            fractionText = clock.substr(dot + 1);
            clock = clock.substr(0, dot);
        }
        const size_t first = clock.find(':');
        const size_t second = clock.find(':', first + 1);
        const auto h = Digits(clock.substr(0, first), 1, 2);
        const auto m = Digits(
            clock.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1), 1,
            2);
        std::optional<int64_t> s = 0;
        if (second != std::string_view::npos) s = Digits(clock.substr(second + 1), 1, 2);
        if (!h || !m || !s || *h > 23 || *m > 59 || *s > 59) BadTimeSpan(original);
        if (dot != std::string_view::npos) {
            // A fraction needs seconds before it, so "01:02.5" is refused. So is the clock
            // "2.03:04", which has no colon left once it is cut at the point.
            if (second == std::string_view::npos) BadTimeSpan(original);
            const auto f = Digits(fractionText, 1, 7);
            if (!f) BadTimeSpan(original);
            fraction = *f;
            // Pads to seven digits, because a tick is the seventh decimal of a second: ".5"
            // becomes 5000000 ticks.
            for (size_t i = fractionText.size(); i < 7; ++i) fraction *= 10;
        }
        hours = *h;
        minutes = *m;
        seconds = *s;
    }
    // Summed unsigned: the largest span has 10675199 days, and a sum just past it must fail, not wrap.
    const uint64_t ticks = days > 10675199 ? std::numeric_limits<uint64_t>::max()
                                           : static_cast<uint64_t>(days) * TimeSpan::TicksPerDay +
                                                 static_cast<uint64_t>(hours * TimeSpan::TicksPerHour +
                                                                       minutes * TimeSpan::TicksPerMinute +
                                                                       seconds * TimeSpan::TicksPerSecond + fraction);
    // A negative span reaches one tick further than a positive one: MinValue's text reads back.
    const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + (negative ? 1 : 0);
    // "10675199.02:48:05.4775807" is exactly the positive limit; one tick more passes only with a
    // minus sign.
    if (ticks > limit) {
        throw OverflowError("The TimeSpan string '" + std::string(original) +
                            "' could not be parsed because at least one of the numeric components is out of range "
                            "or contains too many digits.");
    }
    if (negative) return TimeSpan(static_cast<int64_t>(0 - ticks));  // two's complement: 2^63 gives MinValue
    return TimeSpan(static_cast<int64_t>(ticks));
}

}  // namespace qel::platform::json
