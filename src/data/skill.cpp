/*
 * Tests each effect's target flags until one includes the enemy side; no effects gives false.
 */
#include "data/skill.h"

namespace qel::GameCommon::Data {

bool Skill::IsTargetingEnemy() const {
    for (const auto& effect : Effects) {
        if (TargetSideTypeFlagExtensions::IsTypeOf(effect.Target, TargetSideTypeFlag::Enemy)) return true;
    }
    return false;
}

}  // namespace qel::GameCommon::Data
