/*
 * Derives a row's combined stack-down mask and its element bits.
 */
#include "data/status_effect.h"

namespace qel::GameCommon::Data {

StatusEffect::StackDownType StatusEffect::ComputeStackDownAt() const {
    StackDownType mask = StackDownType::None;
    for (const StackDownType type : StackDownTypes) mask = mask | type;
    return mask;
}

void StatusEffect::FillStackDownAt() {
    for (const auto& row : Table()->Values()) {
        // Until this runs, GetStackDownType returns None.
        if (row) row->StackDownAt = row->ComputeStackDownAt();
    }
}

StatusEffect::EffectElement StatusEffect::GetElement() const {
    if (!Description) return EffectElement::None;
    // The timing bits lie above bit 31 and drop out: 0x800000008 leaves 8, Damage.
    return static_cast<EffectElement>(static_cast<uint64_t>(Description->Type) & 0xFFFFFFFFu);
}

}  // namespace qel::GameCommon::Data
