/*
 * Gathers eligible entries in the reward's own order and gives the whole list to ProbItemPicker in
 * a single draw, so one entry's chance depends on which others got through.
 */
#include "adventure/reward_extensions.h"

#include <algorithm>

#include "data/game_rule.h"
#include "data/prob_item_picker.h"

namespace qel::Vrel::Game {

std::vector<GameCommon::Data::Goods> RewardExtensions::Pick(const GameCommon::Data::IReward& reward,
                                                            const std::vector<GameCommon::Data::Goods>* exclude,
                                                            const GameCommon::Data::Reward::IFilter& filter) {
    using namespace GameCommon::Data;
    std::vector<std::shared_ptr<ProbGoods>> candidates;
    for (const auto& entry : reward.GetRewards()) {
        if (!entry || !entry->Item) continue;
        const Goods& goods = *entry->Item;
        if (exclude != nullptr &&
            std::any_of(exclude->begin(), exclude->end(), [&](const Goods& shown) { return shown.Id == goods.Id; })) {
            continue;
        }
        if (filter.IsEligible(goods)) candidates.push_back(entry);
    }
    // A negative pick count becomes 0, which also keeps the fallbacks out and gives an empty
    // result.
    const int32_t pickCount = std::max(0, reward.GetPickCount());
    // Fallbacks pass neither exclude nor filter, so a card just shown can return through them.
    // With PickCount 3 and two eligible entries, the draw runs over those two plus every non-empty
    // fallback; nothing reserves the two a place.
    if (static_cast<int64_t>(candidates.size()) < pickCount) {
        for (const auto& entry : GameRule::Data()->Reward.Fallbacks) {
            if (entry && entry->Item) candidates.push_back(entry);
        }
    }
    const int count = static_cast<int>(std::min<int64_t>(pickCount, static_cast<int64_t>(candidates.size())));
    const auto picked = ProbItemPicker<std::optional<Goods>>::PickMultiple(candidates, count);
    std::vector<Goods> goods;
    if (picked) {
        for (const auto& one : *picked) {
            if (one) goods.push_back(*one);
        }
    }
    return goods;
}

}  // namespace qel::Vrel::Game
