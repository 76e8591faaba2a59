#pragma once

// The battle's side of the run: the adventure's event context as what a battle reads of its stage event
// (the difficulty, whether it is a boss event) and changes of the run (retreats, revivals), and the
// changes a finished battle hands back (HP and the skills' remaining uses).
//
//   auto run = std::make_shared<EventBattleRun>(eventContext);
//   BattleContext context(run, monsterRow, turnDuration, rewardGold, reward, adventure.CheckFreePass);
//   context.Run = run;
//   ... the fight road ...
//   ApplyBattleChanges(eventContext, context);

#include <memory>

#include "adventure/stage_event_system/event_context.h"
#include "battle/battle_context.h"
#include "battle/i_battle_run.h"

namespace qel {

namespace Vrel::Game {
class AdventureContext;
}

class EventBattleRun final : public IBattleRun, public IBattleEventContext {
  public:
    // The event context outlives the battle (it is the stage event being played).
    explicit EventBattleRun(Vrel::Game::Data::StageEventSystem::EventContext& event) : _event(event) {}

    const Vrel::PellanSupport::GameCommon::Data::IDifficultySpec* GetDifficultySpec() const override;
    bool IsBossEvent() const override;
    int32_t MaxRetreatCount() const override;
    int32_t RetreatCount() const override;
    void SetRetreatCount(int32_t count) override;
    int32_t RevivedCount() const override;
    void SetRevivedCount(int32_t count) override;
    GameCommon::Data::ClassType Class() const override;
    const Vrel::Game::AdventureContext* Adventure() const override { return Run(); }

  private:
    Vrel::Game::AdventureContext* Run() const;

    Vrel::Game::Data::StageEventSystem::EventContext& _event;
};

// The run's HP becomes the player's and every held skill takes the player's remaining uses.
void ApplyBattleChanges(Vrel::Game::Data::StageEventSystem::EventContext& event, const BattleContext& context);

}  // namespace qel
