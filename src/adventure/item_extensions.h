#pragma once

// Whether an item's replacements can be made: every emblem it replaces must be held at its level or
// higher (id 0 is the held emblem that sorts last).

#include <cstdint>

#include "base/ordered_dictionary.h"
#include "data/item.h"
#include "data/user_emblem.h"

namespace qel::Vrel::Game {

class ItemExtensions {
  public:
    ItemExtensions() = delete;
    using Emblems = OrderedDictionary<int32_t, GameCommon::Model::UserEmblem>;

    // True without a Replacing list; emblem goods whose id is no emblem row (and not 0) and goods of
    // other kinds are ignored.
    static bool CanReplace(const GameCommon::Data::Item& item, const Emblems& emblems);
    static bool CanReplaceEmblem(int32_t id, int32_t level, const Emblems& emblems);
};

}  // namespace qel::Vrel::Game
