/*
 * Writes the stats as a trace text, setting each one beside the value it was derived from.
 */
#include "battle/trained_stats.h"

#include "base/format.h"

namespace qel {

std::string TrainedStats::ToString() const {
    // Falls back to these stats themselves, so an attack of 14 without an origin prints as 14=>14
    // and no line below needs a null check.
    const IStats& origin = _origin != nullptr ? *_origin : static_cast<const IStats&>(*this);
    std::string text;
    text += Format("Attack:{0}=>{1}\n", origin.GetAttack(), Attack);
    text += Format("Defense:{0}=>{1}\n", origin.GetDefense(), Defense);
    text += Format("CriticalChance:{0}=>{1}\n", origin.GetCriticalChance(), CriticalChance);
    text += Format("CriticalDamage:{0}=>{1}\n", origin.GetCriticalDamage(), CriticalDamage);
    text += Format("Hp:{0}=>{1}\n", origin.GetHp(), Hp);
    text += Format("MaxHp:{0}=>{1}\n", origin.GetMaxHp(), MaxHp);
    // The trace name is written as the log readers know it.
    text += Format("DodgeChande:{0}=>{1}", origin.GetDodgeChance(), DodgeChance);
    return text;
}

}  // namespace qel
