#pragma once

// The goods a reward offers: its entries that the run accepts and that were not just shown, topped up
// with GameRule.Reward.Fallbacks when too few remain, drawn by weight without replacement.

#include <optional>
#include <vector>

#include "data/goods.h"
#include "data/i_reward.h"
#include "data/reward.h"

namespace qel::Vrel::Game {

class RewardExtensions {
  public:
    RewardExtensions() = delete;

    // exclude: the cards shown last (by id only, whatever their kind); null excludes nothing. The result
    // has min(PickCount, candidates) goods.
    static std::vector<GameCommon::Data::Goods> Pick(const GameCommon::Data::IReward& reward,
                                                     const std::vector<GameCommon::Data::Goods>* exclude,
                                                     const GameCommon::Data::Reward::IFilter& filter);
};

}  // namespace qel::Vrel::Game
