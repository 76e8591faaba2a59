#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "base/date_time.h"
#include "userdata/enveloped_object.h"
#include "userdata/i_user_statistics.h"
#include "userdata/trackable_poco_tracker.h"

namespace qel::Vrel::PellanSupport::GameCommon::Model {

// The byte form of a statistics-record tracker, shaped like the user record's.
class TrackableUserStatisticsTrackerSurrogate {
  public:
    using Tracker = TrackablePocoTracker<IUserStatistics>;

    std::optional<EnvelopedObject<int32_t>> PlayCount;
    std::optional<EnvelopedObject<int32_t>> HardestCleared;
    std::optional<EnvelopedObject<int32_t>> FateExp;
    std::optional<EnvelopedObject<int32_t>> DailyExpEarnCount;
    std::optional<EnvelopedObject<DateTime>> ExpEarnDate;

    static std::shared_ptr<TrackableUserStatisticsTrackerSurrogate> Convert(const Tracker* tracker);
    static std::shared_ptr<Tracker> Convert(const TrackableUserStatisticsTrackerSurrogate* surrogate);
    // The same changes added to an empty tracker's change map.
    void FillTracker(Tracker& tracker) const;
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Model
