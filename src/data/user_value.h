#pragma once

#include <cstdint>

#include "core/record_declaration.h"

namespace qel::GameCommon::Model {

// A run's current amount of one value (keyed by the value id).
struct UserValue {
    int32_t Amount = 0;

    static auto Members() {
        return DeclareRecord<UserValue>("GameCommon.Model.UserValue", Member("Amount", &UserValue::Amount));
    }
};

}  // namespace qel::GameCommon::Model
