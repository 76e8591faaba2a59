#pragma once

// The inputs of one battle and the way its result goes back: the two fighters, the monster's row, the
// pace of the screen, what a won fight gives and how a free revival is asked for. The adventure builds
// it for a fight element; the battle controller reads it.
//
//   BattleContext context(eventContext, monster, turnDuration, monster->RewardGold, reward, checkFreePass);
//   context.Player->Init(stats, display, emblems, skills);
//   context.Monster->Init(monsterStats, *monster, monsterEmblems, monsterSkills);
//   context.Monster->SetProbSkills(monster->Skill);

#include <functional>
#include <memory>
#include <optional>

#include "battle/i_battle_run.h"
#include "battle/monster_entry.h"
#include "battle/player_entry.h"
#include "data/goods.h"
#include "data/monster.h"
#include "data/pellan_support/i_difficulty_spec.h"
#include "data/reward.h"

namespace qel {

// What a battle reads of the stage event that started it; the adventure's event context provides it.
class IBattleEventContext {
  public:
    virtual ~IBattleEventContext() = default;

    // The run's difficulty, or null for none (every rate 1).
    virtual const Vrel::PellanSupport::GameCommon::Data::IDifficultySpec* GetDifficultySpec() const = 0;

  protected:
    IBattleEventContext() = default;
    IBattleEventContext(const IBattleEventContext&) = default;
    IBattleEventContext& operator=(const IBattleEventContext&) = default;
};

class BattleContext {
  public:
    // Handed a callback that receives whether a free revival pass applies; it answers before returning.
    using CheckFreePassCallback = std::function<void(const std::function<void(bool)>& onResult)>;

    // A new PlayerEntry and a new MonsterEntry, both still to be initialised.
    BattleContext(std::shared_ptr<const IBattleEventContext> eventContext,
                  std::shared_ptr<const GameCommon::Data::Monster> monsterSpec, float turnDuration,
                  std::optional<GameCommon::Data::Goods> rewardGold,
                  std::shared_ptr<const GameCommon::Data::Reward> randomReward, CheckFreePassCallback checkFreePass)
        : EventContext(std::move(eventContext)),
          Player(std::make_shared<PlayerEntry>()),
          Monster(std::make_shared<MonsterEntry>()),
          MonsterSpec(std::move(monsterSpec)),
          TurnDuration(turnDuration),
          RewardGold(std::move(rewardGold)),
          RandomReward(std::move(randomReward)),
          CheckFreePass(std::move(checkFreePass)) {}

    std::shared_ptr<const IBattleEventContext> EventContext;
    std::shared_ptr<PlayerEntry> Player;
    std::shared_ptr<MonsterEntry> Monster;
    std::shared_ptr<const GameCommon::Data::Monster> MonsterSpec;
    // Seconds of game time each screen update lasts at least.
    float TurnDuration = 0;
    std::optional<GameCommon::Data::Goods> RewardGold;
    std::shared_ptr<const GameCommon::Data::Reward> RandomReward;
    bool GiveupRevival = false;
    CheckFreePassCallback CheckFreePass;
    // The run's retreats and revivals; without one the battle offers neither.
    std::shared_ptr<IBattleRun> Run;
};

}  // namespace qel
