/*
 * Drives the static Clock from a fake device clock and checks the times it derives. A device
 * reading is corrected by the tune offset, scaled around an origin and shifted, and the local,
 * service and date line views are then offsets from that UTC time. UpdateSyncData takes a whole
 * server record or refuses it whole, while the single setters store a value without such a check.
 * Most expectations are therefore sums on the fixture's start time, which stands still until a
 * test moves it.
 */
#include "core/clock.h"

#include <gtest/gtest.h>

#include "base/errors.h"
#include "core/date_time_extensions.h"
#include "core/fake_device_clock.h"
#include "core/log_manager.h"
#include "core/simple_stop_watch.h"
#include "platform/log.h"

namespace qel {
namespace {

TimeSpan Minutes(int64_t minutes) {
    return TimeSpan(minutes * TimeSpan::TicksPerMinute);
}
TimeSpan Hours(int64_t hours) {
    return Minutes(hours * 60);
}

// One date outside and one inside New York's daylight saving time, so a zone test can tell the
// base offset from the summer one.
const DateTime kWinterNoon(2024, 1, 15, 12, 0, 0, DateTimeKind::Utc);
const DateTime kSummerNoon(2024, 7, 15, 12, 0, 0, DateTimeKind::Utc);

class ClockTest : public ::testing::Test {
  protected:
    // Clock's settings are static and outlive the fixture, so each test starts with a fresh
    // device, and TearDown resets the clock again.
    void SetUp() override {
        LogManager::Reset();
        device = std::make_shared<FakeDeviceClock>(kWinterNoon, Hours(9));
        Clock::Reset(device);
    }
    void TearDown() override { Clock::Reset(); }

    // A record that changes no time: the server time equals the device's, so the tune offset
    // becomes zero. Tests alter single fields from here.
    Clock::SyncData Record() const {
        Clock::SyncData data;
        data.SystemUtcNow = device->Peek();
        data.Scale = 1;
        data.ServiceTimeZoneId = "";
        data.ServiceTimeBaseUtcOffset = Hours(9);
        return data;
    }

    std::shared_ptr<FakeDeviceClock> device;
};

TEST_F(ClockTest, StartUpZonesFollowTheDeviceRoundedToHalfHours) {
    struct Case {
        int64_t deviceMinutes;
        int64_t zoneMinutes;
    };
    // 345 minutes lies midway between 330 and 360 and must give 330. The one-tick step below keeps
    // the difference of the two readings from being a whole number of minutes, so cutting instead
    // of rounding would miss some rows: 540 minutes less a tick would be cut to 510.
    const Case cases[] = {
        {540, 540},    // UTC+9
        {345, 330},    // UTC+5:45
        {330, 330},    // UTC+5:30
        {-210, -210},  // UTC-3:30
        {-570, -570},  // UTC-9:30
        {0, 0},
    };
    for (const auto& c : cases) {
        // Time passes between the local and the UTC reading, as on a real device.
        auto fake = std::make_shared<FakeDeviceClock>(kWinterNoon, Minutes(c.deviceMinutes));
        fake->SetStepPerReading(TimeSpan(1));
        Clock::Reset(fake);
        EXPECT_EQ(Clock::LocalTimeZone().BaseUtcOffset(), Minutes(c.zoneMinutes)) << c.deviceMinutes;
        EXPECT_EQ(Clock::LocalTimeZone().Id(), "Local");
        EXPECT_EQ(Clock::LocalTimeZone().StandardName(), "Local");
        EXPECT_EQ(Clock::ServiceTimeZone().BaseUtcOffset(), Minutes(c.zoneMinutes));
        EXPECT_EQ(Clock::ServiceTimeZone().Id(), "Service");
    }
}

TEST_F(ClockTest, UncorrectedClockShowsDeviceTimeInFourViews) {
    EXPECT_EQ(Clock::UtcNow(), kWinterNoon);
    EXPECT_EQ(Clock::UtcNow().Kind(), DateTimeKind::Utc);
    // Equality compares the ticks and not the kind: the right side is still Utc here. That is why
    // the kinds are checked on their own.
    EXPECT_EQ(Clock::LocalNow(), kWinterNoon + Hours(9));
    EXPECT_EQ(Clock::LocalNow().Kind(), DateTimeKind::Local);
    EXPECT_EQ(Clock::ServiceNow(), kWinterNoon + Hours(9));
    EXPECT_EQ(Clock::ServiceNow().Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(Clock::DateLineNow(), kWinterNoon);
    EXPECT_EQ(Clock::DateLineNow().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(Clock::Scale(), 1);
    EXPECT_EQ(Clock::ServiceMinTime(), DateTime(1900, 1, 1));
}

TEST_F(ClockTest, SyncAheadOfTheDeviceMovesTheClockAndFollowsLaterDeviceChanges) {
    auto data = Record();
    data.SystemUtcNow = device->Peek() + Minutes(5);
    ASSERT_TRUE(Clock::UpdateSyncData(data));
    // The clock stores the difference between server and device time, not the server time itself.
    // Turning the device back two hours below therefore gives 10:05, not 12:05.
    EXPECT_EQ(Clock::TuneOffset(), Minutes(5));
    EXPECT_EQ(Clock::UtcNow(), device->Peek() + Minutes(5));
    device->Advance(Hours(-2));  // the player turns the device clock back
    EXPECT_EQ(Clock::UtcNow(), kWinterNoon - Hours(2) + Minutes(5));
}

TEST_F(ClockTest, ScaleRunsTimeAroundItsOrigin) {
    auto data = Record();
    data.Scale = 2;
    // Time becomes origin + (now - origin) × scale. With the origin at 11:00 and noon on the
    // device, one hour counts double and the clock shows 13:00; ten more device minutes add
    // twenty.
    data.ScaleOrigin = device->Peek() - Hours(1);
    ASSERT_TRUE(Clock::UpdateSyncData(data));
    EXPECT_EQ(Clock::UtcNow(), kWinterNoon + Hours(1));
    device->Advance(Minutes(10));
    EXPECT_EQ(Clock::UtcNow(), kWinterNoon + Hours(1) + Minutes(20));

    data = Record();
    // At scale 1 the origin cancels out, however far back it lies, and just the shift remains.
    data.ScaleOrigin = DateTime(2000, 1, 1);
    data.ShiftOffset = Minutes(3);
    ASSERT_TRUE(Clock::UpdateSyncData(data));
    EXPECT_EQ(Clock::UtcNow(), device->Peek() + Minutes(3));
}

TEST_F(ClockTest, ServiceZoneComesFromTheDatabaseWithoutDaylightSaving) {
    device->SetUtcNow(kSummerNoon);
    auto data = Record();
    data.ServiceTimeZoneId = "America/New_York";
    data.ServiceTimeBaseUtcOffset = Hours(3);  // not used: the database knows the zone
    ASSERT_TRUE(Clock::UpdateSyncData(data));
    EXPECT_TRUE(Clock::ServiceTimeZone().IsFromDatabase());
    // New York is at UTC-4 in July, but the service zone keeps its base offset of -5 hours.
    EXPECT_EQ(Clock::ServiceNow(), kSummerNoon - Hours(5));
    EXPECT_EQ(Clock::LocalTimeZone().BaseUtcOffset(), Hours(9));  // left as made at start
}

TEST_F(ClockTest, ZoneMissingFromTheDatabaseFallsBackToTheRecordsOffset) {
    device->SetUtcNow(kSummerNoon);
    for (const std::optional<std::string>& id : {std::optional<std::string>("Nowhere/Atlantis"),
                                                 std::optional<std::string>(""), std::optional<std::string>()}) {
        auto data = Record();
        data.ServiceTimeZoneId = id;
        // UTC-3:30, unlike the device's +9 hours, so the result can only come from the record.
        data.ServiceTimeBaseUtcOffset = Minutes(-210);
        ASSERT_TRUE(Clock::UpdateSyncData(data));
        EXPECT_FALSE(Clock::ServiceTimeZone().IsFromDatabase());
        EXPECT_EQ(Clock::ServiceTimeZone().Id(), "Service");
        EXPECT_EQ(Clock::ServiceNow() - Clock::UtcNow(), Minutes(-210));
    }
}

TEST_F(ClockTest, UnreadableRecordsAreRefusedAndLoggedAndChangeNothing) {
    // An accepted record with unusual values comes first, so a refusal that fell back to defaults
    // would show up against the snapshot.
    auto good = Record();
    good.SystemUtcNow = device->Peek() + Minutes(1);
    good.ServiceTimeBaseUtcOffset = Hours(2);
    good.UtcDateLineOffset = Hours(-4);
    ASSERT_TRUE(Clock::UpdateSyncData(good));
    const Clock::SyncData before = Clock::GetSyncDataFromClock();

    struct Case {
        const char* what;
        void (*change)(Clock::SyncData&);
    };
    const Case cases[] = {
        {"zero scale", [](Clock::SyncData& d) { d.Scale = 0; }},
        {"negative scale", [](Clock::SyncData& d) { d.Scale = -1; }},
        {"scale overflows the ticks",
         [](Clock::SyncData& d) {
             // About 2,023 years of ticks times 2^31 is far beyond 64 bits, so the multiplication
             // itself must be guarded.
             d.Scale = INT32_MAX;
             d.ScaleOrigin = DateTime::MinValue;
         }},
        {"scaled reading past the end",
         [](Clock::SyncData& d) {
             // Here the product still fits: 24 years × 1000 is about 7.6e18 ticks, under the
             // 9.2e18 of an int64. The resulting date is what lies out of range.
             d.Scale = 1000;
             d.ScaleOrigin = DateTime(2000, 1, 1);
         }},
        {"shift past the end", [](Clock::SyncData& d) { d.ShiftOffset = TimeSpan(DateTime::MaxTicks); }},
        {"server time before the start", [](Clock::SyncData& d) { d.ShiftOffset = TimeSpan(-DateTime::MaxTicks); }},
        {"date line past the end", [](Clock::SyncData& d) { d.UtcDateLineOffset = TimeSpan(DateTime::MaxTicks); }},
        {"service offset no zone has", [](Clock::SyncData& d) { d.ServiceTimeBaseUtcOffset = Hours(15); }},
    };
    for (const auto& c : cases) {
        // Made anew for each case, so the count of one error below belongs to this record alone.
        platform::LogCapture capture;
        auto data = Record();
        c.change(data);
        EXPECT_FALSE(Clock::UpdateSyncData(data)) << c.what;
        EXPECT_EQ(Clock::GetSyncDataFromClock(), before) << c.what;
        const auto errors = capture.Texts(platform::LogOutput::Error);
        ASSERT_EQ(errors.size(), 1u) << c.what;
        EXPECT_NE(errors[0].find("[<b>Clock</b>] <color=red>(Error)</color> UpdateSyncData: refused"),
                  std::string::npos)
            << errors[0];
    }
    EXPECT_NO_THROW(Clock::UtcNow());
}

TEST_F(ClockTest, ReadingOutsideTheRangeFailsWithOutOfRange) {
    // The setter accepts the same shift that UpdateSyncData refuses; the error comes when the time
    // is read.
    Clock::SetShiftOffset(TimeSpan(DateTime::MaxTicks));
    EXPECT_THROW(Clock::UtcNow(), ArgumentOutOfRangeError);
    // The shift goes back to zero first, so that the next error can only come from the date line
    // offset.
    Clock::SetShiftOffset(TimeSpan::Zero);
    Clock::SetUtcDateLineOffset(TimeSpan(-DateTime::MaxTicks));
    EXPECT_THROW(Clock::DateLineNow(), ArgumentOutOfRangeError);
}

TEST_F(ClockTest, FrozenNowReadsItsViewsWithTheCurrentSettings) {
    const Clock::Now now = Clock::Take();
    device->Advance(Hours(1));
    EXPECT_EQ(now.Utc(), kWinterNoon);
    // Now froze the instant, not the settings: an offset set after Take() still applies, giving
    // 09:00.
    Clock::SetUtcDateLineOffset(Hours(-3));
    EXPECT_EQ(now.DateLine(), kWinterNoon - Hours(3));
    EXPECT_EQ(now.Local(), kWinterNoon + Hours(9));
    EXPECT_EQ(now.Service(), kWinterNoon + Hours(9));

    const DateTime registered(2023, 5, 1, 0, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(Clock::Turn(registered).Service(), registered + Hours(9));
    const DateTime unspecified(2023, 5, 1);
    // The date line view keeps the kind of the instant it is given.
    EXPECT_EQ(Clock::ToDateLineNow(unspecified).Kind(), DateTimeKind::Unspecified);
}

TEST_F(ClockTest, SyncRecordOfTheClock) {
    auto data = Record();
    data.SystemUtcNow = device->Peek() + Minutes(10);
    data.ShiftOffset = Minutes(1);
    data.UtcDateLineOffset = Hours(-5);
    data.ServiceTimeZoneId = "Asia/Seoul";
    ASSERT_TRUE(Clock::UpdateSyncData(data));

    const auto fromDevice = Clock::GetSyncData();
    // GetSyncData gives the raw device time and lists the shift beside it. GetSyncDataFromClock
    // gives the corrected time instead, with 10 minutes of tuning and 1 of shift already in it.
    EXPECT_EQ(fromDevice.SystemUtcNow, device->Peek());
    EXPECT_EQ(fromDevice.ShiftOffset, Minutes(1));
    EXPECT_EQ(fromDevice.Scale, 1);
    EXPECT_EQ(fromDevice.ServiceTimeZoneId, "Asia/Seoul");
    EXPECT_EQ(fromDevice.ServiceTimeBaseUtcOffset, Hours(9));
    EXPECT_EQ(fromDevice.UtcDateLineOffset, Hours(-5));
    EXPECT_EQ(Clock::GetSyncDataFromClock().SystemUtcNow, device->Peek() + Minutes(11));
}

TEST(DateTimeExtensionsTest, TruncateMillisecondsDropsTheFractionOfTheSecond) {
    // The extra 1234 ticks lie below a millisecond, so dropping the 789 alone would not be enough.
    const DateTime instant = DateTime(2024, 5, 6, 12, 34, 56, 789, DateTimeKind::Utc).AddTicks(1234);
    const DateTime truncated = DateTimeExtensions::TruncateMilliseconds(instant);
    EXPECT_EQ(truncated, DateTime(2024, 5, 6, 12, 34, 56));
    EXPECT_EQ(truncated.Kind(), DateTimeKind::Unspecified);
}

TEST_F(ClockTest, StopWatchMeasuresDeviceTimeFromItsStart) {
    const auto watch = SimpleStopWatch::Start();
    Clock::SetShiftOffset(Hours(5));  // the game clock does not matter
    device->Advance(TimeSpan(12'345'678));
    EXPECT_EQ(watch.Stop(), TimeSpan(12'345'678));
    // 12,345,678 ticks at 10,000 to the millisecond are 1234.5678, and the fraction is cut.
    EXPECT_EQ(watch.StopMs(), 1234);
    device->Advance(TimeSpan(10'000));
    EXPECT_EQ(watch.StopMs(), 1235);  // it never stops

    // The device now stands 1.5 ms before the start; rounding down would give -2.
    device->SetUtcNow(kWinterNoon - TimeSpan(15'000));
    EXPECT_EQ(watch.StopMs(), -1);  // truncated towards zero
}

}  // namespace
}  // namespace qel
