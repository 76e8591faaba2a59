/*
 * Answers what the offset from UTC is, for a fixed zone, a database zone or the device itself. A
 * TimeZone with a null _zone is fixed and returns its base offset; otherwise each query goes to
 * the database. Instants pass through ToSysSeconds, which turns ticks into whole Unix seconds.
 */
#include "platform/tz/time_zone.h"

#include <date/tz.h>

#include <chrono>
#include <ctime>
#include <utility>

#include "base/errors.h"

namespace qel::platform {
namespace {

std::chrono::sys_seconds ToSysSeconds(DateTime utc) {
    const int64_t ticks = utc.Ticks() - DateTime::UnixEpochTicks;
    // Floor division, so instants before 1970 land on the second that holds them.
    int64_t seconds = ticks / TimeSpan::TicksPerSecond;
    // Division truncates toward zero: -1 tick gives 0 with remainder -1, which becomes second -1.
    if (ticks % TimeSpan::TicksPerSecond < 0) --seconds;
    return std::chrono::sys_seconds(std::chrono::seconds(seconds));
}

TimeSpan FromSeconds(std::chrono::seconds seconds) {
    return TimeSpan(seconds.count() * TimeSpan::TicksPerSecond);
}

DateTime UtcNow() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    // The ratio is one tick, 100 nanoseconds.
    const auto ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(since);
    return DateTime(DateTime::UnixEpochTicks + ticks.count(), DateTimeKind::Utc);
}

}  // namespace

TimeZone TimeZone::CreateCustomTimeZone(std::string id, TimeSpan baseUtcOffset, std::string displayName,
                                        std::string standardName) {
    const int64_t ticks = baseUtcOffset.Ticks();
    // Exactly 14 hours either way is accepted, as is 5:30; a stray second is refused.
    if (ticks % TimeSpan::TicksPerMinute != 0 || ticks > 14 * TimeSpan::TicksPerHour ||
        ticks < -14 * TimeSpan::TicksPerHour) {
        throw ArgumentOutOfRangeError("baseUtcOffset");
    }
    TimeZone zone;
    zone._id = std::move(id);
    zone._displayName = std::move(displayName);
    zone._standardName = std::move(standardName);
    zone._baseUtcOffset = baseUtcOffset;
    return zone;
}

std::optional<TimeZone> TimeZone::FindSystemTimeZoneById(std::string_view id) {
    if (id.empty()) return std::nullopt;
    try {
        const date::time_zone* found = date::locate_zone(id);
        if (found == nullptr) return std::nullopt;
        const date::sys_info info = found->get_info(ToSysSeconds(UtcNow()));
        TimeZone zone;
        zone._id = std::string(id);
        zone._displayName = zone._id;
        zone._standardName = zone._id;
        // The offset in force includes the daylight saving, so it is taken off: -4 h with 1 h
        // saved gives a base of -5 h.
        zone._baseUtcOffset = FromSeconds(info.offset - std::chrono::duration_cast<std::chrono::seconds>(info.save));
        // The library's database owns the zone; copies of this TimeZone share the pointer and none
        // frees it.
        zone._zone = found;
        return zone;
    } catch (...) {
        // Unknown id, or no readable database: the caller falls back to a fixed zone.
        return std::nullopt;
    }
}

TimeSpan TimeZone::GetUtcOffset(DateTime utc) const {
    if (_zone == nullptr) return _baseUtcOffset;
    return FromSeconds(_zone->get_info(ToSysSeconds(utc)).offset);
}

TimeSpan LocalUtcOffset(DateTime utc) {
    const std::time_t seconds = ToSysSeconds(utc).time_since_epoch().count();
    std::tm local{};
    // A null result means the instant could not be converted, and it counts as UTC.
    if (::localtime_r(&seconds, &local) == nullptr) return TimeSpan::Zero;
    return TimeSpan(static_cast<int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond);
}

}  // namespace qel::platform
