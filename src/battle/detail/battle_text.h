#pragma once

// What the two fighters' log texts share: the particle after a name and the bracket parts of an attack
// line. Every text is a localised key; content and translations may not format, so they go through
// TryFormat and never throw inside a battle.

#include <cstdint>
#include <string>
#include <string_view>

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

// The multiplier as "{0:N1}" and "증폭" (1 or more) or "감쇄".
std::string MultiplierText(float multiplier);
std::string MultiplierVerb(float multiplier);

}  // namespace qel::detail
