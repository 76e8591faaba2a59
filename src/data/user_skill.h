#pragma once

#include <cstdint>

#include "core/record_declaration.h"

namespace qel::GameCommon::Model {

// A skill a run holds (keyed by the skill id).
struct UserSkill {
    // Acquisition order from 1, kept when the skill is upgraded.
    int32_t SortOrder = 0;
    // The held grade, at most 6.
    int32_t Grade = 0;
    // Remaining uses.
    int32_t Amount = 0;

    static auto Members() {
        return DeclareRecord<UserSkill>("GameCommon.Model.UserSkill", Member("SortOrder", &UserSkill::SortOrder),
                                        Member("Grade", &UserSkill::Grade), Member("Amount", &UserSkill::Amount));
    }
};

}  // namespace qel::GameCommon::Model
