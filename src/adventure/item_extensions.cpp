/*
 * Answers whether the held emblems cover an item's replacements, stopping at the first one that is
 * absent or below the level asked, which Count carries.
 */
#include "adventure/item_extensions.h"

#include "data/emblem.h"
#include "data/goods_type.h"
#include "data/user_emblem_sort_order.h"

namespace qel::Vrel::Game {

bool ItemExtensions::CanReplace(const GameCommon::Data::Item& item, const Emblems& emblems) {
    for (const auto& goods : item.Replacing) {
        if (!goods || goods->Type != &GameCommon::Data::GoodsType::Emblem) continue;
        if (goods->Id != 0 && !GameCommon::Data::Emblem::Table()->ContainsKey(goods->Id)) continue;
        if (!CanReplaceEmblem(goods->Id, goods->Count, emblems)) return false;
    }
    return true;
}

bool ItemExtensions::CanReplaceEmblem(int32_t id, int32_t level, const Emblems& emblems) {
    const GameCommon::Model::UserEmblem* held = nullptr;
    if (id == 0) {
        for (const auto& emblem : emblems.Values()) {
            // With >= a tie moves on to the later emblem: if B follows A and compares equal, B is
            // the one whose level counts.
            if (held == nullptr || GameCommon::Model::UserEmblemSortOrder::Compare(emblem, *held) >= 0) held = &emblem;
        }
    } else {
        held = emblems.Find(id);
    }
    return held != nullptr && held->Level >= level;
}

}  // namespace qel::Vrel::Game
