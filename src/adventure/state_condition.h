#pragma once

// The condition inputs over the running game, read at the moment they are asked: the selector, the
// conditions of events and actions and the script player all see the run through it. One per run.

#include <memory>

#include "adventure/game_context.h"
#include "adventure/stage_event_system/i_parameter.h"

namespace qel::Vrel::Game {

class StateCondition final : public Data::StageEventSystem::IParameter {
  public:
    // The run must outlive the adapter.
    explicit StateCondition(const GameContext& gameContext) : _gameContext(gameContext) {}

    // The stage's forced next event, or null.
    std::shared_ptr<const GameCommon::Data::StageEvent> GetNext() const override;
    // The play count of the run's play-log copy: the account's at the start of the run plus this run.
    int32_t GetPlayCount() const override;
    int32_t GetAct() const override;
    int32_t GetProgress() const override;
    int32_t GetHp() const override;
    int32_t GetGold() const override;
    int32_t GetCharacter() const override { return _gameContext.CharacterTableId; }
    const OrderedDictionary<int32_t, GameCommon::Model::UserStageEventFlag>& GetFlags() const override;

  private:
    const GameContext& _gameContext;
};

}  // namespace qel::Vrel::Game
