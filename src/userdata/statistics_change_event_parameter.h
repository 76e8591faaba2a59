#pragma once

#include <memory>

#include "core/i_game_event_parameter.h"
#include "userdata/i_user_statistics.h"
#include "userdata/trackable_poco_tracker.h"

namespace qel::Vrel {

// The statistics changes just applied; after a change set only FateExp carries its old value.
class StatisticsChangeEventParameter final : public IGameEventParameter {
  public:
    using Tracker = TrackablePocoTracker<PellanSupport::GameCommon::Model::IUserStatistics>;

    explicit StatisticsChangeEventParameter(std::shared_ptr<const Tracker> statisticsTracker)
        : StatisticsTracker(std::move(statisticsTracker)) {}

    // One empty tracker, made once: the parameter of a whole-account replacement.
    static const std::shared_ptr<const Tracker>& Empty();

    std::shared_ptr<const Tracker> StatisticsTracker;
};

}  // namespace qel::Vrel
