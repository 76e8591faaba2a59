#pragma once

// A monster's stats under the run's difficulty: attack and hp scaled and rounded half to even in single
// precision, the chances scaled, defense and critical damage as they are.

#include "adventure/trained_stats.h"
#include "data/monster.h"
#include "data/pellan_support/i_difficulty_spec.h"

namespace qel::Vrel::Game {

class MonsterExtensions {
  public:
    MonsterExtensions() = delete;
    // spec null: every rate 1.
    static TrainedStats GetStatsWithDifficulty(const GameCommon::Data::Monster& monster,
                                               const PellanSupport::GameCommon::Data::IDifficultySpec* spec);
};

}  // namespace qel::Vrel::Game
