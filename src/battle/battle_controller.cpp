/*
 * Runs one battle between a player and a monster as a coroutine and keeps the screen in step with
 * it. Prepare must come first: it links the fighters and fills the skill cards. Fight then loops
 * over turns in which Offense lets each side act, until Finish reports a decided battle that no
 * revival has undone. The fighters record status changes, skill changes and log lines as they act,
 * and UpdateUi drains those records to the screen. Card and retreat clicks arrive between the
 * awaits, so flags such as _choosing, _cardsBlocked and _retreatInteractable decide whether they
 * count. CleanUp detaches the views and empties the screen.
 */
#include "battle/battle_controller.h"

#include <algorithm>

#include "app/services/event_type.h"
#include "app/services/i_analytics_event_logger.h"
#include "base/format.h"
#include "battle/monster_extensions.h"
#include "core/nls.h"
#include "data/game_rule.h"
#include "data/skill_extensions.h"
#include "platform/task/awaitables.h"
#include "platform/task/frame_loop.h"

namespace qel {

using GameCommon::Data::ClassType;
using GameCommon::Data::GameRule;
using GameCommon::Data::SkillExtensions;
using GameCommon::Data::StatusEffect;
using Operation = TrackableDictionaryOperation;

BattleController::BattleController(IBattleScreen& screen, IBattlePrompts& prompts,
                                   std::shared_ptr<const ICombatEntryBoneContainer> bones)
    : _screen(screen), _prompts(prompts), _bones(std::move(bones)) {}

BattleController::~BattleController() {
    // The tasks use the members; they stop before the members go.
    _tasks.StopAllTasks();
}

// --- set-up ---

platform::Task<> BattleController::Prepare(std::shared_ptr<BattleContext> context) {
    if (!context || !context->Player || !context->Monster) throw ArgumentNullError("context");
    // Tasks of an earlier battle stop before _context and the log queue are replaced, because they
    // use both.
    _tasks.StopAllTasks();
    _logQueue = std::make_shared<LogQueue>();
    _context = std::move(context);
    _offence = nullptr;
    _defence = nullptr;
    _fighting = false;
    _choosing = false;
    _retreatAsked = false;
    PlayerEntry& player = Player();
    MonsterEntry& monster = Monster();
    // Both fighters write to one queue, so the history keeps the order in which things happened.
    player.SetLogQueue(_logQueue);
    monster.SetLogQueue(_logQueue);
    player.SetOpponent(&monster);
    monster.SetOpponent(&player);
    _playerCards.clear();
    _monsterCards.clear();
    _bound = true;
    SetRetreatInteractable(false);
    co_await platform::NextFrame();

    // Stands in for both fighters' bones when the controller was built without a container.
    static const CombatEntryBoneContainer::Bone& empty = CombatEntryBoneContainer::Bone::Empty();
    const ICombatEntryBone& monsterBone = _bones ? (*_bones)[monster.Image()] : empty;
    _screen.MonsterView().Init(monster.Name(), monster.Image(), monsterBone, monster.GetMaxHp(), /*isPlayer=*/false,
                               ClassType::None);
    const ICombatEntryBone& playerBone = _bones ? (*_bones)[player.Image()] : empty;
    _screen.PlayerView().Init(player.Name(), player.Image(), playerBone, player.GetMaxHp(), /*isPlayer=*/true,
                              ClassType::None);
    // These callbacks capture this, so CleanUp has to take them off the views again.
    _screen.MonsterView().SetCardActivateAction([this](int32_t id) { PulseStatusCard(FighterSide::Monster, id); });
    _screen.PlayerView().SetCardActivateAction([this](int32_t id) { PulseStatusCard(FighterSide::Player, id); });

    std::vector<ActiveSkillPtr> skills = player.GetActiveSkills();
    // Stable, so skills with the same SortOrder keep the order in which the player returned them.
    std::stable_sort(skills.begin(), skills.end(),
                     [](const ActiveSkillPtr& a, const ActiveSkillPtr& b) { return a->SortOrder < b->SortOrder; });
    // A negative slot count is treated as none. Skills beyond the last slot get no card and so
    // cannot be clicked.
    const size_t slots = static_cast<size_t>(std::max(0, _screen.SkillCardSlotCount()));
    _cards.resize(slots);
    // Unlike _cards, which keeps its contents, the slot-to-skill map starts empty, so a slot left
    // without a skill cannot select one from an earlier battle.
    _cardSkill.assign(slots, std::nullopt);
    for (size_t i = 0; i < slots; ++i) {
        SkillCardState card = _cards[i];
        if (i < skills.size()) {
            const ActiveSkill& skill = *skills[i];
            card.SkillId = skill.Id();
            card.Name = skill.Skill->GetName();
            card.Icon = skill.Skill->GetImage();
            // Cleared first, or an unlimited skill would show the count of the skill that held
            // this slot before.
            card.Count.reset();
            if (!skill.Unlimited())
                card.Count = std::pair{skill.Amount, SkillExtensions::CountWithGrade(*skill.Skill, skill.Grade).first};
            card.Grade = skill.Grade;
            card.Enabled = skill.HasUses();
            _cardSkill[i] = skill.Id();
        } else {
            // A slot that gets no skill keeps its earlier texts and is only disabled.
            card.Enabled = false;
        }
        SetSkillCard(i, card);
    }
}

void BattleController::CleanUp() {
    _tasks.StopAllTasks();
    _screen.MonsterView().SetCardActivateAction({});
    _screen.PlayerView().SetCardActivateAction({});
    // There is no context when CleanUp runs without an earlier Prepare. The context itself is
    // kept, so Finish and Retreated still answer afterwards.
    if (_context) {
        Player().SetEntryView(nullptr);
        Monster().SetEntryView(nullptr);
    }
    // From here on Fight throws and card clicks are ignored until the next Prepare.
    _bound = false;
    _fighting = false;
    _choosing = false;
    _retreatAsked = false;
    _cardSkill.clear();
    SetCardsBlocked(false);
    _screen.ClearStatusCards();
    _playerCards.clear();
    _monsterCards.clear();
    _screen.ClearHistory();
}

// Compares addresses: an entry that is not the context's player is taken for the monster. Needs a
// context.
IFighterView& BattleController::ViewOf(const CombatEntry& entry) const {
    return &entry == _context->Player.get() ? _screen.PlayerView() : _screen.MonsterView();
}

FighterSide BattleController::SideOf(const CombatEntry& entry) const {
    return &entry == _context->Player.get() ? FighterSide::Player : FighterSide::Monster;
}

BattleOutcome BattleController::Outcome(const BattleContext& context) {
    // HP is tested first, so a player who retreated but has no HP left still counts as defeated.
    // Win is whatever remains; the monster's HP is not looked at, so the answer means something
    // only once the battle is finished.
    if (context.Player->GetHp() <= 0) return BattleOutcome::Defeat;
    if (context.Player->Retreated()) return BattleOutcome::Retreat;
    return BattleOutcome::Win;
}

// True as soon as either side has no HP or the player has retreated. A player at 0 HP counts as
// finished until revived, which is why ProcessReviveIfPossible runs before the checks that would
// end an offense or the fight. Before Fight has set the roles, the context's own fighters stand
// in.
bool BattleController::Finish() const {
    if (!_context) return false;
    const CombatEntry* offence = _offence != nullptr ? _offence : _context->Player.get();
    const CombatEntry* defence = _defence != nullptr ? _defence : _context->Monster.get();
    return defence->GetHp() <= 0 || offence->GetHp() <= 0 || Retreated();
}

bool BattleController::Retreated() const {
    return _context && Player().Retreated();
}

bool BattleController::Retreatable() const {
    if (!_context || !_context->Run) return false;
    const IBattleRun& run = *_context->Run;
    if (run.IsBossEvent()) return false;
    // Subtracted in 64 bits so that extreme counts cannot overflow: with a maximum of 3 and 2
    // used, 1 is left and retreat is possible.
    return int64_t{run.MaxRetreatCount()} - run.RetreatCount() > 0;
}

// --- the turn loop ---

platform::Task<> BattleController::Fight() {
    if (!_context || !_bound) throw InvalidOperationError("BattleController: Fight before Prepare");
    PlayerEntry& player = Player();
    MonsterEntry& monster = Monster();
    _fighting = true;
    // UpdateUi and IncreaseTurnCount use both pointers without a null check, so they are set
    // before either is called.
    _offence = &player;
    _defence = &monster;
    player.ActivateEmblem(static_cast<uint32_t>(GameCommon::Data::Emblem::ActivationType::Start));
    monster.ActivateEmblem(static_cast<uint32_t>(GameCommon::Data::Emblem::ActivationType::Start));
    player.SetEntryView(&_screen.PlayerView());
    monster.SetEntryView(&_screen.MonsterView());
    _screen.PlayerView().SetState(EntryViewState::OnStart, 0, false);
    _screen.MonsterView().SetState(EntryViewState::OnStart, 0, false);
    // Shows what the Start emblems changed before the first turn begins.
    co_await UpdateUi();
    _turnsWithoutHpChange = 0;
    // The baseline for HpStoodStill is taken after the Start emblems, so their effect on HP does
    // not count as a change in the first turn.
    _hpAtTurnEnd = {player.GetHp(), monster.GetHp()};

    while (true) {
        player.UpdateSkillCoolTime();
        _screen.SetTurnText(Nls::TryFormat("현재 턴 : {0}", player.TurnCount()));
        ActivateEmblem();
        UpdateStatsModifier();
        UpdateIncapacitatedState();
        // The monster's skill is prepared afresh at the start of each turn, so its own offense
        // below does not prepare the next one.
        monster.PrepareNextSkill(false);
        co_await UpdateUi();

        co_await Offense(player, /*prepareNextSkill=*/true);
        co_await Offense(monster, /*prepareNextSkill=*/false);

        if (Finish()) {
            // The turn counts even when it ended in a defeat. If the player is revived, Finish
            // turns false and the loop goes on with the next turn, without the stack-down of this
            // one.
            IncreaseTurnCount();
            co_await ProcessReviveIfPossible();
        } else {
            player.StackDown();
            monster.StackDown();
            co_await UpdateUi();
            IncreaseTurnCount();
            // Called outside the condition below, because it also updates the counter and the HP
            // baseline; short-circuit evaluation would skip that.
            const bool stoodStill = HpStoodStill();
            if (!Finish() && (CombatEntry::IsStalemate(player, monster) || stoodStill)) co_await EndStalemate();
            co_await ProcessReviveIfPossible();
        }
        if (Finish()) break;
    }
    // This is the player's own Finish, not the controller's test of the same name.
    player.Finish();
    SetRetreatInteractable(false);
    SetCardsBlocked(true);
    _fighting = false;
}

// Counts turns in a row that end with both HP values as they were a turn earlier. Only the ends
// are compared: a player hit from 100 to 90 and healed back to 100 in one turn has not changed. A
// change on either side sets the count back to 0.
bool BattleController::HpStoodStill() {
    const std::pair<int32_t, int32_t> hp{Player().GetHp(), Monster().GetHp()};
    _turnsWithoutHpChange = hp == _hpAtTurnEnd ? _turnsWithoutHpChange + 1 : 0;
    _hpAtTurnEnd = hp;
    return _turnsWithoutHpChange >= MaxTurnsWithoutHpChange;
}

// Neither side can ever act again and nothing held takes HP away, or HP has stood still on both
// sides for too long: the player loses, and the revival road decides as for any defeat.
platform::Task<> BattleController::EndStalemate() {
    PlayerEntry& player = Player();
    _logQueue->push_back(Nls::Str("더 이상 서로 싸울 수 없다. 전투에서 패배했다."));
    // The damage meter gets its entry before UpdateUi, which hands HP to the view and then clears
    // the meter.
    player.GetDamageMeter().TakeSnapshot(0, player.GetMaxHp());
    player.SetHp(0);
    _screen.PlayerView().SetState(EntryViewState::Defeated, 0, false);
    co_await UpdateUi();
}

void BattleController::ActivateEmblem() {
    // Each side's mask comes from its own turn count.
    Player().ActivateEmblem(CombatEntry::TurnMask(Player().TurnCount()));
    Monster().ActivateEmblem(CombatEntry::TurnMask(Monster().TurnCount()));
}

void BattleController::UpdateStatsModifier() {
    Player().UpdateStatsModifier();
    Monster().UpdateStatsModifier();
}

void BattleController::UpdateIncapacitatedState() {
    Player().UpdateIncapacitatedState();
    Monster().UpdateIncapacitatedState();
}

// The roles always hold the two fighters, whichever way round, so each is counted once.
void BattleController::IncreaseTurnCount() {
    _offence->IncreaseTurnCount();
    _defence->IncreaseTurnCount();
}

// One side's share of a turn. The loop runs again after a skill that does not use up the turn, and
// once more when the fighter is accelerated. A skill with ConsumeTurn false, then a normal one,
// then an extra action makes three passes.
platform::Task<> BattleController::Offense(CombatEntry& entry, bool prepareNextSkill) {
    co_await ProcessReviveIfPossible();
    if (Finish()) co_return;
    // A fighter without precedence is skipped for this turn, and the roles stay as they were.
    if (!entry.HasPrecedence(/*showLog=*/false)) {
        ViewOf(*entry.Opponent()).SetState(EntryViewState::OnTurnAgain, 0, false);
        co_return;
    }
    const bool isPlayer = &entry == _context->Player.get();
    _offence = &entry;
    _defence = entry.Opponent();
    // The only place that can switch retreating on. It needs a run, so a click that passes the
    // flag can rely on _context->Run.
    SetRetreatInteractable(isPlayer && Retreatable());
    ViewOf(entry).SetState(EntryViewState::OnTurn, 0, false);

    enum class Before { FirstAction, ChooseAgain, ExtraAction };
    Before before = Before::FirstAction;
    bool hadExtraAction = false;
    while (true) {
        bool consumeTurn = true;
        if (before == Before::ChooseAgain) {
            UpdateStatsModifier();
            UpdateIncapacitatedState();
        } else if (before == Before::ExtraAction) {
            // The incapacitated state is not updated here because the previous pass did so just
            // before preparing the extra skill.
            UpdateStatsModifier();
        }
        // An incapacitated fighter neither chooses nor uses a skill. consumeTurn stays true, so
        // the action is spent.
        if (entry.IncapacitatedState().Incapacitated) {
            entry.ReleaseSkill();
            co_await UpdateUi();
        } else {
            co_await SelectSkill(entry, /*isMonsterTurn=*/!isPlayer);
            // consumeTurn is read from the selected skill inside UseSkill, so ReleaseSkill has to
            // come later.
            co_await UseSkill(entry, consumeTurn);
            UpdateStatsModifier();
            entry.ReleaseSkill();
            co_await UpdateUi();
        }
        co_await ProcessReviveIfPossible();
        if (!consumeTurn) {
            ViewOf(entry).SetState(EntryViewState::OnTurn, 0, false);
            // The same side chooses again only while the battle is undecided; otherwise control
            // falls through to the end of the offense.
            if (!Finish()) {
                before = Before::ChooseAgain;
                continue;
            }
        }
        // hadExtraAction limits this to one extra action per offense, even if the fighter stays
        // accelerated.
        const bool extraActionDue = !hadExtraAction && entry.IsAccelarated();
        // The player prepares after every action that ends here; the monster passes false and
        // prepares only for an extra action.
        if (prepareNextSkill || extraActionDue) {
            UpdateIncapacitatedState();
            entry.PrepareNextSkill(extraActionDue);
        }
        co_await UpdateUi();
        co_await ProcessReviveIfPossible();
        if (extraActionDue && !Finish()) {
            hadExtraAction = true;
            before = Before::ExtraAction;
            continue;
        }
        co_return;
    }
}

platform::Task<> BattleController::SelectSkill(CombatEntry& entry, bool isMonsterTurn) {
    // The cards open only for the player's choice, and _choosing is true only while that choice is
    // awaited. Both are closed again before the skill is used.
    SetCardsBlocked(isMonsterTurn);
    _choosing = !isMonsterTurn;
    co_await entry.SelectSkill();
    _choosing = false;
    // A card clicked in the frame the retreat was confirmed: the retreat wins and nothing is used.
    if (Retreated()) entry.ReleaseSkill();
    SetCardsBlocked(true);
}

platform::Task<> BattleController::UseSkill(CombatEntry& entry, bool& consumeTurn) {
    co_await entry.UseSkill();
    const ActiveSkillPtr& selected = entry.SelectedSkill();
    // With nothing selected the turn counts as used, so Offense does not ask again.
    consumeTurn = selected && selected->Skill ? selected->Skill->ConsumeTurn : true;
}

// Answers a click on a card. It only stores the choice; the SelectSkill coroutine above is what
// waits for it. Clicks outside the player's choice and slots out of range are ignored.
void BattleController::SelectSkill(int32_t slot) {
    if (!_context || !_bound || _cardsBlocked || !_choosing) return;
    if (slot < 0 || static_cast<size_t>(slot) >= _cardSkill.size()) return;
    const std::optional<int32_t>& id = _cardSkill[static_cast<size_t>(slot)];
    ActiveSkillPtr held;
    if (id) {
        // Looked up by id at the time of the click, because each change to a skill stores a new
        // record and an older pointer would hold outdated uses and cool time.
        if (auto found = Player().ActiveSkills().TryGetValue(*id)) held = *found;
    }
    // An empty slot, or a skill no longer held, passes null.
    Player().SetSelectedSkill(held);
}

// --- the screen ---

platform::Task<> BattleController::UpdateUi() {
    // Time spent on the updates counts toward the turn's duration: with 0.5 seconds to last and
    // 0.2 passed, 0.3 are waited. Slower updates add no wait.
    const double start = platform::FrameLoop::Current().GameTime();
    AddHistory();
    co_await UpdateEntryView(*_offence);
    co_await UpdateEntryView(*_defence);
    UpdateSkillCards();
    const double passed = platform::FrameLoop::Current().GameTime() - start;
    if (_context->TurnDuration > passed) co_await platform::Seconds(_context->TurnDuration - passed);
}

void BattleController::AddHistory() {
    while (!_logQueue->empty()) {
        std::string line = std::move(_logQueue->front());
        _logQueue->pop_front();
        if (line.empty()) continue;
        // Each line runs as its own task, so UpdateUi does not wait for the history to finish
        // showing it.
        platform::StartTask(_tasks, HistoryLine(std::move(line)));
    }
}

// Takes the string by value so that it lives in the coroutine's frame for as long as the line is
// being shown.
platform::Task<> BattleController::HistoryLine(std::string line) {
    co_await _screen.AddHistory(std::move(line));
}

platform::Task<> BattleController::UpdateEntryView(CombatEntry& entry) {
    IFighterView& view = ViewOf(entry);
    const FighterSide side = SideOf(entry);
    StatusCards& cards = CardsOf(side);
    // Copied: the view may call back into the controller while the changes are replayed.
    const auto changes = entry.StatusChanges()->ChangeMap;
    // Cleared before the replay, so a change made by a callback during it stays recorded for the
    // next update.
    entry.StatusChanges()->Clear();
    for (const auto& [id, change] : changes) {
        const auto found = cards.find(id);
        const bool hasCard = found != cards.end();
        // The count left after wear: 5 stacks with 2 worn off show as 3.
        const int32_t stacks = change.NewValue ? change.NewValue->CurrentStackCount() : 0;
        switch (change.Operation) {
            case Operation::Remove:
                // A removal carries its status in OldValue. Without a card on the screen there is
                // nothing to take away.
                if (!hasCard || !change.OldValue || !change.OldValue->Status) break;
                cards.erase(found);
                _screen.SetStatusCard(side, StatusCardOperation::Remove, *change.OldValue->Status, -1);
                view.SetStatus(*change.OldValue->Status, Operation::Remove, -1);
                break;
            case Operation::Modify:
                if (!hasCard || !change.NewValue || !change.NewValue->Status) break;
                found->second = {change.NewValue->Status, stacks};
                _screen.SetStatusCard(side, StatusCardOperation::Change, *change.NewValue->Status, stacks);
                view.SetStatus(*change.NewValue->Status, Operation::Modify, stacks);
                break;
            case Operation::Add:
                if (!change.NewValue || !change.NewValue->Status) break;
                cards[id] = {change.NewValue->Status, stacks};
                // An Add for an id that already has a card updates that card instead of letting a
                // second one appear.
                _screen.SetStatusCard(side, hasCard ? StatusCardOperation::Update : StatusCardOperation::Appear,
                                      *change.NewValue->Status, stacks);
                view.SetStatus(*change.NewValue->Status, Operation::Add, stacks);
                break;
            default:
                break;
        }
    }
    // A named local, so it stays alive in the coroutine's frame while UpdateHpUi is awaited.
    std::function<void(int32_t, int32_t)> resetHp = [&view](int32_t hp, int32_t maxHp) { view.ResetHp(hp, maxHp); };
    co_await entry.UpdateHpUi(resetHp);
    // Sets the final values whatever UpdateHpUi reported on the way. The damage meter is cleared
    // only after that, since the HP update may still need it.
    view.ResetHp(entry.GetHp(), entry.GetMaxHp());
    entry.GetDamageMeter().Clear();
}

void BattleController::PulseStatusCard(FighterSide side, int32_t id) {
    StatusCards& cards = CardsOf(side);
    const auto found = cards.find(id);
    // The click may come after the status has gone. The stack count is the one last sent to the
    // card, not the fighter's current one.
    if (found == cards.end() || !found->second.Status) return;
    _screen.SetStatusCard(side, StatusCardOperation::Pulse, *found->second.Status, found->second.Stacks);
}

void BattleController::UpdateSkillCards() {
    const auto& tracker = Player().SkillChanges();
    // Copied and cleared first, as with the status changes.
    const auto changes = tracker->ChangeMap;
    tracker->Clear();
    for (const auto& [id, change] : changes) {
        // Only changes to skills already held matter; the cards are laid out once, in Prepare.
        if (change.Operation != Operation::Modify || !change.NewValue || !change.NewValue->Skill) continue;
        for (size_t slot = 0; slot < _cardSkill.size(); ++slot) {
            // An empty slot never equals an id. The search goes on after a match, so every slot
            // with this skill is updated.
            if (_cardSkill[slot] != id) continue;
            const ActiveSkill& skill = *change.NewValue;
            SkillCardState card = _cards[slot];
            if (!skill.Unlimited()) {
                card.Count = std::pair{skill.Amount, SkillExtensions::CountWithGrade(*skill.Skill, skill.Grade).first};
                // A skill with no uses left is disabled for good reason of count alone: with
                // Amount 0 and CoolTime 3 the card shows no countdown.
                if (skill.Amount <= 0) {
                    card.CoolTime.reset();
                    card.Enabled = false;
                    SetSkillCard(slot, card);
                    continue;
                }
            }
            card.CoolTime = skill.CoolTime;
            // The card follows the cool time: at 2 it is disabled, and once the value reaches 0 it
            // is enabled again.
            if (card.Enabled && skill.CoolTime > 0) {
                card.Enabled = false;
            } else if (!card.Enabled && skill.CoolTime <= 0) {
                card.Enabled = true;
            }
            SetSkillCard(slot, card);
        }
    }
}

void BattleController::SetSkillCard(size_t slot, const SkillCardState& card) {
    if (slot >= _cards.size()) return;
    // The stored state is the base for the next change, so it has to match what the screen was
    // last given.
    _cards[slot] = card;
    _screen.SetSkillCard(static_cast<int32_t>(slot), card);
}

void BattleController::SetCardsBlocked(bool blocked) {
    // The flag is kept here too because SelectSkill checks it itself and does not depend on the
    // screen holding clicks back.
    _cardsBlocked = blocked;
    _screen.SetSkillCardsBlocked(blocked);
}

void BattleController::SetRetreatInteractable(bool interactable) {
    _retreatInteractable = interactable;
    _screen.SetRetreatInteractable(interactable);
}

// --- retreat and revival ---

void BattleController::OnRetreatClick() {
    // _retreatAsked prevents a second question while the first is still open.
    if (!_fighting || !_retreatInteractable || _retreatAsked || Retreated()) return;
    platform::StartTask(_tasks, ProcessRetreatClick());
}

platform::Task<> BattleController::ProcessRetreatClick() {
    _retreatAsked = true;
    IBattleRun& run = *_context->Run;
    const int32_t left = static_cast<int32_t>(int64_t{run.MaxRetreatCount()} - run.RetreatCount());
    const bool yes = co_await _prompts.AskYesNo(
        Nls::Str("후퇴하기"),
        Nls::TryFormat("이 전투에서 후퇴하시겠습니까?\n전투 보상을 받을 수 없습니다!\n(남은 횟수 : {0}회)", left));
    _retreatAsked = false;
    // The battle may have been decided while the box was up: a retreat is spent only on a battle still
    // running, during the player's offense, with retreats left.
    if (!yes || !_fighting || Finish() || !_retreatInteractable || !Retreatable()) co_return;
    // Input is closed before the retreat is recorded. Once Retreat has run, Finish is expected to
    // report the battle as decided through Retreated.
    SetCardsBlocked(true);
    SetRetreatInteractable(false);
    run.SetRetreatCount(run.RetreatCount() + 1);
    Player().Retreat();
}

platform::Task<> BattleController::ProcessReviveIfPossible() {
    PlayerEntry& player = Player();
    // Called at many points, so it returns at once unless the player is down. After a refusal
    // GiveupRevival keeps the offer from coming back in this battle.
    if (player.GetHp() > 0) co_return;
    if (_context->GiveupRevival) co_return;
    if (!_context->Run) co_return;
    IBattleRun& run = *_context->Run;
    const auto rule = GameRule::Data();
    const auto& revival = rule->Adventure.Revival;
    // With a maximum of 3 and 2 used, this offer is the third; after it the next defeat returns
    // here.
    if (run.RevivedCount() >= revival.MaxCount) co_return;
    // Counted before the answer, so a declined offer also uses up a revival.
    run.SetRevivedCount(run.RevivedCount() + 1);

    bool revive = false;
    if (_context->CheckFreePass) {
        // Shared with the callback: an answer that comes after the call returned is not waited for, and
        // must not write into a finished step.
        auto freePass = std::make_shared<std::optional<bool>>();
        const std::function<void(bool)> onResult = [freePass](bool result) {
            // Only the first answer counts.
            if (!freePass->has_value()) *freePass = result;
        };
        _context->CheckFreePass(onResult);
        // No answer by now means no free pass, and the player gets the last-chance offer instead.
        revive = freePass->value_or(false);
        // Later answers are dropped.
        *freePass = false;
    }
    if (!revive) revive = co_await _prompts.OfferLastChance(Analytics);
    if (!revive) {
        _context->GiveupRevival = true;
        co_return;
    }
    // The rate is shown as a percentage, so 0.5 reads as 50%. The remaining chances already leave
    // out this one: 3 allowed and 3 used shows 0.
    const std::string message =
        Format("{0}\n{1}\n{2}", Nls::Str("치명상을 견뎌내고 간신히 다시 일어섰습니다."),
               Nls::TryFormat("최대 체력의 {0:N0}%가 회복되었습니다.", revival.HpRate * 100.0f),
               Nls::TryFormat("남은 기사회생 기회: {0}회", int64_t{revival.MaxCount} - run.RevivedCount()));
    co_await _prompts.ShowOk(Nls::Str("기사회생!"), message);
    // HP is restored only after the message has been closed; until then Finish still reports the
    // battle as decided.
    player.Revive(revival.HpRate);
}

// --- information ---

void BattleController::OnMonsterInfoClick() {
    if (!_context || !_context->MonsterSpec) return;
    // Null when the battle has no event context or the run no difficulty. The stats shown come
    // from the monster's row and the difficulty, not from the fighter's current state.
    const auto* spec = _context->EventContext ? _context->EventContext->GetDifficultySpec() : nullptr;
    _prompts.ShowMonsterInfo(*_context->MonsterSpec,
                             MonsterExtensions::GetStatsWithDifficulty(*_context->MonsterSpec, spec));
}

void BattleController::OnCharacterInfoClick() {
    // Without a context or a run the information opens with no adventure.
    _prompts.ShowCharacterInfo(_context && _context->Run ? _context->Run->Adventure() : nullptr);
    if (Analytics != nullptr) Analytics->Event(EventType::OpenCharInfo);
}

}  // namespace qel
