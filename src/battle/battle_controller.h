#pragma once

// Runs one battle of the player character against one monster and keeps the battle screen in step with
// it: the start emblems, then turns of cool-down, turn label, emblems by turn mask, stats and
// incapacitation, the monster's announcement, both offenses (precedence, re-choosing after a skill that
// keeps the turn, one extra action under acceleration), the turn-end stack-down, the turn count and the
// revival check. Retreat and revival are asked through the prompts.
//
//   BattleController controller(screen, prompts, bones);
//   co_await controller.Prepare(context);
//   co_await controller.Fight();
//   switch (BattleController::Outcome(*context)) { ... }
//
// Main thread only. The screen, the prompts and the bones outlive the controller; the controller holds
// the context from Prepare until the next Prepare. A pooled screen reuses one controller for many
// battles: CleanUp (when the screen hides) drops the bindings and the cards.

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_context.h"
#include "battle/i_battle_screen.h"
#include "platform/task/task.h"
#include "platform/task/task_owner.h"

namespace qel {

class IAnalyticsEventLogger;

enum class BattleOutcome : int32_t { Defeat = 0, Retreat = 1, Win = 2 };

class BattleController {
  public:
    // A fight in which both sides block everything would otherwise go on for ever; one that long
    // without a point of HP lost or won on either side ends as the stalemate does.
    static constexpr int32_t MaxTurnsWithoutHpChange = 30;

    BattleController(IBattleScreen& screen, IBattlePrompts& prompts,
                     std::shared_ptr<const ICombatEntryBoneContainer> bones);
    ~BattleController();
    BattleController(const BattleController&) = delete;
    BattleController& operator=(const BattleController&) = delete;

    // The fighter picture anchors; without them every picture gets the empty bone.
    void SetBones(std::shared_ptr<const ICombatEntryBoneContainer> bones) { _bones = std::move(bones); }

    // Set before Prepare; may stay empty, then no event is raised.
    IAnalyticsEventLogger* Analytics = nullptr;

    // Binds the fighters, the views and the cards; completes in the next frame.
    platform::Task<> Prepare(std::shared_ptr<BattleContext> context);
    // Plays the battle; completes when it is over.
    platform::Task<> Fight();

    // Player HP 0 or less is a defeat (so both fallen is a defeat), else a retreat, else a win.
    static BattleOutcome Outcome(const BattleContext& context);

    bool Finish() const;
    bool Retreated() const;
    // Not a boss event and retreats left in the run.
    bool Retreatable() const;
    // The retreat button: asks in a box beside the turn loop; a click while one is asked, or while the
    // button is off, does nothing.
    void OnRetreatClick();
    // A skill card's click: the skill the slot stands for, looked up in the player's held skills now.
    // Ignored while the card row is blocked or no choice is awaited.
    void SelectSkill(int32_t slot);
    void OnMonsterInfoClick();
    void OnCharacterInfoClick();
    void CleanUp();

    // The player's skill choice is waiting for a card.
    bool IsChoosing() const { return _choosing; }
    bool RetreatInteractable() const { return _retreatInteractable; }
    bool SkillCardsBlocked() const { return _cardsBlocked; }
    const std::vector<SkillCardState>& SkillCards() const { return _cards; }
    const std::shared_ptr<BattleContext>& Context() const { return _context; }
    // The fighter whose offense ran last, and its opponent.
    const CombatEntry* Offence() const { return _offence; }
    const CombatEntry* Defence() const { return _defence; }

    // The turn mask of a fighter's TurnCount.
    static uint32_t TurnMask(int32_t turnCount) { return CombatEntry::TurnMask(turnCount); }

  private:
    struct StatusCard {
        std::shared_ptr<const GameCommon::Data::StatusEffect> Status;
        int32_t Stacks = 0;
    };
    using StatusCards = std::map<int32_t, StatusCard>;

    PlayerEntry& Player() const { return *_context->Player; }
    MonsterEntry& Monster() const { return *_context->Monster; }
    IFighterView& ViewOf(const CombatEntry& entry) const;
    FighterSide SideOf(const CombatEntry& entry) const;
    StatusCards& CardsOf(FighterSide side) { return side == FighterSide::Player ? _playerCards : _monsterCards; }

    platform::Task<> Offense(CombatEntry& entry, bool prepareNextSkill);
    platform::Task<> SelectSkill(CombatEntry& entry, bool isMonsterTurn);
    platform::Task<> UseSkill(CombatEntry& entry, bool& consumeTurn);
    platform::Task<> UpdateUi();
    platform::Task<> UpdateEntryView(CombatEntry& entry);
    platform::Task<> HistoryLine(std::string line);
    platform::Task<> ProcessRetreatClick();
    platform::Task<> ProcessReviveIfPossible();
    platform::Task<> EndStalemate();
    // Counts the turns that ended with both fighters' HP as the turn before; true once a fight has
    // gone that way for MaxTurnsWithoutHpChange turns.
    bool HpStoodStill();

    void ActivateEmblem();
    void UpdateStatsModifier();
    void UpdateIncapacitatedState();
    void IncreaseTurnCount();
    void AddHistory();
    void UpdateSkillCards();
    void SetSkillCard(size_t slot, const SkillCardState& card);
    void SetCardsBlocked(bool blocked);
    void SetRetreatInteractable(bool interactable);
    void PulseStatusCard(FighterSide side, int32_t id);

    IBattleScreen& _screen;
    IBattlePrompts& _prompts;
    std::shared_ptr<const ICombatEntryBoneContainer> _bones;
    std::shared_ptr<BattleContext> _context;
    std::shared_ptr<LogQueue> _logQueue;
    CombatEntry* _offence = nullptr;
    CombatEntry* _defence = nullptr;
    // Skill id of each card slot; none for a slot beyond the last skill.
    std::vector<std::optional<int32_t>> _cardSkill;
    std::vector<SkillCardState> _cards;
    StatusCards _playerCards;
    StatusCards _monsterCards;
    bool _bound = false;
    bool _fighting = false;
    bool _choosing = false;
    bool _cardsBlocked = false;
    bool _retreatInteractable = false;
    bool _retreatAsked = false;
    int32_t _turnsWithoutHpChange = 0;
    std::pair<int32_t, int32_t> _hpAtTurnEnd{0, 0};
    // History cards and the retreat box run beside the turn loop; CleanUp and the destructor stop them.
    platform::TaskOwner _tasks;
};

}  // namespace qel
