#include "userdata/trackable_user_statistics_tracker_surrogate.h"

#include <string_view>

#include "userdata/trackable_user_statistics.h"

namespace qel::Vrel::PellanSupport::GameCommon::Model {

namespace {

template <class T>
void Envelope(std::optional<EnvelopedObject<T>>& slot, const TrackedValue& value) {
    slot = EnvelopedObject<T>{value.As<T>()};
}

template <class T>
void Unwrap(TrackableUserStatisticsTrackerSurrogate::Tracker& tracker, const TrackedProperty& property,
            const std::optional<EnvelopedObject<T>>& slot) {
    if (slot) tracker.ChangeMap.Set(&property, {TrackedValue(), TrackedValue(slot->Value)});
}

}  // namespace

std::shared_ptr<TrackableUserStatisticsTrackerSurrogate> TrackableUserStatisticsTrackerSurrogate::Convert(
    const Tracker* tracker) {
    if (tracker == nullptr) return nullptr;
    auto s = std::make_shared<TrackableUserStatisticsTrackerSurrogate>();
    for (const auto& [property, change] : tracker->ChangeMap) {
        const std::string_view name = property->Name();
        if (name == "PlayCount") {
            Envelope(s->PlayCount, change.NewValue);
        } else if (name == "HardestCleared") {
            Envelope(s->HardestCleared, change.NewValue);
        } else if (name == "FateExp") {
            Envelope(s->FateExp, change.NewValue);
        } else if (name == "DailyExpEarnCount") {
            Envelope(s->DailyExpEarnCount, change.NewValue);
        } else if (name == "ExpEarnDate") {
            Envelope(s->ExpEarnDate, change.NewValue);
        }
    }
    return s;
}

std::shared_ptr<TrackableUserStatisticsTrackerSurrogate::Tracker> TrackableUserStatisticsTrackerSurrogate::Convert(
    const TrackableUserStatisticsTrackerSurrogate* surrogate) {
    if (surrogate == nullptr) return nullptr;
    auto tracker = std::make_shared<Tracker>();
    surrogate->FillTracker(*tracker);
    return tracker;
}

void TrackableUserStatisticsTrackerSurrogate::FillTracker(Tracker& tracker) const {
    const auto& p = TrackableUserStatistics::PropertyTable();
    Unwrap(tracker, p.PlayCount, PlayCount);
    Unwrap(tracker, p.HardestCleared, HardestCleared);
    Unwrap(tracker, p.FateExp, FateExp);
    Unwrap(tracker, p.DailyExpEarnCount, DailyExpEarnCount);
    Unwrap(tracker, p.ExpEarnDate, ExpEarnDate);
}

}  // namespace qel::Vrel::PellanSupport::GameCommon::Model
