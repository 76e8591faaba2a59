/*
 * Converts a user-record tracker to its byte form and back. Both directions go through one static
 * field map that ties each surrogate member to a property name: Read fills a surrogate from a
 * tracker, and Fill does the reverse.
 */
#include "userdata/trackable_user_data_tracker_surrogate.h"

#include "userdata/detail/poco_surrogate_fields.h"
#include "userdata/trackable_user_data.h"

namespace qel::Vrel::PellanSupport::GameCommon::Model {

namespace {

using Surrogate = TrackableUserDataTrackerSurrogate;

// Each label must name the property its member stands for. GemCash, GemEvent and FateLevel share
// one type, so a wrong label among them would still compile and carry the value under another
// property.
const PocoSurrogateFields<Surrogate, IUserData>& Fields() {
    static const PocoSurrogateFields<Surrogate, IUserData> fields{
        TrackableUserData::PropertyList(),
        {
            SurrogateField<&Surrogate::Tag>("Tag"),
            SurrogateField<&Surrogate::Permission>("Permission"),
            SurrogateField<&Surrogate::RegisterTime>("RegisterTime"),
            SurrogateField<&Surrogate::Name>("Name"),
            SurrogateField<&Surrogate::GemCash>("GemCash"),
            SurrogateField<&Surrogate::GemEvent>("GemEvent"),
            SurrogateField<&Surrogate::FateLevel>("FateLevel"),
        },
    };
    return fields;
}

}  // namespace

std::shared_ptr<TrackableUserDataTrackerSurrogate> TrackableUserDataTrackerSurrogate::Convert(const Tracker* tracker) {
    if (tracker == nullptr) return nullptr;
    auto s = std::make_shared<TrackableUserDataTrackerSurrogate>();
    // A new surrogate starts with its envelopes absent, so an unchanged property stays absent
    // rather than being sent as 0.
    Fields().Read(*tracker, *s);
    return s;
}

std::shared_ptr<TrackableUserDataTrackerSurrogate::Tracker> TrackableUserDataTrackerSurrogate::Convert(
    const TrackableUserDataTrackerSurrogate* surrogate) {
    if (surrogate == nullptr) return nullptr;
    auto tracker = std::make_shared<Tracker>();
    // The tracker made just above meets FillTracker's need for an empty change map.
    surrogate->FillTracker(*tracker);
    return tracker;
}

void TrackableUserDataTrackerSurrogate::FillTracker(Tracker& tracker) const {
    Fields().Fill(*this, tracker);
}

}  // namespace qel::Vrel::PellanSupport::GameCommon::Model
