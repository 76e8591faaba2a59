#pragma once

// A monster's stats at a difficulty: attack, hp and max hp scaled and rounded half to even, the critical
// and dodge chances scaled in single precision, defense and critical damage unchanged. Without a
// difficulty every rate is 1.
//
//   TrainedStats stats = MonsterExtensions::GetStatsWithDifficulty(*monster, difficulty);

#include "battle/trained_stats.h"
#include "data/monster.h"
#include "data/pellan_support/i_difficulty_spec.h"

namespace qel {

class MonsterExtensions {
  public:
    MonsterExtensions() = delete;

    // The monster row is the origin of the result and must outlive it.
    static TrainedStats GetStatsWithDifficulty(const GameCommon::Data::Monster& monster,
                                               const Vrel::PellanSupport::GameCommon::Data::IDifficultySpec* spec);
};

}  // namespace qel
