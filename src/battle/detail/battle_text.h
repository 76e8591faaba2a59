#pragma once

// What the two fighters' log texts share: the particle after a name and the bracket parts of an attack
// line. Every text is a localised key; content and translations may not format, so they go through
// TryFormat and never throw inside a battle.

#include <cstdint>
#include <string>
#include <string_view>

#include "data/target_side_type_flag.h"

namespace qel::detail {

// The name followed by the particle 으로/로 that fits it.
std::string WithJosaERO(std::string_view name);

// The wording of the bracket parts, which differs by the point of view.
struct AttackPartKeys {
    std::string_view Defended;
    std::string_view BloodSucking;
    std::string_view CounterAttack;
};

struct AttackParts {
    std::string Critical;       // {0}
    std::string Added;          // {3}
    std::string Defended;       // {4}
    std::string BloodSucking;   // {5}
    std::string CounterAttack;  // {6}
    std::string Break;          // {7}: a line break when more than one part holds, else a space
};

AttackParts MakeAttackParts(const AttackPartKeys& keys, bool critical, int32_t added, int32_t defended,
                            int32_t bloodSucking, int32_t counterAttack);

// The wording of a status change a fighter makes: its own status reduced (a negative count) or gained,
// or one given to the opponent. {0} is what made it (an emblem, a skill with its particle), {1} the
// status, {2} the count.
struct StatusChangeKeys {
    std::string_view Reduced;
    std::string_view Gained;
    std::string_view Given;
};

std::string MakeStatusChangeText(const StatusChangeKeys& keys, GameCommon::Data::TargetSideTypeFlag side,
                                 const std::string& source, const std::string& status, int32_t count);

// " ({0}감소됨)" after a heal that was reduced; empty for none.
std::string HealReductionPart(int32_t reduced);

// The multiplier as "{0:N1}" and "증폭" (1 or more) or "감쇄".
std::string MultiplierText(float multiplier);
std::string MultiplierVerb(float multiplier);

}  // namespace qel::detail
