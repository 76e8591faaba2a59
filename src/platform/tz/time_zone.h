#pragma once

// Time zones as the game's clock needs them: an id, two names and a standard offset from
// UTC. A zone is either one of the system's time-zone database (zoneinfo, read through
// Howard Hinnant's date/tz) or a fixed offset made on the spot.

#include <optional>
#include <string>
#include <string_view>

#include "base/date_time.h"

namespace date {
class time_zone;
}

namespace qel::platform {

class TimeZone {
  public:
    // A zone with one offset all year. ArgumentOutOfRangeError naming "baseUtcOffset" unless the
    // offset is whole minutes within ±14 hours.
    static TimeZone CreateCustomTimeZone(std::string id, TimeSpan baseUtcOffset, std::string displayName,
                                         std::string standardName);
    // The database zone of an id ("Asia/Seoul"); nullopt for an empty or unknown id and when
    // the database cannot be read. Its base offset is the standard (daylight-saving-free)
    // offset in force now.
    static std::optional<TimeZone> FindSystemTimeZoneById(std::string_view id);

    const std::string& Id() const { return _id; }
    const std::string& DisplayName() const { return _displayName; }
    const std::string& StandardName() const { return _standardName; }
    TimeSpan BaseUtcOffset() const { return _baseUtcOffset; }
    // The offset at an instant read as UTC, daylight saving included; a fixed zone's is its base.
    TimeSpan GetUtcOffset(DateTime utc) const;
    bool IsFromDatabase() const { return _zone != nullptr; }

  private:
    TimeZone() = default;

    std::string _id;
    std::string _displayName;
    std::string _standardName;
    TimeSpan _baseUtcOffset;
    const date::time_zone* _zone = nullptr;
};

// The device's own offset from UTC at an instant read as UTC (the TZ variable, else
// /etc/localtime), daylight saving included.
TimeSpan LocalUtcOffset(DateTime utc);

}  // namespace qel::platform
