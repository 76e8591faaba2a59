/*
 * Reads the system clock in 100-nanosecond ticks since the Unix epoch and adds the zone's offset
 * for local time.
 */
#include "core/system_device_clock.h"

#include <chrono>

#include "platform/tz/time_zone.h"

namespace qel {

DateTime SystemDeviceClock::UtcNow() {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
    const auto since = std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    return DateTime(DateTime::UnixEpochTicks + since.count(), DateTimeKind::Utc);
}

DateTime SystemDeviceClock::LocalNow() {
    // One reading serves both sum and offset, so they describe the same instant.
    const DateTime utc = UtcNow();
    return DateTime::SpecifyKind(utc + platform::LocalUtcOffset(utc), DateTimeKind::Local);
}

}  // namespace qel
