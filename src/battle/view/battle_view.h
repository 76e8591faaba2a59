#pragma once

// The battle screen: a managed dialog that holds the battle controller and shows what it is told. In the
// terminal the two fighters stand side by side where there is room (120 columns), stacked at 80:
//
//    현재 턴 : 3                                              [r] 후퇴
//   ▶ 늪지 트롤 ████████░░ 체력 52/104  -3
//   [troll]  독 ×3  방어 ×1   ✧ 〰 흔들림
//   떠돌이 기사 ██████████ 체력 84/120
//   [knight]  가속 ×1
//   ... the history of battle-log lines, newest last ...
//   [1] 베기  [2] 방패 막기 2  [3] 독 바르기 1 (2턴)
//   [Enter] 첫 기술  [t] 대상  [i] 정보  [s] 상태
//
// A number key picks a card (Enter the first usable one), `t` moves the cursor (▶) between the fighters
// and `i` opens the information of the fighter under it: the monster's, or the character's of the run;
// `s` opens the first status of that fighter, and each further press the next one, round again after the
// last. The back key never closes the battle. The fight road is FightSequence (fight_sequence.h).

#include <memory>
#include <string>
#include <vector>

#include "battle/battle_controller.h"
#include "battle/view/combat_entry_view.h"
#include "platform/ui/button.h"
#include "platform/ui/object.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "ui/ui_dialog_t.h"

namespace qel {

class BattleView : public UiDialogT<BattleView>, public IBattleScreen, private IBattlePrompts {
  public:
    static constexpr const char* kTemplateAddress = "Battle";
    static constexpr int kSkillCardSlots = 6;

    BattleView();
    ~BattleView() override;

    // Registers the screen's template at kTemplateAddress.
    static void RegisterTemplate();

    BattleController& Controller() { return *_controller; }
    // The fighter picture anchors; null leaves every picture the empty bone.
    void SetBones(std::shared_ptr<const ICombatEntryBoneContainer> bones) {
        _bonesGiven = true;
        _controller->SetBones(std::move(bones));
    }
    // SetBones was called (a failed load counts): the game's anchors are loaded once per screen.
    bool BonesGiven() const { return _bonesGiven; }
    // The game's anchors through its resource manager. Null without one (tests, tools), and null, logged,
    // when the asset is missing or broken: the battle plays with empty bones then.
    static platform::Task<std::shared_ptr<const ICombatEntryBoneContainer>> LoadGameBones();
    // The prompts the controller asks through; the screen's own message boxes unless replaced.
    void SetPrompts(IBattlePrompts* prompts);

    // Bound by the template.
    platform::ui::WeakRef<CombatEntryView> _monsterView;
    platform::ui::WeakRef<CombatEntryView> _playerView;
    platform::ui::WeakRef<platform::ui::Text> _turn;
    platform::ui::WeakRef<platform::ui::Button> _retreatButton;
    platform::ui::WeakRef<platform::ui::Node> _historyContent;
    platform::ui::WeakRef<platform::ui::ScrollRect> _historyScroll;
    platform::ui::WeakRef<platform::ui::Text> _monsterStatus;
    platform::ui::WeakRef<platform::ui::Text> _playerStatus;
    platform::ui::WeakRef<platform::ui::Node> _waitingCurtain;
    platform::ui::WeakRef<platform::ui::Text> _monsterCursor;
    platform::ui::WeakRef<platform::ui::Text> _playerCursor;
    std::vector<platform::ui::WeakRef<platform::ui::Button>> _cards;

    // --- IBattleScreen ---
    IFighterView& MonsterView() override;
    IFighterView& PlayerView() override;
    int32_t SkillCardSlotCount() const override { return static_cast<int32_t>(_cards.size()); }
    void SetSkillCard(int32_t slot, const SkillCardState& card) override;
    void SetSkillCardsBlocked(bool blocked) override;
    void SetStatusCard(FighterSide side, StatusCardOperation operation, const GameCommon::Data::StatusEffect& status,
                       int32_t stacks) override;
    void ClearStatusCards() override;
    platform::Task<> AddHistory(std::string line) override;
    void ClearHistory() override;
    void SetTurnText(const std::string& text) override;
    void SetRetreatInteractable(bool interactable) override;

    // The back key never ends a fight, whatever the template set.
    bool OnBack() override;
    void OnHide() override;
    void ShowCurtain(bool shown);

    void PickCard(int32_t slot);
    void PickFirstUsable();
    void OnRetreatClick();
    void OnMonsterInfoClick();
    void OnCharacterInfoClick();
    // `i`: the information of the fighter under the cursor.
    void OnInfoClick();
    // `t`: the cursor to the other fighter.
    void MoveCursor();
    FighterSide Cursor() const { return _cursor; }
    // `s`: the status dialog of the cursored fighter's status after the one shown last (the first one
    // after a cursor move); nothing when the fighter holds none or the cards are not interactable.
    void OnStatusClick();
    // The status cards open their dialog only while a battle is on the screen.
    bool StatusCardsInteractable() const;

  private:
    struct StatusLine {
        std::string name;
        int32_t stacks = 0;
        int32_t id = 0;
        bool harmful = false;
        bool pulsed = false;
    };
    void RefreshStatus(FighterSide side);
    void RefreshCard(size_t slot);
    void RefreshCursor();
    void OpenStatusInfo(const StatusLine& line);
    platform::Task<> Unpulse(FighterSide side, int32_t id);

    std::unique_ptr<IBattlePrompts> _ownPrompts;
    IBattlePrompts* _prompts = nullptr;
    // --- IBattlePrompts: forwarded to the prompts set ---
    platform::Task<bool> AskYesNo(std::string title, std::string message) override;
    platform::Task<> ShowOk(std::string title, std::string message) override;
    platform::Task<bool> OfferLastChance(IAnalyticsEventLogger* analytics) override;
    void ShowMonsterInfo(const GameCommon::Data::Monster& monster, const TrainedStats& stats) override;
    void ShowCharacterInfo(const Vrel::Game::AdventureContext* run) override;

    std::unique_ptr<BattleController> _controller;
    FighterSide _cursor = FighterSide::Monster;
    std::vector<StatusLine> _monsterLines;
    std::vector<StatusLine> _playerLines;
    std::vector<SkillCardState> _cardStates;
    bool _cardsBlocked = false;
    bool _bonesGiven = false;
    // The status whose dialog `s` opened last, of the fighter under the cursor; 0 for none.
    int32_t _statusShown = 0;
};

// The controller's boxes as message boxes, the last-chance offer as the last-chance dialog (refused when
// its template is not registered) and the information as the monster and character information dialogs.
class MessageBoxBattlePrompts final : public IBattlePrompts {
  public:
    platform::Task<bool> AskYesNo(std::string title, std::string message) override;
    platform::Task<> ShowOk(std::string title, std::string message) override;
    platform::Task<bool> OfferLastChance(IAnalyticsEventLogger* analytics) override;
    void ShowMonsterInfo(const GameCommon::Data::Monster& monster, const TrainedStats& stats) override;
    void ShowCharacterInfo(const Vrel::Game::AdventureContext* run) override;
};

}  // namespace qel
