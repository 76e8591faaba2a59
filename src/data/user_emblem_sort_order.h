#pragma once

#include "data/user_emblem.h"

namespace qel::GameCommon::Model {

// The order of held emblems wherever the run needs the last one (removal, replacement by items, the
// emblem views): Tier descending, then Level descending, then LevelUpOrder ascending.
class UserEmblemSortOrder {
  public:
    // Negative when x sorts before y; 0 only when all three are equal.
    static int Compare(const UserEmblem& x, const UserEmblem& y) {
        if (x.Tier != y.Tier) return x.Tier > y.Tier ? -1 : 1;
        if (x.Level != y.Level) return x.Level > y.Level ? -1 : 1;
        if (x.LevelUpOrder != y.LevelUpOrder) return x.LevelUpOrder < y.LevelUpOrder ? -1 : 1;
        return 0;
    }

    bool operator()(const UserEmblem& x, const UserEmblem& y) const { return Compare(x, y) < 0; }
};

}  // namespace qel::GameCommon::Model
