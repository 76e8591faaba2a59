/*
 * Builds the localised pieces that battle log lines are put together from. Parts that do not apply
 * stay empty, so a line can pass all of them to its format and the missing ones leave no text. The
 * functions keep no state, and the caller supplies the keys that vary with the point of view.
 */
#include "battle/detail/battle_text.h"

#include "base/format.h"
#include "core/hangul_postposition.h"
#include "core/nls.h"

namespace qel::detail {

std::string WithJosaERO(std::string_view name) {
    return std::string(name) + HangulPostposition::GetJosaERO(name);
}

AttackParts MakeAttackParts(const AttackPartKeys& keys, bool critical, int32_t added, int32_t defended,
                            int32_t bloodSucking, int32_t counterAttack) {
    AttackParts parts;
    int held = 0;
    if (critical) {
        parts.Critical = Nls::Str("치명타! ");
        ++held;
    }
    if (added > 0) {
        parts.Added = Nls::TryFormat("({0}추가됨) ", added);
    } else if (added < 0) {
        // Widened before negating, because the negative of INT32_MIN does not fit in 32 bits.
        parts.Added = Nls::TryFormat("({0}감소됨) ", -int64_t{added});
    }
    if (added != 0) ++held;
    if (defended != 0) {
        parts.Defended = Nls::TryFormat(keys.Defended, defended);
        ++held;
    }
    if (bloodSucking != 0) {
        parts.BloodSucking = Nls::TryFormat(keys.BloodSucking, bloodSucking);
        ++held;
    }
    if (counterAttack > 0) {
        parts.CounterAttack = Nls::TryFormat(keys.CounterAttack, counterAttack);
        ++held;
    }
    // A critical hit with added 3 holds two parts and gets the line break; a critical hit alone
    // gets the space.
    parts.Break.assign(1, held > 1 ? '\n' : ' ');
    return parts;
}

std::string MultiplierText(float multiplier) {
    return Format("{0:N1}", multiplier);
}

std::string MultiplierVerb(float multiplier) {
    // Judges the unrounded multiplier, so 0.96 still reads as 감쇄.
    return Nls::Str(multiplier >= 1.0f ? "증폭" : "감쇄");
}

std::string MakeStatusChangeText(const StatusChangeKeys& keys, GameCommon::Data::TargetSideTypeFlag side,
                                 const std::string& source, const std::string& status, int32_t count) {
    // A count of 0 takes the Gained wording, and for other sides the sign does not affect the
    // choice.
    if (side == GameCommon::Data::TargetSideTypeFlag::Ally)
        return Nls::TryFormat(count < 0 ? keys.Reduced : keys.Gained, source, status, count);
    return Nls::TryFormat(keys.Given, source, status, count);
}

std::string HealReductionPart(int32_t reduced) {
    return reduced != 0 ? Nls::TryFormat(" ({0}감소됨)", reduced) : std::string();
}

}  // namespace qel::detail
