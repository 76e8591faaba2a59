// The effect vocabulary the battle compares with: its numbers are part of the data format.

#include <gtest/gtest.h>

#include "battle/combat_entry.h"
#include "battle/entry_view_state.h"
#include "data/status_effect.h"

namespace qel {
namespace {

using GameCommon::Data::StatusEffect;

// These values are compared as plain numbers, so renumbering an enumerator fails here even when
// the code that uses its name still compiles.
TEST(EffectValuesTest, TypesTimingsStackDownsAndViewStatesKeepTheirNumbers) {
    using T = StatusEffect::EffectType;
    // Both sides are widened to 64 bits so that one table can hold several enums and the mask
    // constants.
    struct Case {
        uint64_t actual;
        uint64_t expected;
    };
    // Many effect types are one bit above the low 32 joined with one bit inside them. Damage is
    // 2^35 + 8 and StackOutDamage is 2^42 + 8, so they share the low bit and differ in the high
    // one; ElementMask covers exactly the low 32 bits. The stack-down masks contain the matching
    // All value: TurnEnd 0x20003 includes AllPerTurn 0x20002. Those enums go through uint32_t
    // first, which keeps bit 31 of Immediate from being sign-extended if the enum is signed.
    for (const Case& c : {
             Case{static_cast<uint64_t>(T::Precedence), 4294967300},
             Case{static_cast<uint64_t>(T::Accelerator), 4294967424},
             Case{static_cast<uint64_t>(T::Defense), 8589934593},
             Case{static_cast<uint64_t>(T::Incapacitated), 17179869186},
             Case{static_cast<uint64_t>(T::Unstoppable), 17179869696},
             Case{static_cast<uint64_t>(T::ElementMask), 4294967295},
             Case{static_cast<uint64_t>(T::Damage), 34359738376},
             Case{static_cast<uint64_t>(T::StatsModifier), 68719476752},
             Case{static_cast<uint64_t>(T::StatusEffect), 137438953504},
             Case{static_cast<uint64_t>(T::DamageModifier), 1099511627840},
             Case{static_cast<uint64_t>(T::SkillCountModifier), 256},
             Case{static_cast<uint64_t>(T::BloodSucking), 274877907968},
             Case{static_cast<uint64_t>(T::CounterAttack), 2199023257600},
             Case{static_cast<uint64_t>(T::StackOutDamage), 4398046511112},
             Case{static_cast<uint64_t>(T::StackOutStatusEffect), 4398046511136},
             Case{static_cast<uint64_t>(StatusEffect::EffectTiming::StackOutType), uint64_t{1} << 42},
             Case{static_cast<uint32_t>(StatusEffect::StackDownType::AllPerTurn), 131074},
             Case{static_cast<uint32_t>(StatusEffect::StackDownType::AllUnderAttack), 2097184},
             Case{static_cast<uint32_t>(StatusEffect::StackDownType::AllAttack), 33554944},
             Case{static_cast<uint32_t>(StatusEffect::StackDownType::Never), 32768},
             Case{static_cast<uint32_t>(StatusEffect::StackDownType::Immediate), 2147483648},
             Case{static_cast<uint32_t>(StatusEffect::StackDownType::All), 4294901760},
             Case{StackDownMasks::TurnEnd, 0x20003},
             Case{StackDownMasks::UnderAttack, 2097200},
             Case{StackDownMasks::Attack, 0x2000300},
             Case{static_cast<uint64_t>(EntryViewState::Revived), 14},
             Case{static_cast<uint64_t>(EntryViewState::Charged), 16},
         }) {
        EXPECT_EQ(c.actual, c.expected);
    }
}

}  // namespace
}  // namespace qel
