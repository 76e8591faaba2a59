#pragma once

#include <cstdint>

#include "core/record_declaration.h"

namespace qel::GameCommon::Model {

// A run's current count of one stage-event flag (keyed by the flag id).
struct UserStageEventFlag {
    int32_t Amount = 0;

    static auto Members() {
        return DeclareRecord<UserStageEventFlag>("GameCommon.Model.UserStageEventFlag",
                                                 Member("Amount", &UserStageEventFlag::Amount));
    }
};

}  // namespace qel::GameCommon::Model
