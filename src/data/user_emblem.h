#pragma once

#include <cstdint>

#include "core/record_declaration.h"

namespace qel::GameCommon::Model {

// An emblem a run holds (keyed by the emblem id).
struct UserEmblem {
    // The Tier of the emblem's effect at the held level.
    int32_t Tier = 0;
    int32_t Level = 0;
    // Grows with the order in which emblems reached their level.
    int32_t LevelUpOrder = 0;

    static auto Members() {
        return DeclareRecord<UserEmblem>("GameCommon.Model.UserEmblem", Member("Tier", &UserEmblem::Tier),
                                         Member("Level", &UserEmblem::Level),
                                         Member("LevelUpOrder", &UserEmblem::LevelUpOrder));
    }
};

}  // namespace qel::GameCommon::Model
