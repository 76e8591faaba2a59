/*
 * Holds one fighter's state in a battle and resolves what it does to itself and to its opponent.
 * Init loads stats, emblems and skills; after that, emblems and skills grant statuses, and
 * statuses act at set timings: before and after an attack, under attack, at turn end or when they
 * wear off. An attack runs on both entries, since the attacker computes the value and the
 * opponent's UnderAttack settles defense, damage and counter. Held statuses and skills are
 * immutable shared records that get replaced, not edited, so walks work on snapshots.
 * UpdateStatsModifier and UpdateIncapacitatedState cache what they derive from the statuses and
 * must run again after those change.
 */
#include "battle/combat_entry.h"

#include <algorithm>

#include "base/round.h"
#include "core/nls.h"
#include "data/goods_type.h"
#include "data/skill_extensions.h"
#include "platform/task/awaitables.h"

namespace qel {

using GameCommon::Data::GoodsType;
using GameCommon::Data::GradeType;
using GameCommon::Data::SkillExtensions;
using GameCommon::Data::TargetSideTypeFlagExtensions;
using EffectTiming = GameCommon::Data::StatusEffect::EffectTiming;
using EffectType = GameCommon::Data::StatusEffect::EffectType;
using EffectElement = GameCommon::Data::StatusEffect::EffectElement;
using ValueType = GameCommon::Data::StatusEffect::EffectValueType;
using CalculateType = GameCommon::Data::StatusEffect::EffectValueCalculateType;
using SkillEffectType = GameCommon::Data::Skill::EffectType;

namespace {

// The status whose stacks a fighter keeps while it has lost precedence.
constexpr int32_t kPrecedenceGuardedStatus = 1020012;

bool Has(CombatEntry::Side sides, CombatEntry::Side side) {
    return TargetSideTypeFlagExtensions::IsTypeOf(sides, side);
}

// Snapshots of a tracked dictionary, so applying a status may change the dictionary under the walk.
std::vector<ActiveStatusEffectPtr> Snapshot(const CombatEntry::StatusDictionary& statuses) {
    // The copied pointers keep each record alive, so a status removed during the walk is still
    // visited, with the stack count it had when the snapshot was taken.
    std::vector<ActiveStatusEffectPtr> records;
    records.reserve(static_cast<size_t>(statuses.Count()));
    for (const auto& [id, record] : statuses) records.push_back(record);
    return records;
}

// Callers add in 64 bits and clamp here, so INT32_MAX plus 1 stays INT32_MAX instead of
// overflowing.
int32_t Saturate(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

// Critical hits, dodges and emblems each get their own die object. The constructor rejects a set
// in which one of them is null.
CombatDice CombatDice::Make() {
    return {std::make_shared<ExclusiveDice>(), std::make_shared<ExclusiveDice>(), std::make_shared<ExclusiveDice>()};
}

// --- set-up ---

CombatEntry::CombatEntry(CombatDice dice) : _dice(std::move(dice)), _skillEffectCalculator(*this) {
    if (!_dice.Critical || !_dice.Dodge || !_dice.Emblem) throw ArgumentNullError("dice");
    Clear();
}

// Empties both dictionaries before the new trackers are attached, so the new trackers start after
// the removals. Code that kept an earlier tracker pointer holds one that is no longer attached and
// has to fetch the new one.
void CombatEntry::Clear() {
    _statusEffects.Clear();
    _activeSkills.Clear();
    _statusTracker = std::make_shared<StatusTracker>();
    _skillTracker = std::make_shared<SkillTracker>();
    _statusEffects.SetTracker(_statusTracker);
    _activeSkills.SetTracker(_skillTracker);
}

void CombatEntry::Init(const GameCommon::Data::IStats& stats, const GameCommon::Data::IDisplay& display,
                       const UserEmblems& emblems, const UserSkills& skills) {
    Clear();
    _turnCount = 1;
    _attack = VariableIntStat(stats.GetAttack());
    _defense = VariableIntStat(stats.GetDefense());
    _maxHp = VariableMaxHp(stats.GetMaxHp());
    _criticalChance = VariableFloatStat(stats.GetCriticalChance());
    _criticalDamage = VariableFloatStat(stats.GetCriticalDamage());
    _dodgeChance = VariableFloatStat(stats.GetDodgeChance());
    // HP is taken as given; the cap at max HP comes with the next UpdateStatsModifier or Finish.
    _hp = stats.GetHp();
    _name = display.GetName();
    _image = display.GetImage();
    _emblems.Clear();
    for (const auto& [id, userEmblem] : emblems) {
        auto row = Emblem::Table()->TryGet(id);
        // An id without a table row is left out, so each stored emblem has a row. The skill loop
        // below does the same.
        if (!row) continue;
        _emblems.Set(id, ActiveEmblem{std::move(row), userEmblem.Level});
    }
    for (const auto& [id, userSkill] : skills) {
        auto row = Skill::Table()->TryGet(id);
        if (!row) continue;
        ActiveSkill record;
        record.Skill = std::move(row);
        record.Grade = static_cast<GradeType>(userSkill.Grade);
        record.Amount = userSkill.Amount;
        record.SortOrder = userSkill.SortOrder;
        _activeSkills.Set(id, std::make_shared<const ActiveSkill>(std::move(record)));
    }
}

int32_t CombatEntry::GetStatusEffectStackCount(int32_t tableId) const {
    const ActiveStatusEffectPtr* held = _statusEffects.Find(tableId);
    return held != nullptr ? (*held)->CurrentStackCount() : 0;
}

void CombatEntry::SetViewState(EntryViewState state, int32_t value, bool isCritical) {
    if (_entryView != nullptr) _entryView->SetState(state, value, isCritical);
}

void CombatEntry::Log(std::string line) {
    if (_logQueue) _logQueue->push_back(std::move(line));
}

ActiveSkillPtr CombatEntry::HeldSkill(int32_t skillId) const {
    const ActiveSkillPtr* held = _activeSkills.Find(skillId);
    return held != nullptr ? *held : nullptr;
}

// Puts a new record in the dictionary under the skill's id. Pointers taken earlier still show the
// old amount, so code that needs the present amount must go through HeldSkill again.
void CombatEntry::StoreSkill(const ActiveSkill& record) {
    _activeSkills.Set(record.Id(), std::make_shared<const ActiveSkill>(record));
}

// --- status effects ---

ActiveStatusEffectPtr CombatEntry::GainStatus(const std::shared_ptr<const StatusEffect>& status, int32_t n,
                                              int32_t delay) {
    if (!status) return nullptr;
    // A status with the Immediate bit is not held at all; the caller gets null, as for a missing
    // row.
    if ((static_cast<uint32_t>(status->StackDownAt) & StackDownMasks::Immediate) != 0) return nullptr;
    ActiveStatusEffect record;
    if (const ActiveStatusEffectPtr* held = _statusEffects.Find(status->Id)) {
        // A repeated gain keeps the StackDown and the delay already on the record; the delay
        // argument counts just for a first gain. With StackCount 3 and StackDown 1, gaining 2
        // gives StackCount 5 and StackDown still 1.
        record = **held;
        record.Status = status;
        // n may be negative, which is how a multiplier below 1 takes stacks away.
        record.StackCount = Saturate(int64_t{record.StackCount} + n);
    } else {
        record = ActiveStatusEffect{status, n, 0, delay};
    }
    auto stored = std::make_shared<const ActiveStatusEffect>(record);
    _statusEffects.Set(status->Id, stored);
    // Removes the status again when nothing is left: StackCount 3, StackDown 0 and n = -3 give 0
    // >= 0. A first gain of 0 or less ends the same way. A null result therefore means the status
    // is not held.
    if (TryRemoveEmptyStatusEffect(status->Id, *stored)) return nullptr;
    return stored;
}

bool CombatEntry::TryRemoveEmptyStatusEffect(int32_t id, const ActiveStatusEffect& record) {
    if (record.StackDown < record.StackCount) return false;
    return _statusEffects.Remove(id);
}

// Turn end in two steps. Statuses with the turn-end timing act first, with the stacks they still
// have, and then the TurnEnd stacks go down. In the other order a status on its last stack would
// vanish without acting.
void CombatEntry::StackDown() {
    for (const auto& record : Snapshot(_statusEffects)) {
        const StatusEffect& row = *record->Status;
        if (!StatusEffectExtensions::IsEffectTimingOf(row, EffectTiming::StackdownType)) continue;
        ApplyStatusEffect(row.GetTarget(Side::Ally), row, record->CurrentStackCount(), row.Id);
    }
    StackDown(StackDownMasks::TurnEnd);
}

// Takes down the statuses whose row reacts to the mask. The snapshot comes first because the loop
// below replaces and removes entries of the same dictionary.
void CombatEntry::StackDown(uint32_t mask) {
    std::vector<ActiveStatusEffectPtr> snapshot;
    for (const auto& [id, record] : _statusEffects)
        if (StatusEffectExtensions::IsStackDownTypeOf(*record->Status, mask)) snapshot.push_back(record);
    std::vector<std::pair<std::shared_ptr<const StatusEffect>, int32_t>> stackOuts;
    for (const auto& held : snapshot) {
        const StatusEffect& row = *held->Status;
        const int32_t current = held->CurrentStackCount();
        if (current < row.StackDownThreshold) continue;
        // HasPrecedence sets this flag, so it has to run before this pass for the guarded status
        // to keep its stacks.
        if (row.Id == kPrecedenceGuardedStatus && _needSkipStackdown) continue;
        const uint32_t types = static_cast<uint32_t>(row.StackDownAt);
        // A matching bit above the low 16 drops the whole stack at once; a match within the low 16
        // drops one. With 5 stacks, a match on 0x10000 gives n = 5 and a match on 0x2 gives n = 1.
        int32_t n = (mask & types) > 0xFFFF ? current : 1;
        ActiveStatusEffect record = *held;
        if (record.StackDownDelay > 0) {
            // Each pass that gets this far uses up one unit of delay. Meanwhile a row with the
            // TurnEnd bit loses nothing: with delay 2, the first two passes leave its stacks alone
            // and the third takes some. Rows without that bit lose n as usual.
            --record.StackDownDelay;
            if ((types & StackDownMasks::TurnEnd) != 0) n = 0;
        }
        record.StackDown = Saturate(int64_t{record.StackDown} + n);
        if (record.StackDown >= record.StackCount) {
            _statusEffects.Remove(row.Id);
            if (StatusEffectExtensions::IsEffectTimingOf(row, EffectTiming::StackOutType))
                stackOuts.emplace_back(held->Status, n / std::max(row.StackDownThreshold, 1));
        } else {
            // Written back even when n is 0, since the reduced delay has to be kept.
            _statusEffects.Set(row.Id, std::make_shared<const ActiveStatusEffect>(record));
        }
    }
    // Wear-off effects wait until the walk is done, so a status they grant does not lose stacks in
    // the same pass. The stored shared pointer keeps the row alive although its record is already
    // gone.
    for (const auto& [row, count] : stackOuts) ApplyStatusEffect(row->GetTarget(Side::Ally), *row, count, row->Id);
}

// Carries out one status for n stacks. The result is what a caller may sum up: HP healed by blood
// sucking, or the value of a defense, modifier or counter effect. Damage and granted statuses take
// effect here and return 0. The target matters just for granted statuses; damage and healing
// change this fighter's own HP. A negative statusId skips the view's activation.
int32_t CombatEntry::ApplyStatusEffect(Side target, const StatusEffect& row, int32_t n, int32_t statusId) {
    if (statusId >= 0 && _entryView != nullptr) _entryView->EmblemActivate(statusId);
    const int32_t value = StatusEffectExtensions::ToEffectValue(row, n);
    switch (row.GetElement()) {
        case EffectElement::Damage: {
            _hp = _damageMeter.AddDamageByStatusEffect(_hp, GetMaxHp(), value).first;
            SetViewState(EntryViewState::DamagedByStatus, value);
            if (_hp <= 0) SetViewState(EntryViewState::Defeated);
            Log(MakeStatusDamageText(row, value));
            return 0;
        }
        case EffectElement::StatusEffect:
            // The granted status receives n as its stack count, not the computed value.
            if (row.Description) AcquireStatusEffectByStatusEffect(*row.Description, target, n);
            return 0;
        case EffectElement::BloodSucking: {
            // The heal is based on the damage the opponent last took, so the hit has to be settled
            // before this runs. Without an opponent the base is 0.
            const float latest =
                _opponent != nullptr ? static_cast<float>(_opponent->_damageMeter.LatestDamage()) : 0.0f;
            const auto [hp, healed] = _damageMeter.AddHealByBloodSucking(_hp, GetMaxHp(), latest, value);
            _hp = hp;
            SetViewState(EntryViewState::Healed, healed);
            return healed;
        }
        // These change no HP by themselves. UnderAttack feeds defense and modifier into the damage
        // calculation and passes the counter back to the attacker.
        case EffectElement::Defense:
        case EffectElement::DamageModifier:
        case EffectElement::CounterAttack:
            return value;
        default:
            return 0;
    }
}

void CombatEntry::AcquireStatusEffectByStatusEffect(const StatusEffect::EffectDescription& description, Side target,
                                                    int32_t n) {
    auto status = StatusEffect::Table()->TryGet(description.Value);
    if (!status) return;
    // The target is a set of flags, so one status can be granted to both fighters. ValueExtra
    // becomes the delay before its stacks start to go down.
    if (Has(target, Side::Ally)) GainStatus(status, n, description.ValueExtra);
    if (Has(target, Side::Enemy) && _opponent != nullptr) _opponent->GainStatus(status, n, description.ValueExtra);
}

int32_t CombatEntry::Precedence() const {
    int64_t sum = 0;
    for (const auto& [id, record] : _statusEffects)
        if (StatusEffectExtensions::IsExactEffectTypeOf(*record->Status, EffectType::Precedence))
            sum += record->CurrentStackCount();
    return Saturate(sum);
}

// Besides answering, this records whether the guarded status may lose stacks in later StackDown
// passes. A tie counts as precedence for both sides: 2 against 2 is true, 1 against 3 is false and
// sets the flag. Without an opponent the comparison is against 0.
bool CombatEntry::HasPrecedence(bool showLog) {
    const int32_t own = Precedence();
    const int32_t theirs = _opponent != nullptr ? _opponent->Precedence() : 0;
    if (own < theirs) {
        _needSkipStackdown = true;
        if (showLog) Log(MakeLosingPrecedenceText());
    } else {
        _needSkipStackdown = false;
    }
    return own >= theirs;
}

bool CombatEntry::IsAccelarated() const {
    for (const auto& [id, record] : _statusEffects)
        if (StatusEffectExtensions::IsExactEffectTypeOf(*record->Status, EffectType::Accelerator)) return true;
    return false;
}

void CombatEntry::UpdateIncapacitatedState() {
    // fold sums up the try-skill statuses whatever their order. It starts at -1, meaning none;
    // squaring turns -1 into 1, and 1 stays 1, so blocking statuses leave 1. An Unstoppable sets
    // 0, which squaring cannot change, and a later Unstoppable overrides an earlier 1.
    int32_t fold = -1;
    const StatusEffect* unstoppable = nullptr;
    const StatusEffect* incapacitating = nullptr;
    const StatusEffect* firstOther = nullptr;
    for (const auto& [id, record] : _statusEffects) {
        const StatusEffect& row = *record->Status;
        if (!StatusEffectExtensions::IsEffectTimingOf(row, EffectTiming::TrySkillType)) continue;
        if (StatusEffectExtensions::IsExactEffectTypeOf(row, EffectType::Unstoppable)) {
            fold = 0;
            if (unstoppable == nullptr) unstoppable = &row;
            continue;
        }
        fold = fold * fold;
        if (firstOther == nullptr) firstOther = &row;
        if (incapacitating == nullptr && StatusEffectExtensions::IsExactEffectTypeOf(row, EffectType::Incapacitated))
            incapacitating = &row;
    }
    // Content keeps every try-skill status Incapacitated or Unstoppable; another one still names itself.
    if (incapacitating == nullptr) incapacitating = firstOther;
    // A fold of 1 means at least one status other than Unstoppable was seen, so the pointer used
    // for the text has been set.
    if (fold >= 1) {
        _incapacitatedState = {true, MakeIncapacitatedText(*incapacitating)};
    } else if (fold == 0 && incapacitating != nullptr && unstoppable != nullptr) {
        _incapacitatedState = {false, MakeUnstoppableText(*unstoppable, *incapacitating)};
    } else {
        _incapacitatedState = {false, std::string()};
    }
}

void CombatEntry::UpdateStatsModifier() {
    // The modifiers are reset and then added again from the held statuses, so calling this
    // repeatedly does not pile them up, and a lost status stops counting at the next call.
    _attack.Reset();
    _defense.Reset();
    _maxHp.Reset();
    _criticalChance.Reset();
    _criticalDamage.Reset();
    _dodgeChance.Reset();
    for (const auto& [id, record] : _statusEffects) {
        const StatusEffect& row = *record->Status;
        if (!StatusEffectExtensions::IsEffectTimingOf(row, EffectTiming::StatsModifierType)) continue;
        if (row.Description->ValueCalculateType == CalculateType::None) continue;
        const int32_t value = StatusEffectExtensions::ToEffectValue(row, record->CurrentStackCount());
        // Chances and critical damage are kept as fractions, so a status value of 25 adds 0.25.
        // Attack, defense and max HP take the whole number.
        const float rate = static_cast<float>(value) * 0.01f;
        switch (row.Description->ValueType) {
            case ValueType::Attack:
                _attack.Add(value);
                break;
            case ValueType::Defense:
                _defense.Add(value);
                break;
            case ValueType::MaxHp:
                _maxHp.Add(value);
                break;
            case ValueType::CriticalChance:
                _criticalChance.Add(rate);
                break;
            case ValueType::CriticalDamage:
                _criticalDamage.Add(rate);
                break;
            case ValueType::DodgeChance:
                _dodgeChance.Add(rate);
                break;
            default:
                break;
        }
    }
    // HP first moves by what SettleUp returns for max HP and is then capped, so it cannot end
    // above the current maximum.
    _hp = Saturate(int64_t{_hp} + _maxHp.SettleUp());
    if (_hp > GetMaxHp()) _hp = GetMaxHp();
}

// Drops the battle's max HP modifiers, so HP gained above the base does not leave the battle: with
// base 100, HP 130 becomes 100 and HP 80 stays.
void CombatEntry::Finish() {
    _maxHp.Reset();
    if (_hp > _maxHp.Base()) _hp = _maxHp.Base();
}

// --- skills and damage ---

platform::Task<> CombatEntry::UseSkill() {
    // Nothing is awaited here, so once it runs, the skill is resolved in one go with no frame in
    // between.
    UseSelectedSkill();
    co_return;
}

void CombatEntry::UseSelectedSkill() {
    if (_incapacitatedState.Incapacitated || !_selectedSkill || !_selectedSkill->Skill) return;
    // The selection may be a record captured before a charge or another use changed it.
    const ActiveSkillPtr current = HeldSkill(_selectedSkill->Id());
    // The local pointer keeps this record alive while effects and the spending below replace
    // entries. The selected record serves as a fallback when the skill is not held.
    const ActiveSkill& used = current ? *current : *_selectedSkill;
    const std::shared_ptr<const Skill> skill = used.Skill;
    // The level counts grades gained over the skill's own: a skill of grade 1 held at grade 3 is
    // used at level 2.
    const int32_t level = static_cast<int32_t>(used.Grade) - static_cast<int32_t>(skill->Grade);
    bool dodged = false;
    // The dodge is drawn once for the whole skill, so all its effects on the enemy are dodged or
    // none. An incapacitated opponent cannot dodge, and a skill that does not target the enemy
    // costs no draw.
    if (_opponent != nullptr && !_opponent->_incapacitatedState.Incapacitated && skill->IsTargetingEnemy())
        dodged = _opponent->IsDodged(_opponent->GetDodgeChance());
    // Effects run in row order, and each one works with the HP and statuses the earlier ones left
    // behind.
    for (const SkillEffect& effect : skill->Effects) {
        switch (effect.Type) {
            case SkillEffectType::Attack:
                AttackOppenent(*skill, effect, level, dodged);
                break;
            case SkillEffectType::Heal:
                HealTarget(*skill, effect, level);
                break;
            case SkillEffectType::StateEffect:
                AcquireStatusEffectBySkill(*skill, effect, level, dodged);
                break;
            case SkillEffectType::StateMultiplier:
                MultiplyStatusEffectBySkill(*skill, effect, level, dodged);
                break;
            case SkillEffectType::SkillCharger:
                ChargeSkill(*skill, effect, level);
                break;
            default:
                break;
        }
    }
    // The use is taken after the effects. ChargeActiveSkills passes over the charging skill
    // itself, so a charger does not refund its own use.
    ActiveSkillPtr held = HeldSkill(skill->Id);
    if (held && !skill->Unlimited()) {
        ActiveSkill spent = held->Clone();
        spent.Amount = Saturate(int64_t{spent.Amount} - 1);
        StoreSkill(spent);
        held = HeldSkill(skill->Id);
    }
    // Listeners get the record with the use already taken off. They are called from a copy of the
    // list, so a listener may add or remove listeners during the call.
    const ActiveSkillPtr reported = held ? held : _selectedSkill;
    for (const auto& listener : std::vector<UseSkillListener>(_onUseSkill)) listener(reported);
}

// Runs each held status of one timing and adds up the results. Statuses gained along the way are
// not in the snapshot and wait for the next call.
int32_t CombatEntry::ApplyStatusesOfTiming(EffectTiming timing, Side defaultTarget) {
    int64_t sum = 0;
    for (const auto& record : Snapshot(_statusEffects)) {
        const StatusEffect& row = *record->Status;
        if (!StatusEffectExtensions::IsEffectTimingOf(row, timing)) continue;
        sum += ApplyStatusEffect(row.GetTarget(defaultTarget), row, record->CurrentStackCount(), row.Id);
    }
    return Saturate(sum);
}

void CombatEntry::AttackOppenent(const Skill& skill, const SkillEffect& effect, int32_t level, bool dodged) {
    if (_opponent == nullptr) return;
    // Pre-attack statuses come before the value is computed, so that what they change can enter
    // this hit. A dodged attack skips them.
    if (!dodged) ApplyStatusesOfTiming(EffectTiming::PreAttackType, effect.Target);
    const float value = ComputeEffectValue(effect, level, _opponent);
    const bool critical = IsCritical(GetCriticalChance());
    // A critical hit multiplies the value: 40 with critical damage 1.5 becomes 60.
    const float attack = critical ? value * GetCriticalDamage() : value;
    const UnderAttackResult hit = _opponent->UnderAttack(effect.Target, attack, dodged, critical);
    // Has to follow UnderAttack, which updates the damage this heal is measured from.
    const int32_t bloodSucking = ApplyStatusesOfTiming(EffectTiming::BloodSuckingType, effect.Target);
    ApplyStatusesOfTiming(EffectTiming::PostAttackType, effect.Target);
    // The counter reaches the attacker after its blood sucking and post-attack statuses. It is
    // taken off as status damage, so it does not pass through the attacker's own defense and
    // cannot set off another counter.
    if (hit.CounterAttack >= 1) {
        _hp = _damageMeter.AddDamageByStatusEffect(_hp, GetMaxHp(), hit.CounterAttack).first;
        SetViewState(EntryViewState::Damaged, hit.CounterAttack);
        SetViewState(EntryViewState::Attacked, hit.CounterAttack);
    }
    // Stacks that wear off by attacking are spent once the attack is complete, and a dodged attack
    // spends none.
    if (!dodged) StackDown(StackDownMasks::Attack);
    Log(MakeAttack(skill, critical, hit.Damage, hit.Added, hit.Defended, bloodSucking, hit.CounterAttack, dodged));
}

CombatEntry::UnderAttackResult CombatEntry::UnderAttack(Side statusTarget, float attack, bool dodged, bool critical) {
    // A dodge ends here with an all-zero result: no status acts, no stack is used and there is no
    // counter.
    if (dodged) {
        SetViewState(EntryViewState::Dodged);
        return {};
    }
    int64_t defense = 0;
    int64_t modifier = 0;
    for (const auto& record : Snapshot(_statusEffects)) {
        const StatusEffect& row = *record->Status;
        const bool defends = StatusEffectExtensions::IsEffectTimingOf(row, EffectTiming::DefenseType);
        const bool modifies = StatusEffectExtensions::IsEffectTimingOf(row, EffectTiming::DamageModifierType);
        if (!defends && !modifies) continue;
        // A row with both timings is applied once, and its result goes into both sums. Applying it
        // per timing would run its effect twice.
        const int32_t result = ApplyStatusEffect(row.GetTarget(statusTarget), row, record->CurrentStackCount(), row.Id);
        if (defends) defense += result;
        if (modifies) modifier += result;
    }
    const DamageMeter::SkillDamage hit =
        _damageMeter.AddDamageBySkill(_hp, GetMaxHp(), attack, Saturate(modifier), Saturate(defense));
    _hp = hit.Hp;
    // Counter statuses run whatever HP is left, so a fighter brought to 0 by this hit still
    // strikes back.
    const int32_t counter = ApplyStatusesOfTiming(EffectTiming::CounterAttackType, statusTarget);
    // Stacks go down last, so the final stack of a defense status still works against this hit.
    StackDown(StackDownMasks::UnderAttack);
    // Shows the attack before defense, rounded half to even: 12.5 is shown as 12 and 13.5 as 14.
    SetViewState(EntryViewState::Attacked, RoundHalfEvenToInt32(attack));
    if (hit.Damage > 0) {
        SetViewState(EntryViewState::Damaged, hit.Damage, critical);
        if (_hp <= 0) SetViewState(EntryViewState::Defeated);
    } else if (hit.Defended > 0) {
        SetViewState(EntryViewState::Defensed, hit.Defended);
    }
    return {hit.Damage, hit.Defended, hit.Added, counter};
}

void CombatEntry::HealTarget(const Skill& skill, const SkillEffect& effect, int32_t level) {
    if (Has(effect.Target, Side::Ally)) HealSelf(skill, effect, level);
    // The opponent heals through its own entry, so its HP, calculator, view and log are used, with
    // the level of the user's skill.
    if (Has(effect.Target, Side::Enemy) && _opponent != nullptr) _opponent->HealSelf(skill, effect, level);
}

void CombatEntry::HealSelf(const Skill& skill, const SkillEffect& effect, int32_t level) {
    const float amount = ComputeEffectValue(effect, level, this);
    const DamageMeter::Heal heal = _damageMeter.AddHeal(_hp, GetMaxHp(), amount, 0);
    _hp = heal.Hp;
    SetViewState(EntryViewState::Healed, heal.Healed);
    Log(MakeHealText(skill, heal.Healed, 0));
}

void CombatEntry::AcquireStatusEffectBySkill(const Skill& skill, const SkillEffect& effect, int32_t level,
                                             bool dodged) {
    const auto status = StatusEffect::Table()->TryGet(effect.TableId);
    if (!status) return;
    if (Has(effect.Target, Side::Ally)) {
        // The stack count is computed separately for each side against its receiver, so a skill
        // aimed at both may give different counts.
        const int32_t n = ComputeStackCount(effect, level, this);
        GainStatus(status, n, effect.StackDownDelay);
        Log(MakeSkillStatus(skill, *status, n, Side::Ally, false));
    }
    if (Has(effect.Target, Side::Enemy) && _opponent != nullptr) {
        const int32_t n = ComputeStackCount(effect, level, _opponent);
        // A dodge stops the status but not the log line, which is told about the dodge.
        if (!dodged) _opponent->GainStatus(status, n, effect.StackDownDelay);
        Log(MakeSkillStatus(skill, *status, n, Side::Enemy, dodged));
    }
}

void CombatEntry::MultiplyStatusEffectBySkill(const Skill& skill, const SkillEffect& effect, int32_t level,
                                              bool dodged) {
    const auto status = StatusEffect::Table()->TryGet(effect.TableId);
    if (!status) return;
    if (Has(effect.Target, Side::Ally)) {
        const MultipliedStackCount m = ComputeMultipliedStackCount(effect, level, *this);
        // A negative delta takes stacks away through GainStatus and removes the status when none
        // are left. A delta of 0 leaves the record untouched.
        if (m.Delta != 0) GainStatus(status, m.Delta, effect.StackDownDelay);
        Log(MakeSkillMultiplier(skill, *status, m.Delta, m.Multiplier, Side::Ally, false));
    }
    if (Has(effect.Target, Side::Enemy) && _opponent != nullptr) {
        const MultipliedStackCount m = ComputeMultipliedStackCount(effect, level, *_opponent);
        if (m.Delta != 0 && !dodged) _opponent->GainStatus(status, m.Delta, effect.StackDownDelay);
        Log(MakeSkillMultiplier(skill, *status, m.Delta, m.Multiplier, Side::Enemy, dodged));
    }
}

void CombatEntry::ChargeSkill(const Skill& skill, const SkillEffect& effect, int32_t level) {
    const float value = ComputeEffectValue(effect, level, this);
    // Charging reaches this fighter's own skills and has no effect on the enemy side.
    if (Has(effect.Target, Side::Ally)) ChargeActiveSkills(skill, SaturatingToInt32(value));
}

void CombatEntry::ChargeActiveSkills(const Skill& charger, int32_t count) {
    if (!Skill::Table()->ContainsKey(charger.Id)) return;
    std::vector<ActiveSkillPtr> held;
    // Copied first because StoreSkill writes into the dictionary being read.
    for (const auto& [id, record] : _activeSkills) held.push_back(record);
    for (const auto& record : held) {
        if (record->Id() == charger.Id || !record->Skill || record->Unlimited()) continue;
        ActiveSkill charged = record->Clone();
        const int32_t cap = SkillExtensions::CountWithGrade(*record->Skill, record->Grade).first;
        // The cap is the number of uses for the held grade: with 2 uses left, a charge of 3 and a
        // cap of 4, the skill ends at 4.
        charged.Amount = Saturate(std::min<int64_t>(int64_t{record->Amount} + count, cap));
        StoreSkill(charged);
    }
    // Reported with the requested count even when the cap let less through or no skill was
    // eligible.
    SetViewState(EntryViewState::Charged, count);
    Log(MakeChargeSkillText(charger, count));
}

float CombatEntry::ComputeEffectValue(const SkillEffect& effect, int32_t level, const CombatEntry* target) const {
    return _skillEffectCalculator.ComputeEffectValue(effect, level, target).first;
}

int32_t CombatEntry::ComputeStackCount(const SkillEffect& effect, int32_t level, const CombatEntry* target) const {
    return _skillEffectCalculator.ComputeStackCount(effect, level, target).first;
}

CombatEntry::MultipliedStackCount CombatEntry::ComputeMultipliedStackCount(const SkillEffect& effect, int32_t level,
                                                                           const CombatEntry& side) const {
    const auto [multiplier, computable] = _skillEffectCalculator.ComputeEffectValue(effect, level, &side);
    const ActiveStatusEffectPtr* held = side._statusEffects.Find(effect.TableId);
    // A multiplier needs a held status to work on, so it cannot create one: the delta is 0 and
    // nothing is gained.
    if (held == nullptr || !computable) return {0, 0, multiplier};
    const int32_t current = (*held)->CurrentStackCount();
    const float multiplied = multiplier * static_cast<float>(current);
    // The change is the rounded product minus the present stacks, rounding half to even.
    // Multiplier 1.5 on 3 stacks gives 4.5, rounded to 4, so delta 1; on 5 stacks it gives 7.5,
    // rounded to 8, so delta 3. Multiplier 0 gives minus the whole stack.
    const int32_t delta = Saturate(int64_t{RoundHalfEvenToInt32(multiplied)} - current);
    return {current, delta, multiplier};
}

platform::Task<> CombatEntry::UpdateHpUi(std::function<void(int32_t hp, int32_t maxHp)> callback) {
    // Copied because the coroutine pauses between frames and the meter's history may change
    // meanwhile, which could invalidate a running iterator.
    const std::vector<SimpleHistory> snapshots(_damageMeter.HpHistory().begin(), _damageMeter.HpHistory().end());
    for (const SimpleHistory& snapshot : snapshots) {
        if (callback) callback(snapshot.Hp, snapshot.MaxHp);
        // One recorded HP value per frame, so the bar passes through the intermediate values
        // instead of jumping to the last.
        co_await platform::EndOfFrame();
    }
}

std::string CombatEntry::MakeAttack(const Skill& skill, bool critical, int32_t damage, int32_t added, int32_t defended,
                                    int32_t bloodSucking, int32_t counterAttack, bool dodged) {
    // Building the text also moves the view, so calling this for the text alone would show an
    // attack. The two builders below change the view in the same way.
    SetViewState(EntryViewState::Attack);
    return MakeAttackText(skill, critical, damage, added, defended, bloodSucking, counterAttack, dodged);
}

std::string CombatEntry::MakeSkillStatus(const Skill& skill, const StatusEffect& status, int32_t count, Side side,
                                         bool dodged) {
    const bool defense = StatusEffectExtensions::IsExactEffectTypeOf(status, EffectType::Defense);
    // Changes the view of the skill's user, also when the status goes to the enemy.
    SetViewState(defense ? EntryViewState::GetDefense : EntryViewState::CastEffect, count);
    return MakeSkillStatusText(skill, status, count, side, dodged);
}

std::string CombatEntry::MakeSkillMultiplier(const Skill& skill, const StatusEffect& status, int32_t delta,
                                             float multiplier, Side side, bool dodged) {
    const bool defense = StatusEffectExtensions::IsExactEffectTypeOf(status, EffectType::Defense);
    SetViewState(defense ? EntryViewState::GetDefense : EntryViewState::CastEffect, delta);
    return MakeSkillMultiplierText(skill, status, multiplier, side, dodged);
}

// --- emblems ---

uint32_t CombatEntry::TurnMask(int32_t turnCount) {
    uint32_t mask = static_cast<uint32_t>(Emblem::ActivationType::EveryTurn);
    // Sets bit i for each i from 2 to 7 that divides the turn. Turn 6 sets bits 2, 3 and 6 on top
    // of EveryTurn; turn 1 sets none of them. The positions have to agree with the ActivationType
    // values, because the mask is tested directly against an effect's At.
    for (int32_t i = 2; i <= 7; ++i)
        if (turnCount % i == 0) mask |= 1u << i;
    return mask;
}

bool CombatEntry::ReadyToActivateEmblem(const Emblem& emblem, int32_t level, uint32_t mask) {
    // A level below 1 or an emblem without effects has no level effect and never fires.
    const Emblem::Effect* effect = emblem[level];
    return effect != nullptr && (static_cast<uint32_t>(effect->At) & mask) != 0;
}

std::tuple<bool, std::shared_ptr<const CombatEntry::StatusEffect>, int32_t> CombatEntry::TryGetStatus(
    const Emblem& emblem, int32_t level) {
    const Emblem::Effect* effect = emblem[level];
    // Goods types are compared by address, so the reward must point to the one StatusEffect
    // object.
    if (effect == nullptr || !effect->StatusEffect || effect->StatusEffect->Type != &GoodsType::StatusEffect)
        return {false, nullptr, 0};
    auto status = StatusEffect::Table()->TryGet(effect->StatusEffect->Id);
    if (!status) return {false, nullptr, 0};
    // The draw comes last, so an emblem that has no status to give does not use up a roll.
    if (!Lots::Wins(effect->Prob, *_dice.Emblem)) return {false, nullptr, 0};
    return {true, std::move(status), effect->StatusEffect->Count};
}

void CombatEntry::ActivateEmblem(uint32_t mask) {
    // Candidates are picked before anything is granted; the copies hold their own pointer to the
    // emblem row.
    std::vector<ActiveEmblem> candidates;
    for (const auto& [id, held] : _emblems)
        if (held.Emblem && ReadyToActivateEmblem(*held.Emblem, held.Level, mask)) candidates.push_back(held);
    for (const ActiveEmblem& held : candidates) {
        const auto [won, status, count] = TryGetStatus(*held.Emblem, held.Level);
        if (!won) continue;
        const Emblem& emblem = *held.Emblem;
        const Side target = emblem.Target;
        if (emblem.IsFate) {
            // A fate emblem writes one line for the whole target, whereas the others write one
            // line for each side reached. The delay is 0 in both cases, so stacks can go down from
            // the first pass.
            if (Has(target, Side::Ally)) GainStatus(status, count, 0);
            if (Has(target, Side::Enemy) && _opponent != nullptr) _opponent->GainStatus(status, count, 0);
            Log(MakeFateActivationText(emblem, *status, count, target));
            continue;
        }
        if (Has(target, Side::Ally)) {
            GainStatus(status, count, 0);
            Log(MakeEmblemActivation(emblem, *status, count, Side::Ally));
        }
        if (Has(target, Side::Enemy) && _opponent != nullptr) {
            _opponent->GainStatus(status, count, 0);
            Log(MakeEmblemActivation(emblem, *status, count, Side::Enemy));
        }
    }
}

std::string CombatEntry::MakeEmblemActivation(const Emblem& emblem, const StatusEffect& status, int32_t count,
                                              Side side) {
    return MakeEmblemActivationText(emblem, status, count, side);
}

// --- chance draws ---

bool CombatEntry::IsCritical(float criticalChance) {
    return Lots::Wins(criticalChance, *_dice.Critical);
}

bool CombatEntry::IsDodged(float dodgeChance) {
    return Lots::Wins(dodgeChance, *_dice.Dodge);
}

void CombatEntry::PrepareNextSkill(bool accelerated) {
    if (accelerated) SetViewState(EntryViewState::OnTurnAgain);
}

// --- whether the battle can still end ---

namespace {

// Limits how far a chain of statuses granting statuses is followed. Two rows that grant each other
// would otherwise recurse without end.
constexpr int kGrantDepth = 8;

// A held status of this row can take HP away at some turn end without anyone acting: damage at the turn
// end, damage when it wears off per turn, or such a status given by either.
bool DealsDamageUnattended(const GameCommon::Data::StatusEffect& row, int depth) {
    if (!row.Description || depth > kGrantDepth) return false;
    const bool atTurnEnd = StatusEffectExtensions::IsEffectTimingOf(row, EffectTiming::StackdownType);
    const bool wearsOffPerTurn = StatusEffectExtensions::IsStackDownTypeOf(row, StackDownMasks::TurnEnd);
    // Wearing off counts just when turns bring it about. A status that wears off by attacking
    // needs someone to act, so it cannot end a fight in which nobody does.
    const bool atStackOut =
        StatusEffectExtensions::IsEffectTimingOf(row, EffectTiming::StackOutType) && wearsOffPerTurn;
    if (!atTurnEnd && !atStackOut) return false;
    switch (row.GetElement()) {
        case EffectElement::Damage:
            // A damage row with value 0 takes no HP, so it must not keep a battle going.
            return row.Description->Value != 0;
        case EffectElement::StatusEffect: {
            const auto granted = GameCommon::Data::StatusEffect::Table()->TryGet(row.Description->Value);
            return granted && DealsDamageUnattended(*granted, depth + 1);
        }
        default:
            return false;
    }
}

}  // namespace

bool CombatEntry::CanStillDealDamage() const {
    for (const auto& [id, record] : _statusEffects)
        if (DealsDamageUnattended(*record->Status, 0)) return true;
    // Leaves out emblems that fire solely at the start, since that moment does not come back
    // during the turns.
    const uint32_t turnMasks = ~static_cast<uint32_t>(Emblem::ActivationType::Start);
    for (const auto& [id, held] : _emblems) {
        if (!held.Emblem) continue;
        const Emblem::Effect* effect = (*held.Emblem)[held.Level];
        // Written as a negated comparison, so a probability that is not a number is passed over
        // together with 0 and negative ones.
        if (effect == nullptr || (static_cast<uint32_t>(effect->At) & turnMasks) == 0 || !(effect->Prob > 0.0f))
            continue;
        if (!effect->StatusEffect || effect->StatusEffect->Type != &GoodsType::StatusEffect ||
            effect->StatusEffect->Count <= 0)
            continue;
        const auto status = StatusEffect::Table()->TryGet(effect->StatusEffect->Id);
        if (status && DealsDamageUnattended(*status, 0)) return true;
    }
    return false;
}

// A stalemate needs all four conditions. If either fighter can still act, or can still lose HP to
// a status at some turn end, the battle may yet be decided and goes on.
bool CombatEntry::IsStalemate(const CombatEntry& player, const CombatEntry& monster) {
    return !player.CanEverAct() && !monster.CanEverAct() && !player.CanStillDealDamage() &&
           !monster.CanStillDealDamage();
}

}  // namespace qel

namespace qel {

std::string CombatEntry::MakeFateActivationText(const Emblem& emblem, const StatusEffect& status, int32_t count,
                                                Side side) {
    // Compares the whole flag value, not single bits, so a target naming both sides matches
    // neither test and gets the last text. The fighter's own side has a separate wording for
    // losing stacks, used for a count such as -2.
    if (side == Side::Enemy)
        return Nls::TryFormat("{0} 운명으로 적에게 {1}({2}) 상태를 걸었다!", emblem.Name, status.Name, count);
    if (side == Side::Ally) {
        return count < 0 ? Nls::TryFormat("{0} 운명으로 {1}({2}) 상태가 줄었다!", emblem.Name, status.Name, count)
                         : Nls::TryFormat("{0} 운명으로 {1}({2}) 상태를 얻었다!", emblem.Name, status.Name, count);
    }
    return Nls::TryFormat("{0} 운명으로 자신과 적 모두에게\n{1}({2}) 상태를 걸었다!", emblem.Name, status.Name, count);
}

}  // namespace qel
