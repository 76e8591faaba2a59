#pragma once

// One fighter of a battle: its stats, the statuses, skills and emblems it holds, its dice, damage meter,
// view and the battle log it writes to. PlayerEntry and MonsterEntry say how a skill is chosen and how
// the log lines are worded; everything else a fighter does is here. The battle controller owns the
// order of the calls within a turn.
//
//   auto player = std::make_shared<PlayerEntry>();
//   player->Init(stats, display, emblems, skills);
//   player->SetOpponent(monster.get());
//   player->SetLogQueue(log);
//
// Main thread only. A fighter refers to its opponent, its view and its log without owning them: the
// battle keeps all of them alive together.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/ordered_dictionary.h"
#include "battle/active_records.h"
#include "battle/damage_meter.h"
#include "battle/i_entry_view.h"
#include "battle/lots.h"
#include "battle/skill_effect_calculator.h"
#include "battle/status_effect_extensions.h"
#include "battle/variable_stat.h"
#include "data/i_display.h"
#include "data/i_stats.h"
#include "data/target_side_type_flag.h"
#include "data/user_emblem.h"
#include "data/user_skill.h"
#include "platform/task/task.h"
#include "userdata/trackable_dictionary.h"
#include "userdata/trackable_dictionary_tracker.h"

namespace qel {

// The three dice of a fighter; tests hand in scripted ones.
struct CombatDice {
    std::shared_ptr<ILotsDice> Critical;
    std::shared_ptr<ILotsDice> Dodge;
    std::shared_ptr<ILotsDice> Emblem;

    // Three ExclusiveDice of their own.
    static CombatDice Make();
};

using LogQueue = std::deque<std::string>;

class CombatEntry : public GameCommon::Data::IStats, public ISkillEffectFactor {
  public:
    using Skill = GameCommon::Data::Skill;
    using SkillEffect = GameCommon::Data::Skill::SkillEffect;
    using StatusEffect = GameCommon::Data::StatusEffect;
    using Emblem = GameCommon::Data::Emblem;
    using Side = GameCommon::Data::TargetSideTypeFlag;
    using StatusDictionary = TrackableDictionary<int32_t, ActiveStatusEffectPtr>;
    using SkillDictionary = TrackableDictionary<int32_t, ActiveSkillPtr>;
    using StatusTracker = TrackableDictionaryTracker<int32_t, ActiveStatusEffectPtr>;
    using SkillTracker = TrackableDictionaryTracker<int32_t, ActiveSkillPtr>;
    using UserEmblems = OrderedDictionary<int32_t, GameCommon::Model::UserEmblem>;
    using UserSkills = OrderedDictionary<int32_t, GameCommon::Model::UserSkill>;
    using UseSkillListener = std::function<void(const ActiveSkillPtr&)>;

    struct IncapacitatedStateInfo {
        bool Incapacitated = false;
        // Why the fighter cannot act, or the text of an incapacitation it ignored; empty otherwise.
        std::string Text;
    };
    struct UnderAttackResult {
        int32_t Damage = 0;
        int32_t Defended = 0;
        int32_t Added = 0;
        int32_t CounterAttack = 0;
        friend bool operator==(const UnderAttackResult&, const UnderAttackResult&) = default;
    };
    struct MultipliedStackCount {
        int32_t Current = 0;
        int32_t Delta = 0;
        float Multiplier = 0;
    };

    CombatEntry(const CombatEntry&) = delete;
    CombatEntry& operator=(const CombatEntry&) = delete;
    ~CombatEntry() override = default;

    // Sets the fighter up for a battle: stats as bases with no variants, hp, name and picture, the
    // emblems and skills whose ids the tables hold (others are skipped), TurnCount 1. The inputs are
    // copied; nothing of them is kept.
    void Init(const GameCommon::Data::IStats& stats, const GameCommon::Data::IDisplay& display,
              const UserEmblems& emblems, const UserSkills& skills);
    // Empties the status and skill dictionaries and gives each a fresh tracker.
    void Clear();

    // --- bindings made by the battle ---
    void SetEntryView(IEntryView* view) { _entryView = view; }
    IEntryView* EntryView() const { return _entryView; }
    void SetOpponent(CombatEntry* opponent) { _opponent = opponent; }
    CombatEntry* Opponent() const { return _opponent; }
    void SetLogQueue(std::shared_ptr<LogQueue> queue) { _logQueue = std::move(queue); }
    const std::shared_ptr<LogQueue>& GetLogQueue() const { return _logQueue; }
    // Called after each skill use with the held record of the skill (after its use was spent).
    void AddUseSkillListener(UseSkillListener listener) { _onUseSkill.push_back(std::move(listener)); }

    // --- state ---
    const std::string& Name() const { return _name; }
    const std::string& Image() const { return _image; }
    int32_t TurnCount() const { return _turnCount; }
    void IncreaseTurnCount() { ++_turnCount; }
    const ActiveSkillPtr& SelectedSkill() const { return _selectedSkill; }
    void ReleaseSkill() { _selectedSkill = nullptr; }
    const IncapacitatedStateInfo& IncapacitatedState() const { return _incapacitatedState; }
    bool NeedSkipStackdown() const { return _needSkipStackdown; }
    void SetNeedSkipStackdown(bool value) { _needSkipStackdown = value; }
    void SetHp(int32_t hp) { _hp = hp; }

    const VariableIntStat& AttackStat() const { return _attack; }
    const VariableIntStat& DefenseStat() const { return _defense; }
    const VariableMaxHp& MaxHpStat() const { return _maxHp; }
    const VariableFloatStat& CriticalChanceStat() const { return _criticalChance; }
    const VariableFloatStat& CriticalDamageStat() const { return _criticalDamage; }
    const VariableFloatStat& DodgeChanceStat() const { return _dodgeChance; }

    const StatusDictionary& StatusEffects() const { return _statusEffects; }
    const SkillDictionary& ActiveSkills() const { return _activeSkills; }
    const OrderedDictionary<int32_t, ActiveEmblem>& Emblems() const { return _emblems; }
    const std::shared_ptr<StatusTracker>& StatusChanges() const { return _statusTracker; }
    const std::shared_ptr<SkillTracker>& SkillChanges() const { return _skillTracker; }
    DamageMeter& GetDamageMeter() { return _damageMeter; }
    const DamageMeter& GetDamageMeter() const { return _damageMeter; }
    const SkillEffectCalculator& GetSkillEffectCalculator() const { return _skillEffectCalculator; }

    // --- IStats: the current values ---
    int32_t GetAttack() const override { return _attack.Value(); }
    int32_t GetDefense() const override { return _defense.Value(); }
    float GetCriticalChance() const override { return _criticalChance.Value(); }
    float GetCriticalDamage() const override { return _criticalDamage.Value(); }
    int32_t GetHp() const override { return _hp; }
    int32_t GetMaxHp() const override { return _maxHp.Value(); }
    float GetDodgeChance() const override { return _dodgeChance.Value(); }

    // --- ISkillEffectFactor ---
    const GameCommon::Data::IStats& Stats() const override { return *this; }
    int32_t GetStatusEffectStackCount(int32_t tableId) const override;

    // --- status effects ---
    // Adds n stacks (a held status keeps its stack-down and delay; the delay argument is then ignored).
    // A row that stacks down Immediately is never held; a record left with no stacks is removed at once.
    // The held record, or null.
    ActiveStatusEffectPtr GainStatus(const std::shared_ptr<const StatusEffect>& status, int32_t n, int32_t delay);
    // Removes the entry when it has no stacks left; true when it did.
    bool TryRemoveEmptyStatusEffect(int32_t id, const ActiveStatusEffect& record);
    // Turn end: applies every held status of the stack-down timing (a snapshot, with the stacks it held
    // when the turn end began), then stacks down PerTurn and AllPerTurn.
    void StackDown();
    // One stack (all current stacks for the "All" kinds) off every held status of the mask, from a
    // snapshot; statuses that run out with a stack-out timing apply afterwards, in order.
    void StackDown(uint32_t mask);
    // Applies one status by its element; the result is the value for Defense, DamageModifier and
    // CounterAttack, the amount healed for BloodSucking, else 0.
    int32_t ApplyStatusEffect(Side target, const StatusEffect& row, int32_t n, int32_t statusId);
    // Gives the status the description names (Value, with delay ValueExtra) to the sides of target.
    void AcquireStatusEffectByStatusEffect(const StatusEffect::EffectDescription& description, Side target, int32_t n);
    // Current stacks of the held statuses of exact type Precedence.
    int32_t Precedence() const;
    // own >= the opponent's; a fighter that loses it skips the stack-down of status 1020012.
    bool HasPrecedence(bool showLog);
    bool IsAccelarated() const;
    void UpdateIncapacitatedState();
    // Recomputes every variant from the stats modifiers, settles up a max-HP rise once per battle and
    // clamps Hp to the max HP.
    void UpdateStatsModifier();
    // The battle is over: the max-HP variant goes and Hp is clamped to the base max HP.
    void Finish();

    // --- skills and damage ---
    // Uses the selected skill; completes in its first step. Nothing happens while incapacitated or
    // without a selected skill. The use acts on the record held now under the skill's id.
    platform::Task<> UseSkill();
    void UseSelectedSkill();
    void AttackOppenent(const Skill& skill, const SkillEffect& effect, int32_t level, bool dodged);
    UnderAttackResult UnderAttack(Side statusTarget, float attack, bool dodged, bool critical);
    void HealTarget(const Skill& skill, const SkillEffect& effect, int32_t level);
    void HealSelf(const Skill& skill, const SkillEffect& effect, int32_t level);
    void AcquireStatusEffectBySkill(const Skill& skill, const SkillEffect& effect, int32_t level, bool dodged);
    void MultiplyStatusEffectBySkill(const Skill& skill, const SkillEffect& effect, int32_t level, bool dodged);
    void ChargeSkill(const Skill& skill, const SkillEffect& effect, int32_t level);
    void ChargeActiveSkills(const Skill& charger, int32_t count);
    float ComputeEffectValue(const SkillEffect& effect, int32_t level, const CombatEntry* target) const;
    int32_t ComputeStackCount(const SkillEffect& effect, int32_t level, const CombatEntry* target) const;
    MultipliedStackCount ComputeMultipliedStackCount(const SkillEffect& effect, int32_t level,
                                                     const CombatEntry& side) const;
    // For each HP snapshot of the damage meter, in order: the callback, then a wait to the end of the frame.
    platform::Task<> UpdateHpUi(std::function<void(int32_t hp, int32_t maxHp)> callback);

    // --- emblems ---
    void ActivateEmblem(uint32_t mask);
    static bool ReadyToActivateEmblem(const Emblem& emblem, int32_t level, uint32_t mask);
    // The chance draw of the level effect and the status it gives; no draw unless the effect names a
    // status the table holds. (won, status, count).
    std::tuple<bool, std::shared_ptr<const StatusEffect>, int32_t> TryGetStatus(const Emblem& emblem, int32_t level);
    std::string MakeEmblemActivation(const Emblem& emblem, const StatusEffect& status, int32_t count, Side side);
    static std::string MakeFateActivationText(const Emblem& emblem, const StatusEffect& status, int32_t count,
                                              Side side);
    // The turn mask of a turn count: EveryTurn and Every{N}Turns for each N from 2 to 7 dividing it.
    static uint32_t TurnMask(int32_t turnCount);

    // --- whether the battle can still end ---
    // Some held skill can still be used, now or after its cool-down.
    virtual bool CanEverAct() const = 0;
    // A held status or emblem can still take HP away without anyone acting.
    bool CanStillDealDamage() const;
    // Neither fighter can act again and nothing held can take HP away: the battle would never end.
    static bool IsStalemate(const CombatEntry& player, const CombatEntry& monster);

    // --- what the two kinds of fighter do their own way ---
    virtual void PrepareNextSkill(bool accelerated);
    virtual platform::Task<> SelectSkill() = 0;
    virtual bool IsCritical(float criticalChance);
    virtual bool IsDodged(float dodgeChance);

    virtual std::string MakeEmblemActivationText(const Emblem& emblem, const StatusEffect& status, int32_t count,
                                                 Side side) = 0;
    virtual std::string MakeSkillStatusText(const Skill& skill, const StatusEffect& status, int32_t count, Side side,
                                            bool dodged) = 0;
    virtual std::string MakeSkillMultiplierText(const Skill& skill, const StatusEffect& status, float multiplier,
                                                Side side, bool dodged) = 0;
    virtual std::string MakeStackOutText(const StatusEffect& status, int32_t count) = 0;
    virtual std::string MakeAttackText(const Skill& skill, bool critical, int32_t damage, int32_t added,
                                       int32_t defended, int32_t bloodSucking, int32_t counterAttack, bool dodged) = 0;
    virtual std::string MakeStatusDamageText(const StatusEffect& status, int32_t amount) = 0;
    virtual std::string MakeHealText(const Skill& skill, int32_t amount, int32_t reduced) = 0;
    virtual std::string MakeLosingPrecedenceText() = 0;
    virtual std::string MakeIncapacitatedText(const StatusEffect& status) = 0;
    virtual std::string MakeUnstoppableText(const StatusEffect& unstoppable, const StatusEffect& incapacitating) = 0;
    virtual std::string MakeChargeSkillText(const Skill& skill, int32_t amount) = 0;

  protected:
    explicit CombatEntry(CombatDice dice);

    void SetSelectedSkillRecord(ActiveSkillPtr skill) { _selectedSkill = std::move(skill); }
    // The held record of a skill id, or null.
    ActiveSkillPtr HeldSkill(int32_t skillId) const;
    void StoreSkill(const ActiveSkill& record);
    void SetViewState(EntryViewState state, int32_t value = 0, bool isCritical = false);
    void Log(std::string line);
    ILotsDice& CriticalDice() { return *_dice.Critical; }
    ILotsDice& DodgeDice() { return *_dice.Dodge; }

    // The view state, then the fighter's text.
    std::string MakeAttack(const Skill& skill, bool critical, int32_t damage, int32_t added, int32_t defended,
                           int32_t bloodSucking, int32_t counterAttack, bool dodged);
    std::string MakeSkillStatus(const Skill& skill, const StatusEffect& status, int32_t count, Side side, bool dodged);
    std::string MakeSkillMultiplier(const Skill& skill, const StatusEffect& status, int32_t delta, float multiplier,
                                    Side side, bool dodged);

  private:
    // Applies every held status with the timing (snapshot, current stacks) and sums their results.
    int32_t ApplyStatusesOfTiming(StatusEffect::EffectTiming timing, Side defaultTarget);

    bool _needSkipStackdown = false;
    IncapacitatedStateInfo _incapacitatedState;
    int32_t _hp = 0;
    VariableMaxHp _maxHp;
    VariableIntStat _attack;
    VariableIntStat _defense;
    VariableFloatStat _criticalChance;
    VariableFloatStat _criticalDamage;
    VariableFloatStat _dodgeChance;
    std::string _name;
    std::string _image;
    int32_t _turnCount = 1;
    CombatEntry* _opponent = nullptr;
    ActiveSkillPtr _selectedSkill;
    std::shared_ptr<LogQueue> _logQueue;
    std::vector<UseSkillListener> _onUseSkill;
    CombatDice _dice;
    SkillEffectCalculator _skillEffectCalculator;
    DamageMeter _damageMeter;
    StatusDictionary _statusEffects;
    OrderedDictionary<int32_t, ActiveEmblem> _emblems;
    SkillDictionary _activeSkills;
    std::shared_ptr<StatusTracker> _statusTracker;
    std::shared_ptr<SkillTracker> _skillTracker;
    IEntryView* _entryView = nullptr;
};

}  // namespace qel
