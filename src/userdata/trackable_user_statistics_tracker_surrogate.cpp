/*
 * Converts a statistics-record tracker to its byte form and back. One static field map serves both
 * directions: Read copies changes into a surrogate's envelopes, and Fill turns envelopes into
 * changes on a tracker.
 */
#include "userdata/trackable_user_statistics_tracker_surrogate.h"

#include "userdata/detail/poco_surrogate_fields.h"
#include "userdata/trackable_user_statistics.h"

namespace qel::Vrel::PellanSupport::GameCommon::Model {

namespace {

using Surrogate = TrackableUserStatisticsTrackerSurrogate;

// Built on first use and then shared by all conversions. Four of the members have the same type,
// so only the label keeps, say, PlayCount and FateExp apart.
const PocoSurrogateFields<Surrogate, IUserStatistics>& Fields() {
    static const PocoSurrogateFields<Surrogate, IUserStatistics> fields{
        TrackableUserStatistics::PropertyList(),
        {
            SurrogateField<&Surrogate::PlayCount>("PlayCount"),
            SurrogateField<&Surrogate::HardestCleared>("HardestCleared"),
            SurrogateField<&Surrogate::FateExp>("FateExp"),
            SurrogateField<&Surrogate::DailyExpEarnCount>("DailyExpEarnCount"),
            SurrogateField<&Surrogate::ExpEarnDate>("ExpEarnDate"),
        },
    };
    return fields;
}

}  // namespace

std::shared_ptr<TrackableUserStatisticsTrackerSurrogate> TrackableUserStatisticsTrackerSurrogate::Convert(
    const Tracker* tracker) {
    if (tracker == nullptr) return nullptr;
    auto s = std::make_shared<TrackableUserStatisticsTrackerSurrogate>();
    // Read starts from a surrogate with no envelope present, so what is present afterwards comes
    // from this tracker.
    Fields().Read(*tracker, *s);
    return s;
}

std::shared_ptr<TrackableUserStatisticsTrackerSurrogate::Tracker> TrackableUserStatisticsTrackerSurrogate::Convert(
    const TrackableUserStatisticsTrackerSurrogate* surrogate) {
    // A null surrogate gives a null tracker, whereas one without envelopes gives a tracker that
    // holds no changes.
    if (surrogate == nullptr) return nullptr;
    auto tracker = std::make_shared<Tracker>();
    surrogate->FillTracker(*tracker);
    return tracker;
}

// Can also be called directly by code that already has an empty tracker to fill.
void TrackableUserStatisticsTrackerSurrogate::FillTracker(Tracker& tracker) const {
    Fields().Fill(*this, tracker);
}

}  // namespace qel::Vrel::PellanSupport::GameCommon::Model
