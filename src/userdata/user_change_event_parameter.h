#pragma once

#include <memory>

#include "core/i_game_event_parameter.h"
#include "userdata/i_user_data.h"
#include "userdata/trackable_poco_tracker.h"

namespace qel::Vrel {

// The user-record changes just applied. Each change-map entry is keyed by the changed
// property; after a change set only FateLevel carries its old value.
class UserChangeEventParameter final : public IGameEventParameter {
  public:
    using Tracker = TrackablePocoTracker<PellanSupport::GameCommon::Model::IUserData>;

    explicit UserChangeEventParameter(std::shared_ptr<const Tracker> userTracker)
        : UserTracker(std::move(userTracker)) {}

    // One empty tracker, made once: the parameter of a whole-account replacement.
    static const std::shared_ptr<const Tracker>& Empty();

    std::shared_ptr<const Tracker> UserTracker;
};

}  // namespace qel::Vrel
