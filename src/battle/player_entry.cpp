/*
 * Runs the player's side of a turn, where the skill comes from outside and cool-downs limit the
 * choice. SelectSkill waits until SetSelectedSkill has accepted a skill or the player has
 * retreated. Each use triggers the listener that starts the cool-down, and UpdateSkillCoolTime
 * counts it down. Skill records are replaced through StoreSkill instead of being edited in place,
 * so a pointer obtained earlier keeps its old values.
 */
#include "battle/player_entry.h"

#include "base/format.h"
#include "base/round.h"
#include "battle/detail/battle_text.h"
#include "core/nls.h"
#include "platform/task/awaitables.h"

namespace qel {

using detail::WithJosaERO;

PlayerEntry::PlayerEntry() : PlayerEntry(CombatDice::Make()) {}

PlayerEntry::PlayerEntry(CombatDice dice) : CombatEntry(std::move(dice)) {
    AddUseSkillListener([this](const ActiveSkillPtr& skill) { SetCoolTime(skill); });
}

// Null clears the selection. A skill that is not held, has no uses left or is cooling down is
// ignored, and the earlier selection stays.
void PlayerEntry::SetSelectedSkill(const ActiveSkillPtr& skill) {
    if (!skill) {
        SetSelectedSkillRecord(nullptr);
        return;
    }
    // Looked up by id, so the checks use the record held now even when the caller passes an older
    // one.
    const ActiveSkillPtr held = HeldSkill(skill->Id());
    if (!held || !held->HasUses() || held->CoolTime > 0) return;
    SetSelectedSkillRecord(held);
}

// Asks about this moment: one skill off cool-down with uses left is enough, unless the player is
// incapacitated.
bool PlayerEntry::CanUseSkill() const {
    if (IncapacitatedState().Incapacitated) return false;
    for (const auto& [id, skill] : ActiveSkills())
        if (skill->CoolTime <= 0 && skill->HasUses()) return true;
    return false;
}

void PlayerEntry::UpdateSkillCoolTime() {
    // Walks a separate list, because StoreSkill writes to the collection that ActiveSkills()
    // iterates.
    for (const ActiveSkillPtr& skill : GetActiveSkills()) {
        // A skill without uses does not tick; its cool-down stays where it was.
        if (!skill->HasUses() || skill->CoolTime <= 0) continue;
        ActiveSkill ticked = skill->Clone();
        --ticked.CoolTime;
        StoreSkill(ticked);
    }
}

void PlayerEntry::SetCoolTime(const ActiveSkillPtr& skill) {
    // skill->Skill->CoolTime is the full length from the skill's data, while CoolTime on the
    // record is what remains. A length of 0 or less starts no cool-down.
    if (!skill || !skill->Skill || skill->Skill->CoolTime <= 0) return;
    // The record held now: the use just spent one of its uses.
    const ActiveSkillPtr held = HeldSkill(skill->Id());
    if (!held) return;
    // Cloning the passed record instead could bring back the use that was just spent.
    ActiveSkill cooling = held->Clone();
    cooling.CoolTime = skill->Skill->CoolTime;
    StoreSkill(cooling);
}

// Raises hp to a share of the maximum by healing the difference. With a maximum of 101 and a rate
// of 0.5 the target is 50.5, rounded to 50; from 0 hp that is a heal of 50.
void PlayerEntry::Revive(float rate) {
    const float target = static_cast<float>(GetMaxHp()) * rate;
    const int32_t targetHp = RoundHalfEvenToInt32(target);
    // Widened to 64 bits so the subtraction cannot overflow.
    const float amount = static_cast<float>(int64_t{targetHp} - GetHp());
    // The heal goes through the damage meter, and the Hp it returns is stored, not targetHp.
    SetHp(GetDamageMeter().AddHeal(GetHp(), GetMaxHp(), amount, 0).Hp);
    SetViewState(EntryViewState::Revived);
}

// The list is a snapshot: storing a skill afterwards neither changes it nor disturbs a loop over
// it.
std::vector<ActiveSkillPtr> PlayerEntry::GetActiveSkills() const {
    std::vector<ActiveSkillPtr> skills;
    skills.reserve(static_cast<size_t>(ActiveSkills().Count()));
    for (const auto& [id, skill] : ActiveSkills()) skills.push_back(skill);
    return skills;
}

// Ignores cool-downs and incapacitation, unlike CanUseSkill: remaining uses alone decide.
bool PlayerEntry::CanEverAct() const {
    for (const auto& [id, skill] : ActiveSkills())
        if (skill->HasUses()) return true;
    return false;
}

void PlayerEntry::PrepareNextSkill(bool accelerated) {
    CombatEntry::PrepareNextSkill(accelerated);
    // An ordinary turn logs nothing here; the lines below belong to the extra action.
    if (!accelerated) return;
    // The text is logged even without incapacitation, but the invitation to act follows only when
    // the player is free to act.
    if (!IncapacitatedState().Text.empty()) Log(IncapacitatedState().Text);
    if (IncapacitatedState().Incapacitated) return;
    Log(Format("{0} {1}", Nls::Str("가속 효과로 한번 더 행동할 수 있다!"), Nls::Str("어떻게 할까?")));
}

platform::Task<> PlayerEntry::SelectSkill() {
    // Without this the wait could last until a retreat, since SetSelectedSkill refuses every skill
    // that is spent or cooling down.
    if (!CanUseSkill()) co_return;
    // A retreat can end the wait with SelectedSkill() still null, so callers must handle that. The
    // lambda holds this, so the entry has to outlive the task.
    co_await platform::Until([this] { return SelectedSkill() != nullptr || _retreated; });
}

std::string PlayerEntry::MakeEmblemActivationText(const Emblem& emblem, const StatusEffect& status, int32_t count,
                                                  Side side) {
    static constexpr detail::StatusChangeKeys kKeys{"{0} 능력으로 {1}({2}) 상태가 줄었다!",
                                                    "{0} 능력으로 {1}({2}) 상태를 얻었다!",
                                                    "{0} 능력으로 적에게 {1}({2}) 상태를 걸었다!"};
    return detail::MakeStatusChangeText(kKeys, side, emblem.Name, status.Name, count);
}

std::string PlayerEntry::MakeSkillStatusText(const Skill& skill, const StatusEffect& status, int32_t count, Side side,
                                             bool dodged) {
    // A dodge by the monster hides only effects aimed at it; the player's own status changes are
    // still worded.
    if (side != Side::Ally && dodged)
        return Nls::TryFormat("빗나감! 적이 당신의 {0} 스킬 효과를 회피했다!", skill.Name);
    // No particle follows {0} in these texts, because WithJosaERO adds it to the skill name.
    static constexpr detail::StatusChangeKeys kKeys{"{0} {1}({2}) 상태가 줄었다!", "{0} {1}({2}) 상태를 얻었다!",
                                                    "{0} 적에게 {1}({2}) 상태를 걸었다!"};
    return detail::MakeStatusChangeText(kKeys, side, WithJosaERO(skill.Name), status.Name, count);
}

std::string PlayerEntry::MakeSkillMultiplierText(const Skill& skill, const StatusEffect& status, float multiplier,
                                                 Side side, bool dodged) {
    const std::string times = detail::MultiplierText(multiplier);
    const std::string verb = detail::MultiplierVerb(multiplier);
    // Tested before the dodge, so a multiplier on the player's own status is reported in either
    // case.
    if (side == Side::Ally)
        return Nls::TryFormat("{0} {1} 상태를 {2}배로 {3}시켰다!", WithJosaERO(skill.Name), status.Name, times, verb);
    if (dodged) return Nls::TryFormat("빗나감! 적이 당신의 {0} 스킬 효과를 회피했다!", skill.Name);
    return Nls::TryFormat("{0} 적의 {1} 상태를 {2}배로 {3}시켰다!", WithJosaERO(skill.Name), status.Name, times, verb);
}

std::string PlayerEntry::MakeStackOutText(const StatusEffect& status, int32_t count) {
    return Nls::TryFormat("{0}({1}) 상태가 사라졌다.", status.Name, count);
}

std::string PlayerEntry::MakeAttackText(const Skill& skill, bool critical, int32_t damage, int32_t added,
                                        int32_t defended, int32_t bloodSucking, int32_t counterAttack, bool dodged) {
    if (dodged) return Nls::TryFormat("빗나감! 적이 당신의 {0} 스킬 피해를 회피했다!", skill.Name);
    // The same parts as in the monster's text, seen from the attacker: the hit was defended
    // against, drained hp or was countered.
    static constexpr detail::AttackPartKeys kKeys{"({0}방어됨) ", "({0}흡혈함) ", "({0}반격당함) "};
    const auto parts = detail::MakeAttackParts(kKeys, critical, added, defended, bloodSucking, counterAttack);
    return Nls::TryFormat("{0}{1} {2} 피해를 입혔다!{7}{3}{4}{5}{6}", parts.Critical, WithJosaERO(skill.Name), damage,
                          parts.Added, parts.Defended, parts.BloodSucking, parts.CounterAttack, parts.Break);
}

std::string PlayerEntry::MakeStatusDamageText(const StatusEffect& status, int32_t amount) {
    return Nls::TryFormat("{0} 체력이 {1} 감소되었다!", WithJosaERO(status.Name), amount);
}

std::string PlayerEntry::MakeHealText(const Skill& skill, int32_t amount, int32_t reduced) {
    return Nls::TryFormat("{0} 체력이 {1} 회복되었다!{2}", WithJosaERO(skill.Name), amount,
                          detail::HealReductionPart(reduced));
}

// Empty, as the player gets no line for lacking priority; the monster's announcement carries that
// notice.
std::string PlayerEntry::MakeLosingPrecedenceText() {
    return {};
}

std::string PlayerEntry::MakeIncapacitatedText(const StatusEffect& status) {
    return Nls::TryFormat("{0} 인해 행동할 수 없다!", WithJosaERO(status.Name));
}

// Already ends with the question to the player and has no newline, unlike the monster's version.
std::string PlayerEntry::MakeUnstoppableText(const StatusEffect& unstoppable, const StatusEffect& incapacitating) {
    return Nls::TryFormat("{0} 효과로 {1} 상태를 무시했다! 어떻게 할까?", unstoppable.Name, incapacitating.Name);
}

std::string PlayerEntry::MakeChargeSkillText(const Skill& skill, int32_t amount) {
    return Nls::TryFormat("{0} 스킬 사용횟수가 {1} 회복되었다!", WithJosaERO(skill.Name), amount);
}

}  // namespace qel
