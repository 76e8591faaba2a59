/*
 * Checks UTC offsets from three sources: zones looked up by id in the system database, zones made
 * with a fixed offset, and the device's own zone. Two instants, one in winter and one in summer,
 * show whether daylight saving is applied. The device tests switch the TZ variable of the whole
 * process through a scoped helper, which puts it back afterwards.
 */
#include "platform/tz/time_zone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "base/errors.h"

namespace qel::platform {
namespace {

TimeSpan Minutes(int64_t minutes) {
    return TimeSpan(minutes * TimeSpan::TicksPerMinute);
}

// Both instants are UTC and lie on either side of the northern daylight saving change, so a zone
// that has one gives two different offsets.
const DateTime kWinter(2024, 1, 15, 12, 0, 0, DateTimeKind::Utc);
const DateTime kSummer(2024, 7, 15, 12, 0, 0, DateTimeKind::Utc);

// The base offset leaves daylight saving out: New York keeps -300 as its base while July gives
// -240. Kathmandu and St John's cover offsets that aren't whole hours.
TEST(TimeZoneTest, DatabaseZonesGiveTheirStandardOffsetAsBase) {
    struct Case {
        const char* id;
        int64_t baseMinutes, winterMinutes, summerMinutes;
    };
    const Case cases[] = {
        {"Asia/Seoul", 540, 540, 540},
        {"Asia/Kathmandu", 345, 345, 345},
        {"America/New_York", -300, -300, -240},
        {"America/St_Johns", -210, -210, -150},
        {"UTC", 0, 0, 0},
    };
    for (const auto& c : cases) {
        const auto zone = TimeZone::FindSystemTimeZoneById(c.id);
        ASSERT_TRUE(zone.has_value()) << c.id;
        EXPECT_TRUE(zone->IsFromDatabase());
        EXPECT_EQ(zone->Id(), c.id);
        EXPECT_EQ(zone->BaseUtcOffset(), Minutes(c.baseMinutes)) << c.id;
        EXPECT_EQ(zone->GetUtcOffset(kWinter), Minutes(c.winterMinutes)) << c.id;
        EXPECT_EQ(zone->GetUtcOffset(kSummer), Minutes(c.summerMinutes)) << c.id;
    }
}

// A failed lookup gives an empty optional and doesn't throw. A bare city name or a path out of the
// database is no valid id.
TEST(TimeZoneTest, UnknownOrEmptyIdsAreNotFound) {
    for (const char* id : {"", "Mars/Olympus_Mons", "Seoul", "../../etc/passwd"}) {
        EXPECT_FALSE(TimeZone::FindSystemTimeZoneById(id).has_value()) << id;
    }
}

TEST(TimeZoneTest, FixedZoneKeepsItsOffsetAllYear) {
    const auto zone = TimeZone::CreateCustomTimeZone("Service", Minutes(-210), "Service", "Service");
    EXPECT_FALSE(zone.IsFromDatabase());
    EXPECT_EQ(zone.Id(), "Service");
    EXPECT_EQ(zone.BaseUtcOffset(), Minutes(-210));
    EXPECT_EQ(zone.GetUtcOffset(kSummer), Minutes(-210));
}

TEST(TimeZoneTest, FixedZoneRefusesOffsetsNoZoneHas) {
    // Offsets must lie within 14 hours either way and be whole minutes: 841 and -841 minutes and a
    // single second are refused, while exactly 840 is accepted below.
    for (const TimeSpan offset : {Minutes(14 * 60 + 1), Minutes(-14 * 60 - 1), TimeSpan(TimeSpan::TicksPerSecond)}) {
        EXPECT_THROW(TimeZone::CreateCustomTimeZone("X", offset, "X", "X"), ArgumentOutOfRangeError);
    }
    EXPECT_NO_THROW(TimeZone::CreateCustomTimeZone("X", Minutes(14 * 60), "X", "X"));
}

// Sets the process's time zone for its own lifetime. The environment is shared by all threads, so
// nothing else may read local time meanwhile.
class LocalZone {
  public:
    explicit LocalZone(const char* tz) {
        // Copied into a string, because the pointer from getenv may become invalid once setenv
        // changes the variable.
        if (const char* old = std::getenv("TZ")) _old = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~LocalZone() {
        // A variable that was not set must be removed again, since an empty TZ does not mean the
        // same as none.
        if (_old) {
            ::setenv("TZ", _old->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

  private:
    std::optional<std::string> _old;
};

TEST(TimeZoneTest, DeviceOffsetFollowsTheDeviceZone) {
    struct Case {
        const char* tz;
        int64_t winterMinutes, summerMinutes;
    };
    const Case cases[] = {
        {"Asia/Seoul", 540, 540},
        {"Asia/Kathmandu", 345, 345},
        {"America/St_Johns", -210, -150},
        {"UTC", 0, 0},
    };
    for (const auto& c : cases) {
        LocalZone zone(c.tz);
        EXPECT_EQ(LocalUtcOffset(kWinter), Minutes(c.winterMinutes)) << c.tz;
        EXPECT_EQ(LocalUtcOffset(kSummer), Minutes(c.summerMinutes)) << c.tz;
    }
}

}  // namespace
}  // namespace qel::platform
