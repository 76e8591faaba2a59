#pragma once

// Server-synchronised time. Everything that depends on the time of day reads Clock, never the
// device: Clock corrects the device's UTC time by the difference to the server measured at
// login, can run faster or be shifted (for tests on the server side), and offers four views of
// an instant:
//
//   Clock::UtcNow()       device UTC + tune offset, scaled around the origin, + shift
//   Clock::LocalNow()     UTC + the device's standard offset (rounded to 30 minutes at start)
//   Clock::ServiceNow()   UTC + the service zone's standard offset (no daylight saving)
//   Clock::DateLineNow()  UTC + the date-line offset; its calendar date is the service day
//
// Callers that need several views of one moment take a Clock::Now once:
//
//   const Clock::Now now = Clock::Take();
//   if (now.DateLine() < promotion.End) ...
//
// Main thread only. Tests install a FakeDeviceClock with Clock::Reset.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "core/i_device_clock.h"
#include "platform/tz/time_zone.h"

namespace qel {

class Clock {
  public:
    // The sync record of the login reply.
    struct SyncData {
        // Protocol Buffers field numbers of the record.
        enum Field : int32_t {
            kSystemUtcNow = 1,
            kShiftOffset = 2,
            kScale = 3,
            kScaleOrigin = 4,
            kServiceTimeZoneId = 5,
            kServiceTimeBaseUtcOffset = 6,
            kUtcDateLineOffset = 7,
        };

        DateTime SystemUtcNow;
        TimeSpan ShiftOffset;
        int32_t Scale = 0;
        DateTime ScaleOrigin;
        std::optional<std::string> ServiceTimeZoneId;
        TimeSpan ServiceTimeBaseUtcOffset;
        TimeSpan UtcDateLineOffset;

        bool operator==(const SyncData&) const = default;
    };

    // One frozen UTC instant; the other views are computed with the clock's zones and offsets
    // when they are read.
    class Now {
      public:
        explicit Now(DateTime utc) : _utc(utc) {}
        DateTime Utc() const { return _utc; }
        DateTime Local() const { return Clock::ToLocalNow(_utc); }
        DateTime Service() const { return Clock::ToServiceNow(_utc); }
        DateTime DateLine() const { return Clock::ToDateLineNow(_utc); }

      private:
        DateTime _utc;
    };

    // Each view raises ArgumentOutOfRangeError when the reading leaves the range of instants.
    static DateTime UtcNow();
    static DateTime LocalNow() { return ToLocalNow(UtcNow()); }
    static DateTime ServiceNow() { return ToServiceNow(UtcNow()); }
    static DateTime DateLineNow() { return ToDateLineNow(UtcNow()); }

    static DateTime ToLocalNow(DateTime utc);     // of Local kind
    static DateTime ToServiceNow(DateTime utc);   // of Unspecified kind
    static DateTime ToDateLineNow(DateTime utc);  // kind kept

    static Now Take() { return Now(UtcNow()); }
    static Now Turn(DateTime utc) { return Now(utc); }

    // Applies the server's record. A record the clock could not be read with (a scale of 0 or
    // less, a service offset no zone has, or any view of now outside the range of instants) is
    // refused: it is logged as an error, every setting stays, and the result is false.
    static bool UpdateSyncData(const SyncData& data);
    // The clock's settings as a record, SystemUtcNow being the device's UTC now (GetSyncData)
    // or the clock's (GetSyncDataFromClock), for a server that hands its clock on.
    static SyncData GetSyncData();
    static SyncData GetSyncDataFromClock();

    static TimeSpan TuneOffset();
    static void SetTuneOffset(TimeSpan value);
    static TimeSpan ShiftOffset();
    static void SetShiftOffset(TimeSpan value);
    static int32_t Scale();
    static void SetScale(int32_t value);
    static DateTime ScaleOrigin();
    static void SetScaleOrigin(DateTime value);
    static TimeSpan UtcDateLineOffset();
    static void SetUtcDateLineOffset(TimeSpan value);
    static const platform::TimeZone& LocalTimeZone();
    static void SetLocalTimeZone(platform::TimeZone zone);
    static const platform::TimeZone& ServiceTimeZone();
    static void SetServiceTimeZone(platform::TimeZone zone);
    // 1900-01-01 00:00:00, of Unspecified kind.
    static DateTime ServiceMinTime();

    // Starts over on a device clock (null: the system's), as at the first use: no correction,
    // and "Local" and "Service" zones with the device's offset rounded to 30 minutes.
    static void Reset(std::shared_ptr<IDeviceClock> device = nullptr);
    static IDeviceClock& Device();
};

}  // namespace qel
