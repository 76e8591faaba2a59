#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "userdata/enveloped_object.h"
#include "userdata/i_user_data.h"
#include "userdata/trackable_poco_tracker.h"
#include "userdata/user_permission.h"

namespace qel::Vrel::PellanSupport::GameCommon::Model {

// The byte form of a user-record tracker: the new value of each changed property, no old values.
class TrackableUserDataTrackerSurrogate {
  public:
    using Tracker = TrackablePocoTracker<IUserData>;

    std::optional<EnvelopedObject<std::optional<std::string>>> Tag;
    std::optional<EnvelopedObject<UserPermission>> Permission;
    std::optional<EnvelopedObject<DateTime>> RegisterTime;
    std::optional<EnvelopedObject<std::optional<std::string>>> Name;
    std::optional<EnvelopedObject<int32_t>> GemCash;
    std::optional<EnvelopedObject<int32_t>> GemEvent;
    std::optional<EnvelopedObject<int32_t>> FateLevel;

    // Null for null. Properties are matched by name; a change of another name is skipped.
    static std::shared_ptr<TrackableUserDataTrackerSurrogate> Convert(const Tracker* tracker);
    // A change with a null old value per present envelope, in field order; null for null.
    static std::shared_ptr<Tracker> Convert(const TrackableUserDataTrackerSurrogate* surrogate);
    // The same changes added to an empty tracker's change map.
    void FillTracker(Tracker& tracker) const;
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Model
