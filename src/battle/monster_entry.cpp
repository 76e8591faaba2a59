/*
 * Runs the monster's turn by drawing skills without replacement from a weighted bag and wording
 * the log for the player. PrepareNextSkill refills the bag from the full list when it is empty,
 * picks, removes the pick and announces it; SelectSkill then has nothing left to choose. The full
 * list and the bag share their entry objects, so a weight changed through one shows in the other.
 * Using a skill triggers the listener that takes spent skills off the full list.
 */
#include "battle/monster_entry.h"

#include <algorithm>
#include <cstring>

#include "base/format.h"
#include "battle/detail/battle_text.h"
#include "core/nls.h"
#include "core/random_seeds.h"
#include "data/prob_item_picker.h"
#include "platform/crypto/secure_random.h"

namespace qel {

using detail::WithJosaERO;
using GameCommon::Data::ProbInt;
using GameCommon::Data::ProbItemPicker;

namespace {

// Uses its own seed name, so fixing the skill order leaves the seed of the dice alone.
std::shared_ptr<IRandomGenerator> SkillGenerator() {
    if (auto fixed = RandomSeeds::Shared().Next("battle.monsterSkill")) return std::make_shared<StdRandomGenerator>(*fixed);
    uint8_t bytes[sizeof(uint64_t)];
    platform::crypto::FillSecureRandom(bytes);
    uint64_t seed = 0;
    std::memcpy(&seed, bytes, sizeof(seed));
    return std::make_shared<StdRandomGenerator>(seed);
}

// Removes every entry of the id, not just the first; null entries stay.
void RemoveEntriesOf(MonsterEntry::ProbSkills& list, int32_t skillId) {
    std::erase_if(list, [skillId](const auto& entry) { return entry && entry->Item == skillId; });
}

}  // namespace

MonsterEntry::MonsterEntry() : MonsterEntry(CombatDice::Make(), SkillGenerator()) {}

// The base is built before the members, so CriticalDice() and DodgeDice() can already be asked for
// here. Each lots object keeps a pointer to its dice.
MonsterEntry::MonsterEntry(CombatDice dice, std::shared_ptr<IRandomGenerator> skillRandom)
    : CombatEntry(std::move(dice)),
      _criticalLots(CriticalDice()),
      _dodgeLots(DodgeDice()),
      _skillRandom(std::move(skillRandom)) {
    if (!_skillRandom) throw ArgumentNullError("skillRandom");
    AddUseSkillListener([this](const ActiveSkillPtr& skill) { RemoveSkillIfUnavailable(skill); });
}

void MonsterEntry::SetProbSkills(const ProbSkills& list) {
    _probSkills.clear();
    for (const auto& entry : list) {
        if (!entry) continue;
        auto copy = std::make_shared<ProbInt>(*entry);
        // Picking starts from the row's own weight, whatever adjustment the source entry carried.
        copy->AdjustedWeight = copy->Weight;
        _probSkills.push_back(std::move(copy));
    }
    // Copies the pointers, not the entries: both lists now refer to the same ProbInt objects.
    _probSkillsThisTurn = _probSkills;
}

// Because the entries are shared with the full list, the new weight outlasts the current bag until
// someone sets it back.
int32_t MonsterEntry::ResetSkillWeight(int32_t skillId, int32_t weight) {
    int32_t old = 0;
    for (const auto& entry : _probSkillsThisTurn) {
        if (!entry || entry->Item != skillId) continue;
        old = entry->AdjustedWeight;
        entry->AdjustedWeight = weight;
    }
    return old;
}

void MonsterEntry::RemoveSkillIfUnavailable(const ActiveSkillPtr& skill) {
    // Unlimited skills stay whatever their Amount says.
    if (!skill || !skill->Skill || skill->Unlimited() || skill->Amount > 0) return;
    RemoveEntriesOf(_probSkills, skill->Id());
}

// Supplies the closing line of the monster's announcement. The opponent's state text comes first
// and is tested by itself, not through the Incapacitated flag, so a text set without
// incapacitation also replaces the prompt. Next comes the notice that the monster has priority,
// given when the opponent's precedence is strictly lower; equal values lead to the usual question.
std::string MonsterEntry::GetSkillReactionText() const {
    const CombatEntry* opponent = Opponent();
    if (opponent != nullptr && !opponent->IncapacitatedState().Text.empty()) return opponent->IncapacitatedState().Text;
    if (opponent != nullptr && opponent->Precedence() < Precedence())
        return Nls::Str("적에게 우선권이 있어 행동할 수 없다!");
    return Nls::Str("어떻게 할까?");
}

int32_t MonsterEntry::PickFromBag() {
    return ProbItemPicker<int32_t>::PickSingleWithCustomRandom(_probSkillsThisTurn, *_skillRandom);
}

void MonsterEntry::PrepareNextSkill(bool accelerated) {
    CombatEntry::PrepareNextSkill(accelerated);
    // An incapacitated turn leaves the bag and _prevSkillId untouched, so the drawing goes on
    // later where it stopped.
    if (IncapacitatedState().Incapacitated) {
        Log(Format("{0}\n{1}", IncapacitatedState().Text, GetSkillReactionText()));
        return;
    }
    if (!HasPrecedence(/*showLog=*/true)) return;
    // Refilled only once empty, so each listed id comes up at most once per bag.
    if (_probSkillsThisTurn.empty()) _probSkillsThisTurn = _probSkills;
    int32_t pick = PickFromBag();
    // Since a pick leaves the bag, a repeat comes up after a refill. Example: skills 1 and 2 were
    // drawn in that order and the new bag yields 2 again; 2 is set to weight 0, the second pick
    // gives 1, and 2 stays in the bag for the next turn.
    if (pick == _prevSkillId) {
        // Each entry gets its own weight back, also when a repeated id lists different weights.
        std::vector<std::pair<std::shared_ptr<ProbInt>, int32_t>> saved;
        for (const auto& entry : _probSkillsThisTurn)
            if (entry && entry->Item == pick) saved.emplace_back(entry, entry->AdjustedWeight);
        ResetSkillWeight(pick, 0);
        pick = PickFromBag();
        // Must follow the second pick. A weight left at 0 would reach later bags too, as the full
        // list holds the same entries.
        for (const auto& [entry, weight] : saved) entry->AdjustedWeight = weight;
    }
    _prevSkillId = pick;
    // An id listed twice has two chances of being picked but leaves the bag as a whole.
    RemoveEntriesOf(_probSkillsThisTurn, pick);
    SetSelectedSkillRecord(HeldSkill(pick));
    // The picked id may have no held record; the turn then has no selected skill and an empty line
    // is logged. The id has already left the bag.
    if (!SelectedSkill()) {
        Log(std::string());
        return;
    }
    const std::string again = accelerated ? Nls::Str("적이 가속 효과로 한번 더 행동했다!\n") : std::string();
    // A state text can be present without incapacitation and goes ahead of the announcement.
    Log(Nls::TryFormat("{0}{1}적이 {2}\n{3}", again, IncapacitatedState().Text, SelectedSkill()->Skill->ReadyText,
                       GetSkillReactionText()));
}

// The choice was made in PrepareNextSkill, so this completes without waiting for anything.
platform::Task<> MonsterEntry::SelectSkill() {
    if (IncapacitatedState().Incapacitated) Log(IncapacitatedState().Text);
    co_return;
}

// Criticals and dodges keep separate no-repeat flags: a critical hit does not hold back the next
// dodge.
bool MonsterEntry::IsCritical(float criticalChance) {
    return _criticalLots.Wins(criticalChance);
}

bool MonsterEntry::IsDodged(float dodgeChance) {
    return _dodgeLots.Wins(dodgeChance);
}

// Both lists count. The bag may be empty while the full list can refill it, and the bag may still
// hold ids already taken off the full list. Weight is read rather than AdjustedWeight, which can
// be changed for a while.
bool MonsterEntry::CanEverAct() const {
    auto usable = [this](const ProbSkills& list) {
        for (const auto& entry : list) {
            if (!entry || entry->Weight <= 0) continue;
            const ActiveSkillPtr held = HeldSkill(entry->Item);
            if (held && held->HasUses()) return true;
        }
        return false;
    };
    return usable(_probSkillsThisTurn) || usable(_probSkills);
}

std::string MonsterEntry::MakeEmblemActivationText(const Emblem& emblem, const StatusEffect& status, int32_t count,
                                                   Side side) {
    // The wordings are, in order, for stacks lost, stacks gained and a status put on the player.
    static constexpr detail::StatusChangeKeys kKeys{"적의 {0} 능력으로 {1}({2}) 상태가 줄었다!",
                                                    "적이 {0} 능력으로 {1}({2}) 상태를 얻었다!",
                                                    "적이 {0} 능력으로 당신에게 {1}({2}) 상태를 걸었다!"};
    return detail::MakeStatusChangeText(kKeys, side, emblem.Name, status.Name, count);
}

std::string MonsterEntry::MakeSkillStatusText(const Skill& skill, const StatusEffect& status, int32_t count, Side side,
                                              bool dodged) {
    // A dodge matters only for effects on the other side; what the monster does to itself is
    // reported even when the player dodged.
    if (side != Side::Ally && dodged) return Nls::TryFormat("당신은 적의 {0} 스킬 효과를 회피했다!", skill.Name);
    static constexpr detail::StatusChangeKeys kKeys{"적의 {0} {1}({2}) 상태가 줄었다!",
                                                    "적이 {0} {1}({2}) 상태를 얻었다!",
                                                    "적이 {0} 당신에게 {1}({2}) 상태를 걸었다!"};
    return detail::MakeStatusChangeText(kKeys, side, WithJosaERO(skill.Name), status.Name, count);
}

// The Ally case is tested before the dodge, so a change to the monster's own status is never
// reported as dodged.
std::string MonsterEntry::MakeSkillMultiplierText(const Skill& skill, const StatusEffect& status, float multiplier,
                                                  Side side, bool dodged) {
    const std::string times = detail::MultiplierText(multiplier);
    const std::string verb = detail::MultiplierVerb(multiplier);
    if (side == Side::Ally)
        return Nls::TryFormat("적이 {0} 자신의 {1} 상태를 {2}배로 {3}시켰다!", WithJosaERO(skill.Name), status.Name,
                              times, verb);
    if (dodged) return Nls::TryFormat("당신은 적의 {0} 스킬 효과를 회피했다", skill.Name);
    return Nls::TryFormat("적이 {0} 당신의 {1} 상태를 {2}배로 {3}시켰다!", WithJosaERO(skill.Name), status.Name, times,
                          verb);
}

std::string MonsterEntry::MakeStackOutText(const StatusEffect& status, int32_t count) {
    return Nls::TryFormat("적의 {0}({1}) 상태가 사라졌다.", status.Name, count);
}

// A dodge returns at once and ignores all the amounts. Otherwise {7}, the break passed last,
// stands between the damage sentence and the bracketed parts. The part words take the player's
// side: the player defended, was drained or struck back.
std::string MonsterEntry::MakeAttackText(const Skill& skill, bool critical, int32_t damage, int32_t added,
                                         int32_t defended, int32_t bloodSucking, int32_t counterAttack, bool dodged) {
    if (dodged) return Nls::TryFormat("당신은 적의 {0} 스킬 피해를 회피했다!", skill.Name);
    static constexpr detail::AttackPartKeys kKeys{"({0}방어함) ", "({0}흡혈당함) ", "({0}반격함) "};
    const auto parts = detail::MakeAttackParts(kKeys, critical, added, defended, bloodSucking, counterAttack);
    return Nls::TryFormat("{0}적의 {1}에 {2} 피해를 입었다!{7}{3}{4}{5}{6}", parts.Critical, skill.Name, damage,
                          parts.Added, parts.Defended, parts.BloodSucking, parts.CounterAttack, parts.Break);
}

std::string MonsterEntry::MakeStatusDamageText(const StatusEffect& status, int32_t amount) {
    return Nls::TryFormat("{0} 적의 체력이 {1} 감소되었다!", WithJosaERO(status.Name), amount);
}

std::string MonsterEntry::MakeHealText(const Skill& skill, int32_t amount, int32_t reduced) {
    return Nls::TryFormat("적이 {0} 체력을 {1} 회복했다!{2}", WithJosaERO(skill.Name), amount,
                          detail::HealReductionPart(reduced));
}

// Ends with the reaction text, so the player is still told what comes next.
std::string MonsterEntry::MakeLosingPrecedenceText() {
    return Nls::TryFormat("적은 우선권이 없어 아직 행동할 수 없다!\n{0}", GetSkillReactionText());
}

std::string MonsterEntry::MakeIncapacitatedText(const StatusEffect& status) {
    return Nls::TryFormat("적은 {0} 상태로 인해 행동할 수 없다!", status.Name);
}

// Ends in a newline, so text appended to it starts on its own line.
std::string MonsterEntry::MakeUnstoppableText(const StatusEffect& unstoppable, const StatusEffect& incapacitating) {
    return Nls::TryFormat("적이 {0} 효과로 {1} 상태를 무시했다!\n", unstoppable.Name, incapacitating.Name);
}

// Regained uses have no wording for the monster; the result is empty.
std::string MonsterEntry::MakeChargeSkillText(const Skill&, int32_t) {
    return {};
}

}  // namespace qel
