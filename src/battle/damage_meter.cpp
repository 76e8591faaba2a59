/*
 * Each HP change takes the caller's current hp and max hp, computes the new hp, adds to the battle
 * counters and queues a snapshot. The meter keeps no current hp, so the caller must store the
 * returned value and pass it to the next call. Sums run in 64 bits and are narrowed at the end.
 */
#include "battle/damage_meter.h"

#include <algorithm>
#include <cmath>

#include "base/round.h"

namespace qel {
namespace {

int32_t Saturate(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

DamageMeter::SkillDamage DamageMeter::AddDamageBySkill(int32_t hp, int32_t maxHp, float attack, int32_t modifier,
                                                       int32_t defense) {
    const float a = modifier != 0 ? attack * (static_cast<float>(modifier) / 100.0f + 1.0f) : attack;
    const float undefended = a - static_cast<float>(defense);
    int32_t damage = FloorToInt32(undefended);
    int32_t defended = defense;
    // Defense exceeds the attack, so only what it absorbed counts as defended: attack 10, modifier
    // 0 and defense 25 give damage 0 and defended 10.
    if (damage < 0) {
        defended = FloorToInt32(a);
        damage = 0;
    }
    const float dealt = static_cast<float>(int64_t{defended} + damage);
    const int32_t added = SaturatingToInt32(dealt - attack);
    _totalDamage += damage;
    _skillDamage += damage;
    _latestDamage = damage;
    const int32_t newHp = Saturate(int64_t{hp} - damage);
    TakeSnapshot(newHp, maxHp);
    return {newHp, damage, added, defended};
}

// Leaves the latest damage alone, which therefore remains that of the last skill hit.
std::pair<int32_t, int32_t> DamageMeter::AddDamageByStatusEffect(int32_t hp, int32_t maxHp, int32_t damage) {
    _totalDamage += damage;
    _statusDamage += damage;
    const int32_t newHp = Saturate(int64_t{hp} - damage);
    TakeSnapshot(newHp, maxHp);
    return {newHp, damage};
}

// Counts only what fits under the maximum: hp 95 of 100 with h 20 gives newHp 100 and healed 5.
std::pair<int32_t, int32_t> DamageMeter::CappedHeal(int32_t hp, int32_t maxHp, int32_t h) {
    const int64_t raised = int64_t{hp} + h;
    const int32_t healed = raised > maxHp ? Saturate(int64_t{maxHp} - hp) : h;
    const int32_t newHp = Saturate(std::min<int64_t>(maxHp, raised));
    _totalHeal += healed;
    TakeSnapshot(newHp, maxHp);
    return {newHp, healed};
}

DamageMeter::Heal DamageMeter::AddHeal(int32_t hp, int32_t maxHp, float amount, int32_t reduced) {
    const int32_t h = FloorToInt32(amount - static_cast<float>(reduced));
    const auto [newHp, healed] = CappedHeal(hp, maxHp, h);
    return {newHp, healed, reduced};
}

std::pair<int32_t, int32_t> DamageMeter::AddHealByBloodSucking(int32_t hp, int32_t maxHp, float skillDamage,
                                                               int32_t percent) {
    const float share = static_cast<float>(percent) / 100.0f * skillDamage;
    // Rounds up where AddHeal rounds down, so 10 percent of 12 damage heals 2.
    return CappedHeal(hp, maxHp, CeilingToInt32(share));
}

void DamageMeter::TakeSnapshot(int32_t hp, int32_t maxHp) {
    // SimpleHistory takes the max hp first, the reverse of this method's parameters.
    _queue.emplace_back(maxHp, hp);
}

void DamageMeter::Clear() {
    _totalDamage = 0;
    _statusDamage = 0;
    _skillDamage = 0;
    _latestDamage = 0;
    _totalHeal = 0;
    _queue.clear();
}

}  // namespace qel
