#pragma once

// The saved run's JSON: compact, members equal to their default left out, only writable members, in
// their declared order; read back with the shared reader, "$type" tags ignored.
//
//   std::string json = GameContextHelper::Serialize(context);     // LogUcContextChanges refreshed first
//   auto [restored, accepted] = GameContextHelper::Deserialize(json, offers, keeper);
//
// Reading links the contexts, repairs what the run loop expects (empty aliases, an empty offer map, the
// queue of offers to show again, fate level at least 1, emblem tiers) and rebuilds the run's play-log
// copy: the keeper's current account with a new tracker, into which the saved change set is replayed.
// Anything that goes wrong gives (null, false): text that is not JSON or not a run, a missing part, an
// event that no longer resolves, or a change set that holds more than a run records (an edited save
// cannot grant gems or ownership this way).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "adventure/game_context.h"
#include "core/json_serializer_settings.h"
#include "userdata/trackable_user_context_keeper.h"

namespace qel::Vrel::Game {

class GameContextHelper {
  public:
    GameContextHelper() = delete;
    using RewardContextMap = Data::StageEventSystem::EventContext::RewardContextMapType;

    static const JsonSerializerSettings& SerializerSettings();

    static std::string Serialize(GameContext& context);
    static std::pair<std::shared_ptr<GameContext>, bool> Deserialize(
        std::string_view json, std::optional<RewardContextMap> rewardContextMap,
        const Vrel::TrackableUserContextKeeper* remoteKeeper);
};

}  // namespace qel::Vrel::Game
