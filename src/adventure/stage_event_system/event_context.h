#pragma once

// The record of the stage event being played: which event, its stage and run, the run's difficulty, the
// prices of the last choice, and the reward offers the reward dialog made during the event (kept so that
// a resumed run shows the same offers again).
//
//   auto [index, offer] = context.DequeueRewardContext();   // a restored offer first, else the next index
//   context.SetRewardContext(index, newOffer);

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/ordered_dictionary.h"
#include "core/record_declaration.h"
#include "data/goods.h"
#include "data/pellan_support/i_difficulty_spec.h"
#include "data/stage_event.h"

namespace qel::Vrel::Game {
class StageContext;
}

namespace qel::Vrel::Game::Data::StageEventSystem {

class EventContext {
  public:
    using StageEventAlias = GameCommon::Data::StageEventAlias;
    using RewardContextMapType = OrderedDictionary<int32_t, std::string>;

    std::optional<StageEventAlias> Current;
    int32_t CurrentActorIndex = 0;

    // Not saved.
    std::shared_ptr<const PellanSupport::GameCommon::Data::IDifficultySpec> DifficultySpec;
    // The prices of the last choice; none before the first.
    std::optional<std::vector<GameCommon::Data::Goods>> PriceList;
    // The act's stage state; not owned.
    Vrel::Game::StageContext* StageContext = nullptr;
    // Saved under its own key.
    std::optional<RewardContextMapType> RewardContextMap;
    std::optional<std::deque<std::pair<int32_t, std::string>>> RestoredRewardContextList;

    // A restored offer while any is left; else (the number of stored offers, none).
    std::pair<int32_t, std::optional<std::string>> DequeueRewardContext();
    void SetRewardContext(int32_t index, std::string context);
    // After reading a saved run: empty aliases for a missing Next and Boss, an empty map for a missing
    // one, and the map's offers in ascending index order as the queue to show again.
    void RestoreAfterDeserialization();

    static auto Members() {
        using Place = std::optional<StageEventAlias>;
        return DeclareRecord<EventContext>(
            "Vrel.Game.Data.StageEventSystem.EventContext",
            PropertyDeclaration<EventContext, Place>(
                "Current", [](const EventContext& e) { return e.Current && e.Current->Value ? e.Current : std::nullopt; },
                [](EventContext& e, Place v) { e.Current = std::move(v); }),
            Member("CurrentActorIndex", &EventContext::CurrentActorIndex));
    }
};

// A fighter's skill as it left the fight.
struct FoughtSkill {
    int32_t SkillId = 0;
    int32_t Amount = 0;
};

class EventContextExtension {
  public:
    EventContextExtension() = delete;

    // The run's hp; 0 without a run.
    static int32_t GetHp(const EventContext& context);
    // After a fight: the run's hp becomes the fighter's (within its limits) and each held skill takes the
    // fighter's remaining uses. Status effects and cool-downs stay in the fight.
    static void ApplyChanges(EventContext& context, int32_t fighterHp, std::span<const FoughtSkill> skills);
};

}  // namespace qel::Vrel::Game::Data::StageEventSystem
