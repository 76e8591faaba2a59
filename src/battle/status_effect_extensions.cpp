/*
 * Answers yes-or-no questions about a status row by comparing the bits of its type and stack-down
 * fields, and works out the row's value for a stack count. A row without a description fails the
 * three type tests and is worth 0. The stack-down test does not look at the description.
 */
#include "battle/status_effect_extensions.h"

#include <algorithm>

namespace qel {
namespace {

using CalculateType = GameCommon::Data::StatusEffect::EffectValueCalculateType;

uint64_t TypeBits(const GameCommon::Data::StatusEffect& row) {
    return row.Description ? static_cast<uint64_t>(row.Description->Type) : 0;
}

int32_t Saturate(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

bool StatusEffectExtensions::IsEffectTimingOf(const StatusEffect& row, EffectTiming timing) {
    if (!row.Description) return false;
    const uint64_t bits = static_cast<uint64_t>(timing);
    // Needs all bits, unlike IsEffectKindOf: for a type of 0b101, a timing of 0b110 fails here but
    // passes there.
    return (TypeBits(row) & bits) == bits;
}

bool StatusEffectExtensions::IsExactEffectTypeOf(const StatusEffect& row, EffectType type) {
    return row.Description && row.Description->Type == type;
}

bool StatusEffectExtensions::IsEffectKindOf(const StatusEffect& row, EffectType type) {
    return row.Description && (TypeBits(row) & static_cast<uint64_t>(type)) != 0;
}

bool StatusEffectExtensions::IsStackDownTypeOf(const StatusEffect& row, uint32_t mask) {
    return (static_cast<uint32_t>(row.StackDownAt) & mask) != 0;
}

int32_t StatusEffectExtensions::ToEffectValue(const StatusEffect& row, int32_t stackCount) {
    if (!row.Description) return 0;
    const auto& description = *row.Description;
    if (description.ValueCalculateType == CalculateType::Fixed) return description.Value;
    // The product is taken in 64 bits and then clamped. Value 2 with 3 stacks gives 6, while Fixed
    // would stay at 2.
    if (description.ValueCalculateType == CalculateType::None ||
        description.ValueCalculateType == CalculateType::PerStack)
        return Saturate(int64_t{description.Value} * stackCount);
    return 0;
}

}  // namespace qel
