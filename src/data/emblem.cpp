/*
 * Looks up an emblem's effect by level, clamping high levels to the last usable entry.
 */
#include "data/emblem.h"

#include <algorithm>

namespace qel::GameCommon::Data {

const Emblem::Effect* Emblem::operator[](int32_t level) const {
    // Widened to 64 bits so that subtracting 1 cannot overflow. With MaxLevel 5 and three effects,
    // level 9 gives index 4, then 2.
    const int64_t index = std::min<int64_t>(MaxLevel, level) - 1;
    if (index < 0 || Effects.empty()) return nullptr;
    return &Effects[static_cast<size_t>(std::min<int64_t>(index, static_cast<int64_t>(Effects.size()) - 1))];
}

}  // namespace qel::GameCommon::Data
