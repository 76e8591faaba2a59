#include "userdata/trackable_user_data_tracker_surrogate.h"

#include <string_view>

#include "userdata/trackable_user_data.h"

namespace qel::Vrel::PellanSupport::GameCommon::Model {

namespace {

template <class T>
void Envelope(std::optional<EnvelopedObject<T>>& slot, const TrackedValue& value) {
    slot = EnvelopedObject<T>{value.As<T>()};
}

template <class T>
void Unwrap(TrackableUserDataTrackerSurrogate::Tracker& tracker, const TrackedProperty& property,
            const std::optional<EnvelopedObject<T>>& slot) {
    if (slot) tracker.ChangeMap.Set(&property, {TrackedValue(), TrackedValue(slot->Value)});
}

}  // namespace

std::shared_ptr<TrackableUserDataTrackerSurrogate> TrackableUserDataTrackerSurrogate::Convert(const Tracker* tracker) {
    if (tracker == nullptr) return nullptr;
    auto s = std::make_shared<TrackableUserDataTrackerSurrogate>();
    for (const auto& [property, change] : tracker->ChangeMap) {
        const std::string_view name = property->Name();
        if (name == "Tag") {
            Envelope(s->Tag, change.NewValue);
        } else if (name == "Permission") {
            Envelope(s->Permission, change.NewValue);
        } else if (name == "RegisterTime") {
            Envelope(s->RegisterTime, change.NewValue);
        } else if (name == "Name") {
            Envelope(s->Name, change.NewValue);
        } else if (name == "GemCash") {
            Envelope(s->GemCash, change.NewValue);
        } else if (name == "GemEvent") {
            Envelope(s->GemEvent, change.NewValue);
        } else if (name == "FateLevel") {
            Envelope(s->FateLevel, change.NewValue);
        }
    }
    return s;
}

std::shared_ptr<TrackableUserDataTrackerSurrogate::Tracker> TrackableUserDataTrackerSurrogate::Convert(
    const TrackableUserDataTrackerSurrogate* surrogate) {
    if (surrogate == nullptr) return nullptr;
    auto tracker = std::make_shared<Tracker>();
    surrogate->FillTracker(*tracker);
    return tracker;
}

void TrackableUserDataTrackerSurrogate::FillTracker(Tracker& tracker) const {
    const auto& p = TrackableUserData::PropertyTable();
    Unwrap(tracker, p.Tag, Tag);
    Unwrap(tracker, p.Permission, Permission);
    Unwrap(tracker, p.RegisterTime, RegisterTime);
    Unwrap(tracker, p.Name, Name);
    Unwrap(tracker, p.GemCash, GemCash);
    Unwrap(tracker, p.GemEvent, GemEvent);
    Unwrap(tracker, p.FateLevel, FateLevel);
}

}  // namespace qel::Vrel::PellanSupport::GameCommon::Model
