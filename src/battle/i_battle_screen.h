#pragma once

// What the battle controller drives: the two fighter views, the skill card row, the status cards, the
// history of battle-log lines, the turn label and the retreat button (IBattleScreen), and the boxes and
// dialogs it asks the player through (IBattlePrompts). The battle screen implements both; tests hand in
// recording fakes, the headless tool a silent screen and a bot.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "battle/i_entry_view.h"
#include "battle/trained_stats.h"
#include "battle/view/combat_entry_bone_container.h"
#include "data/class_type.h"
#include "data/grade_type.h"
#include "data/monster.h"
#include "data/status_effect.h"
#include "platform/task/task.h"
#include "userdata/trackable_dictionary_tracker.h"

namespace qel {

class IAnalyticsEventLogger;
namespace Vrel::Game {
class AdventureContext;
}

enum class FighterSide : int32_t { Monster = 0, Player = 1 };

// One fighter's view: what the rules tell it (IEntryView) and what the controller sets up.
class IFighterView : public IEntryView {
  public:
    virtual void Init(const std::string& name, const std::string& picture, const ICombatEntryBone& bone, int32_t maxHp,
                      bool isPlayer, GameCommon::Data::ClassType classType) = 0;
    // stacks is -1 for a removal.
    virtual void SetStatus(const GameCommon::Data::StatusEffect& status, TrackableDictionaryOperation operation,
                           int32_t stacks) = 0;
    virtual void ResetHp(int32_t hp, int32_t maxHp) = 0;
    // Called by EmblemActivate with the status id; empty drops the earlier action.
    virtual void SetCardActivateAction(std::function<void(int32_t)> action) = 0;
};

// What one skill card shows. A slot that never had a skill has SkillId 0 and empty texts.
struct SkillCardState {
    int32_t SkillId = 0;
    std::string Name;
    std::string Icon;
    // (uses left, uses of the grade) of a limited skill; none for an unlimited one.
    std::optional<std::pair<int32_t, int32_t>> Count;
    GameCommon::Data::GradeType Grade = GameCommon::Data::GradeType::None;
    // The remaining cool-down shown; none when cleared.
    std::optional<int32_t> CoolTime;
    bool Enabled = false;
    friend bool operator==(const SkillCardState&, const SkillCardState&) = default;
};

enum class StatusCardOperation : int32_t {
    Appear = 0,  // a new card
    Change,      // new stacks, with the change animation
    Update,      // new stacks, no animation
    Remove,      // plays its removal and goes
    Pulse,       // the status just acted
};

class IBattleScreen {
  public:
    virtual ~IBattleScreen() = default;

    virtual IFighterView& MonsterView() = 0;
    virtual IFighterView& PlayerView() = 0;

    virtual int32_t SkillCardSlotCount() const = 0;
    virtual void SetSkillCard(int32_t slot, const SkillCardState& card) = 0;
    // A blocked row takes no clicks.
    virtual void SetSkillCardsBlocked(bool blocked) = 0;

    // status is the row of the card's status (the old one for a removal).
    virtual void SetStatusCard(FighterSide side, StatusCardOperation operation,
                               const GameCommon::Data::StatusEffect& status, int32_t stacks) = 0;
    // Destroys every status card of both fighters.
    virtual void ClearStatusCards() = 0;

    // Adds a history card with the line; completes when the card has played.
    virtual platform::Task<> AddHistory(std::string line) = 0;
    virtual void ClearHistory() = 0;

    virtual void SetTurnText(const std::string& text) = 0;
    virtual void SetRetreatInteractable(bool interactable) = 0;

  protected:
    IBattleScreen() = default;
    IBattleScreen(const IBattleScreen&) = default;
    IBattleScreen& operator=(const IBattleScreen&) = default;
};

class IBattlePrompts {
  public:
    virtual ~IBattlePrompts() = default;

    // A yes/no box; completes when it is hidden. A box that cannot be shown counts as hidden and "no".
    virtual platform::Task<bool> AskYesNo(std::string title, std::string message) = 0;
    // An OK box; completes when it is hidden, at once when it cannot be shown.
    virtual platform::Task<> ShowOk(std::string title, std::string message) = 0;
    // The last-chance dialog; true only when it closed with a revival.
    virtual platform::Task<bool> OfferLastChance(IAnalyticsEventLogger* analytics) = 0;
    // The information dialogs, not waited for.
    virtual void ShowMonsterInfo(const GameCommon::Data::Monster& monster, const TrainedStats& stats) = 0;
    // run is none outside a run.
    virtual void ShowCharacterInfo(const Vrel::Game::AdventureContext* run) = 0;

  protected:
    IBattlePrompts() = default;
    IBattlePrompts(const IBattlePrompts&) = default;
    IBattlePrompts& operator=(const IBattlePrompts&) = default;
};

}  // namespace qel
