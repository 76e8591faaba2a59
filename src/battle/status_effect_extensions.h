#pragma once

// The tests the battle makes on a status-effect row, and the stack-down masks of its three events.
//
//   if (StatusEffectExtensions::IsEffectTimingOf(row, EffectTiming::DefenseType)) defense += ...;
//   entry.StackDown(StackDownMasks::UnderAttack);

#include <cstdint>

#include "data/status_effect.h"

namespace qel {

namespace detail {
constexpr uint32_t StackDownBits(GameCommon::Data::StatusEffect::StackDownType type) {
    return static_cast<uint32_t>(type);
}
}  // namespace detail

// The stack-down masks of the three battle events. An "All" kind shares a bit above 0xFFFF with its
// mask: it takes every current stack at once.
struct StackDownMasks {
    using StackDownType = GameCommon::Data::StatusEffect::StackDownType;
    static constexpr uint32_t TurnEnd =
        detail::StackDownBits(StackDownType::PerTurn) | detail::StackDownBits(StackDownType::AllPerTurn);
    static constexpr uint32_t UnderAttack =
        detail::StackDownBits(StackDownType::UnderAttack) | detail::StackDownBits(StackDownType::AllUnderAttack);
    static constexpr uint32_t Attack =
        detail::StackDownBits(StackDownType::Attack) | detail::StackDownBits(StackDownType::AllAttack);
    static constexpr uint32_t Immediate = detail::StackDownBits(StackDownType::Immediate);
};

// The tests on a status row the battle makes.
class StatusEffectExtensions {
  public:
    using StatusEffect = GameCommon::Data::StatusEffect;
    using EffectTiming = StatusEffect::EffectTiming;
    using EffectType = StatusEffect::EffectType;

    StatusEffectExtensions() = delete;

    // Every bit of the timing is set in the description's type.
    static bool IsEffectTimingOf(const StatusEffect& row, EffectTiming timing);
    static bool IsExactEffectTypeOf(const StatusEffect& row, EffectType type);
    // Shares any bit with the type.
    static bool IsEffectKindOf(const StatusEffect& row, EffectType type);
    static bool IsStackDownTypeOf(const StatusEffect& row, uint32_t mask);
    // Value x stacks (None, PerStack), Value (Fixed), 0 without a description; saturated to 32 bits.
    static int32_t ToEffectValue(const StatusEffect& row, int32_t stackCount);
};

}  // namespace qel
