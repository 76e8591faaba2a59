#pragma once

// A run: its state, the act's stage, the event being played, the choices it began with, and the run's
// play-log copy of the account, into which it records what the server must later apply. The three
// contexts point back at each other: StageContext.AdventureContext and EventContext.StageContext.

#include <cstdint>
#include <memory>
#include <string>

#include "adventure/adventure_context.h"
#include "adventure/stage_context.h"
#include "adventure/stage_event_system/event_context.h"
#include "adventure/stage_event_system/stage_event_selector.h"
#include "core/record_declaration.h"
#include "data/pellan_support/difficulty.h"
#include "userdata/trackable_user_context.h"

namespace qel::Vrel::Game {

class GameContext {
  public:
    using DifficultyKind = PellanSupport::GameCommon::Data::Difficulty::Kind;

    bool IsRestored = false;
    // Base64 of the play-log change set; set by each save, emptied by loading.
    std::string LogUcContextChanges;
    int32_t CharacterTableId = 0;
    int32_t ScenarioTableId = 0;
    DifficultyKind Difficulty{};
    std::shared_ptr<Vrel::Game::AdventureContext> AdventureContext;
    std::shared_ptr<Vrel::Game::StageContext> StageContext;
    std::shared_ptr<Data::StageEventSystem::EventContext> EventContext;

    // Not saved: made again at every start of the run.
    std::shared_ptr<PellanSupport::GameCommon::Model::TrackableUserContext> LogUc;
    std::unique_ptr<Data::StageEventSystem::StageEventSelector> StageEventSelector;
    std::shared_ptr<const PellanSupport::GameCommon::Data::Difficulty> DifficultiySpec;

    const GameCommon::Data::IStats* PlayerStats() const { return AdventureContext.get(); }

    // Sets the back links; false when a part is missing.
    bool Link();

    static auto Members() {
        return DeclareRecord<GameContext>(
            "Vrel.Game.GameContext", Member("IsRestored", &GameContext::IsRestored),
            Member("LogUcContextChanges", &GameContext::LogUcContextChanges),
            Member("CharacterTableId", &GameContext::CharacterTableId),
            Member("ScenarioTableId", &GameContext::ScenarioTableId), Member("Difficulty", &GameContext::Difficulty),
            Member("AdventureContext", &GameContext::AdventureContext),
            Member("StageContext", &GameContext::StageContext), Member("EventContext", &GameContext::EventContext));
    }
};

}  // namespace qel::Vrel::Game
