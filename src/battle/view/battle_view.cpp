/*
 * Builds the battle screen from UI nodes and links it to the BattleController, which is given the
 * view itself. Card, retreat and info clicks go to the controller, while the target and status
 * keys are handled here. Setters store card states and status lines in the view, and the Refresh
 * methods rebuild the shown text from that stored state. Questions and information dialogs go
 * through _prompts, which is the message-box set at the end unless SetPrompts replaces it. Nodes
 * are held by weak references, so many methods check for a node that is gone.
 */
#include "battle/view/battle_view.h"

#include <algorithm>

#include "app/g.h"
#include "app/services/asset_category_type.h"
#include "app/services/resource_manager.h"
#include "base/format.h"
#include "battle/view/status_effect_info_dialog.h"
#include "core/log_manager.h"
#include "core/nls.h"
#include "platform/assets/asset_loader.h"
#include "platform/task/awaitables.h"
#include "platform/ui/template_builder.h"
#include "ui/dialogs/character_info_dialog.h"
#include "ui/dialogs/last_chance_dialog.h"
#include "ui/dialogs/monster_info_dialog.h"
#include "ui/message_box.h"

namespace qel {

namespace ui = platform::ui;

namespace {

// One fighter's panel: name in the top edge, picture and status marks, the HP bar with its numbers and
// the counter beside it, the motion mark, and the status line.
// The narrowest a fighter's column may be: two fit side by side from about 100 columns on.
constexpr int kFighterColumnWidth = 44;

// The terminal draws the slider as one line; its bars and number texts only hold the values.
HpSlider& BuildHpSlider(const ui::TemplateBuilder& parent) {
    ui::TemplateBuilder row = parent.AddRow("HpSlider");
    auto& slider = row.Add<HpSlider>();
    // A finishing blow takes HP below 0; the numbers stop at 0.
    slider._allowNegative = false;
    slider._useFraction = true;
    slider._hpLineLabel = "체력 ";
    slider._hpBar = &row.AddBar("Bar", 1);
    slider._hpBarDelta = &row.AddBar("BarDelta", 1);
    slider._hpFront = &row.AddText("Front");
    slider._hpRear = &row.AddText("Rear");
    // Switches off the four components that only hold values. The line text is added after this
    // loop and so stays enabled; it is the part the player sees.
    for (ui::Component* held : std::initializer_list<ui::Component*>{slider._hpBar.Get(), slider._hpBarDelta.Get(),
                                                                     slider._hpFront.Get(), slider._hpRear.Get()})
        held->SetEnabled(false);
    slider._hpLine = &row.AddText("Line");
    return slider;
}

// The status line and the cursor mark are returned through the two references because BattleView
// writes them itself. The other parts are stored in the CombatEntryView.
CombatEntryView& BuildFighter(const ui::TemplateBuilder& parent, const std::string& name,
                              ui::WeakRef<ui::Text>& statusLine, ui::WeakRef<ui::Text>& cursor) {
    ui::TemplateBuilder fighter = parent.AddColumn(name);
    auto& view = fighter.Add<CombatEntryView>();
    ui::TemplateBuilder head = fighter.AddRow("Head", 1);
    cursor = &head.AddText("Cursor");
    view._name = &head.AddText("Name");
    view._hpSlider = &BuildHpSlider(head);
    view._counter = &head.AddText("Counter");
    ui::TemplateBuilder body = fighter.AddRow("Body", 2);
    view._illust = &body.AddImage("Picture");
    statusLine = &body.AddText("Status");
    view._marks = &body.AddText("Marks");
    view._motion = &body.AddText("Motion");
    // The picture's anchors, placed from its bone, and the particle effects on them.
    ui::TemplateBuilder anchors = fighter.AddGroup("Anchors");
    view._headTf = &anchors.AddGroup("HeadTf").GetNode();
    view._centerTf = &anchors.AddGroup("CenterTf").GetNode();
    view._weaponTf = &anchors.AddGroup("WeaponTf").GetNode();
    view._entryViewIllustEffect = &EntryViewIllustEffect::Build(fighter);
    return view;
}

}  // namespace

// The controller receives this view as its prompts, not the object _prompts points to. The view
// forwards each question, so a later SetPrompts takes effect without a new controller.
BattleView::BattleView()
    : _ownPrompts(std::make_unique<MessageBoxBattlePrompts>()),
      _prompts(_ownPrompts.get()),
      _controller(std::make_unique<BattleController>(*this, static_cast<IBattlePrompts&>(*this), nullptr)) {
    RejectImplicitClose = true;
}

BattleView::~BattleView() {
    // The controller's tasks use the views and the texts.
    _controller.reset();
    // Ends the view's own tasks, such as a waiting Unpulse, while the status lines and text
    // references they use still exist.
    StopAllTasks();
}

void BattleView::SetPrompts(IBattlePrompts* prompts) {
    // Null brings back the view's own message boxes, so _prompts is never null after this call. A
    // given object stays the caller's and must live as long as the view may ask through it.
    _prompts = prompts != nullptr ? prompts : _ownPrompts.get();
}

void BattleView::RegisterTemplate() {
    ui::NodeTemplates::Register(kTemplateAddress, [](ui::Node& root) {
        ui::TemplateBuilder screen(root);
        auto& view = screen.Add<BattleView>();
        screen.AsPanel().Hidden();
        ui::TemplateBuilder top = screen.AddRow("Top", 2);
        view._turn = &top.AddText("Turn");
        ui::Button& retreat = top.AddButton("Retreat", "후퇴", U"r");
        // Starts disabled, like the cards below; SetRetreatInteractable enables it.
        retreat.SetInteractable(false);
        view._retreatButton = &retreat;
        ui::BindClick(retreat, view, &BattleView::OnRetreatClick);

        // Side by side where both fit, one below the other at 80 columns.
        ui::TemplateBuilder fighters = screen.AddColumns("Fighters", kFighterColumnWidth);
        view._monsterView = &BuildFighter(fighters, "Monster", view._monsterStatus, view._monsterCursor);
        view._playerView = &BuildFighter(fighters, "Player", view._playerStatus, view._playerCursor);
        ui::TemplateBuilder history = screen.AddList("History");
        view._historyContent = &history.GetNode();
        view._historyScroll = history.GetNode().GetComponentInParent<ui::ScrollRect>();

        ui::TemplateBuilder cards = screen.AddRow("Cards", 1);
        for (int32_t slot = 0; slot < kSkillCardSlots; ++slot) {
            // Slot 0 gets the key 1, slot 1 the key 2, and so on. This gives digits for up to nine
            // slots.
            const std::u32string key(1, static_cast<char32_t>(U'1' + slot));
            ui::Button& card = cards.AddButton(Format("Card{0}", slot + 1), "", key);
            card.SetInteractable(false);
            // The listener holds a weak reference and its own copy of the slot, so a click that
            // arrives after the view is gone does nothing.
            ui::WeakRef<BattleView> target(&view);
            card.AddPersistentClickListener([target, slot] {
                if (BattleView* battle = target.Get()) battle->PickCard(slot);
            });
            view._cards.emplace_back(&card);
        }
        ui::TemplateBuilder keys = screen.AddRow("Keys", 2);
        ui::Button& first = keys.AddButton("Pick", "첫 기술", U"\r");
        ui::BindClick(first, view, &BattleView::PickFirstUsable);
        ui::Button& target = keys.AddButton("Target", "대상", U"t");
        ui::BindClick(target, view, &BattleView::MoveCursor);
        ui::Button& info = keys.AddButton("Info", "정보", U"i");
        ui::BindClick(info, view, &BattleView::OnInfoClick);
        ui::Button& status = keys.AddButton("Status", "상태", U"s");
        ui::BindClick(status, view, &BattleView::OnStatusClick);

        ui::TemplateBuilder curtain = screen.AddGroup("WaitingCurtain");
        curtain.AddText("Text", "전투를 준비하는 중...");
        view._waitingCurtain = &curtain.GetNode();
        // Comes after both BuildFighter calls, which set the two cursor texts this writes to.
        view.RefreshCursor();
    });
    // The information dialogs the `i` and `s` keys open.
    RegisterInfoDialogTemplates();
    StatusEffectInfoDialog::RegisterTemplate();
}

// Gives null when there is no resource manager, the asset is missing or its JSON does not load.
// Callers must be ready for null, as none of these cases ends the battle.
platform::Task<std::shared_ptr<const ICombatEntryBoneContainer>> BattleView::LoadGameBones() {
    std::shared_ptr<const ICombatEntryBoneContainer> bones;
    ResourceManager* resources = G::ResourceManager();
    if (resources == nullptr) co_return bones;
    std::shared_ptr<const platform::TextAsset> text;
    // Captures a local by reference, which holds because the load is awaited here and the local
    // lives in this coroutine's frame.
    const auto keep = [&text](std::shared_ptr<const platform::TextAsset> asset) { text = std::move(asset); };
    co_await resources->ProcessLoadAsset<platform::TextAsset>(AssetCategoryType::SObject,
                                                              CombatEntryBoneContainer::kAssetName, keep);
    const auto log = LogManager::GetLogger("BattleView");
    if (!text) {
        log->WarnFormat("No fighter anchors ({0}): every picture gets the empty bone.",
                        CombatEntryBoneContainer::kAssetName);
        co_return bones;
    }
    // A loading error is logged and goes no further, leaving bones null just as for a missing
    // asset.
    try {
        bones = std::make_shared<const CombatEntryBoneContainer>(CombatEntryBoneContainer::FromJson(text->text));
    } catch (const std::exception& e) {
        log->Error(Format("The fighter anchors ({0}) do not load; every picture gets the empty bone.",
                          CombatEntryBoneContainer::kAssetName),
                   e);
    }
    co_return bones;
}

IFighterView& BattleView::MonsterView() {
    // Dereferenced without a check, so this may be called only while the screen built by the
    // template still exists. The same holds for PlayerView.
    return *_monsterView.Get();
}

IFighterView& BattleView::PlayerView() {
    return *_playerView.Get();
}

void BattleView::SetSkillCard(int32_t slot, const SkillCardState& card) {
    if (slot < 0 || static_cast<size_t>(slot) >= _cards.size()) return;
    // The states are sized on first use, when the template has already added its cards.
    // RefreshCard ignores a slot that has no state yet.
    if (_cardStates.size() < _cards.size()) _cardStates.resize(_cards.size());
    _cardStates[static_cast<size_t>(slot)] = card;
    ui::Button* button = _cards[static_cast<size_t>(slot)].Get();
    if (button == nullptr) return;
    // An empty name marks an empty slot and hides the whole card instead of greying it.
    button->GetNode().SetActive(!card.Name.empty());
    RefreshCard(static_cast<size_t>(slot));
}

// A card that cannot be used now is greyed.
void BattleView::RefreshCard(size_t slot) {
    ui::Button* button = slot < _cards.size() ? _cards[slot].Get() : nullptr;
    if (button == nullptr || slot >= _cardStates.size()) return;
    // For a skill named 베기 with a first count of 2 and a cool-down of 1, the label reads "베기 2
    // (1턴)". A cool-down of 0 adds nothing.
    const SkillCardState& card = _cardStates[slot];
    std::string label = card.Name;
    if (card.Count) label += Format(" {0}", card.Count->first);
    if (card.CoolTime && *card.CoolTime > 0) label += Format(" ({0}턴)", *card.CoolTime);
    // The block is combined with the card's own state only here, so the stored Enabled value
    // survives it.
    const bool usable = card.Enabled && !_cardsBlocked;
    if (!usable) label = "<color=#808080FF>" + label + "</color>";
    if (ui::Text* text = ui::ButtonLabel(*button)) text->SetText(label);
    button->SetInteractable(usable);
}

void BattleView::SetSkillCardsBlocked(bool blocked) {
    // Redrawing every card from its stored state lets unblocking bring back exactly the cards that
    // were usable, without the controller sending them again.
    _cardsBlocked = blocked;
    for (size_t slot = 0; slot < _cards.size(); ++slot) RefreshCard(slot);
}

void BattleView::SetStatusCard(FighterSide side, StatusCardOperation operation,
                               const GameCommon::Data::StatusEffect& status, int32_t stacks) {
    // Each fighter has its own list, searched by status id, so a status has at most one line per
    // side.
    auto& lines = side == FighterSide::Player ? _playerLines : _monsterLines;
    auto found = std::find_if(lines.begin(), lines.end(), [&](const StatusLine& l) { return l.id == status.Id; });
    switch (operation) {
        case StatusCardOperation::Appear:
        case StatusCardOperation::Change:
        case StatusCardOperation::Update:
            // The three operations act alike: a change for a status not yet listed adds it, and an
            // appearance of a listed one only updates its stacks. Neither order of calls can
            // create a duplicate line.
            if (found == lines.end()) {
                lines.push_back({status.Name, stacks, status.Id, status.Harmful, false});
            } else {
                found->stacks = stacks;
            }
            break;
        case StatusCardOperation::Remove:
            if (found != lines.end()) lines.erase(found);
            break;
        case StatusCardOperation::Pulse:
            if (found != lines.end()) {
                found->pulsed = true;
                // Passes the side and id, not the found line, because lines can be added or
                // removed during the wait and would leave an iterator invalid.
                platform::StartTask(*this, Unpulse(side, status.Id));
            }
            break;
    }
    RefreshStatus(side);
}

platform::Task<> BattleView::Unpulse(FighterSide side, int32_t id) {
    co_await platform::Seconds(0.6);
    // Looked up again after the wait. If the status was removed meanwhile, the loop finds nothing
    // and only the text is redrawn.
    auto& lines = side == FighterSide::Player ? _playerLines : _monsterLines;
    for (auto& line : lines)
        if (line.id == id) line.pulsed = false;
    RefreshStatus(side);
}

void BattleView::RefreshStatus(FighterSide side) {
    const auto& lines = side == FighterSide::Player ? _playerLines : _monsterLines;
    ui::Text* text = side == FighterSide::Player ? _playerStatus.Get() : _monsterStatus.Get();
    if (text == nullptr) return;
    std::string shown;
    // With 독 at 3 stacks and pulsing, followed by 수호 at 2, the text becomes "›독 ×3  수호 ×2". An
    // empty list clears the text.
    for (const StatusLine& line : lines) {
        if (!shown.empty()) shown += "  ";
        shown += Format("{0}{1} ×{2}", line.pulsed ? "›" : "", line.name, line.stacks);
    }
    text->SetText(shown);
}

void BattleView::ClearStatusCards() {
    _monsterLines.clear();
    _playerLines.clear();
    // Forgets the last status opened, so the status key starts from the first line again.
    _statusShown = 0;
    RefreshStatus(FighterSide::Monster);
    RefreshStatus(FighterSide::Player);
}

// A caller that awaits this is held for 0.2 seconds after the line is added, which spaces out
// consecutive lines. Without a history node it returns at once.
platform::Task<> BattleView::AddHistory(std::string line) {
    ui::Node* content = _historyContent.Get();
    if (content == nullptr) co_return;
    // The child count serves as the index in the name: Line0 for the first line, Line1 for the
    // next.
    ui::TemplateBuilder(*content).AddText(Format("Line{0}", content->Children().size()), line);
    if (ui::ScrollRect* scroll = _historyScroll.Get()) scroll->SetVerticalNormalizedPosition(0);
    // The card's appearance.
    co_await platform::Seconds(0.2);
}

void BattleView::ClearHistory() {
    ui::Node* content = _historyContent.Get();
    if (content == nullptr) return;
    // Walks a copy of the child list, since destroying a child may change the list being iterated.
    for (ui::Node* child : std::vector<ui::Node*>(content->Children().begin(), content->Children().end()))
        child->Destroy();
}

void BattleView::SetTurnText(const std::string& text) {
    if (ui::Text* turn = _turn.Get()) turn->SetText(text);
}

void BattleView::SetRetreatInteractable(bool interactable) {
    if (ui::Button* button = _retreatButton.Get()) button->SetInteractable(interactable);
}

bool BattleView::OnBack() {
    // Set again before the base class handles the back key, so a value changed since construction
    // has no effect on it.
    RejectImplicitClose = true;
    return UiDialog::OnBack();
}

void BattleView::OnHide() {
    // The curtain goes back up so that the next showing starts covered, which also keeps the
    // status key inactive until it is lowered.
    ShowCurtain(true);
    _controller->CleanUp();
}

void BattleView::ShowCurtain(bool shown) {
    if (ui::Node* curtain = _waitingCurtain.Get()) curtain->SetActive(shown);
}

void BattleView::PickCard(int32_t slot) {
    _controller->SelectSkill(slot);
}

// Tries the slots in order and sends only the first enabled one. With slot 0 disabled and slots 1
// and 2 enabled, slot 1 is picked; with none enabled nothing happens.
void BattleView::PickFirstUsable() {
    const auto& cards = _controller->SkillCards();
    for (size_t slot = 0; slot < cards.size(); ++slot) {
        if (cards[slot].Enabled) {
            _controller->SelectSkill(static_cast<int32_t>(slot));
            return;
        }
    }
}

void BattleView::OnRetreatClick() {
    _controller->OnRetreatClick();
}

void BattleView::OnMonsterInfoClick() {
    _controller->OnMonsterInfoClick();
}

void BattleView::OnCharacterInfoClick() {
    _controller->OnCharacterInfoClick();
}

void BattleView::OnInfoClick() {
    // The cursor moved by the target key decides whose information opens, so a single key serves
    // both fighters.
    if (_cursor == FighterSide::Monster) {
        OnMonsterInfoClick();
    } else {
        OnCharacterInfoClick();
    }
}

void BattleView::MoveCursor() {
    _cursor = _cursor == FighterSide::Monster ? FighterSide::Player : FighterSide::Monster;
    // The remembered id belongs to the other fighter's list. Clearing it makes the status key
    // begin at the new fighter's first line.
    _statusShown = 0;
    RefreshCursor();
}

// Needs a visible screen, a lowered curtain and a battle in the controller. A missing curtain node
// counts as lowered.
bool BattleView::StatusCardsInteractable() const {
    const ui::Node* curtain = _waitingCurtain.Get();
    return GetNode().ActiveInHierarchy() && (curtain == nullptr || !curtain->ActiveSelf()) &&
           _controller->Context() != nullptr;
}

void BattleView::OnStatusClick() {
    if (!StatusCardsInteractable()) return;
    const auto& lines = _cursor == FighterSide::Player ? _playerLines : _monsterLines;
    if (lines.empty()) return;
    // Repeated presses step through the list: with two statuses they open the first, the second,
    // then the first again.
    auto next = lines.begin();
    const auto shown =
        std::find_if(lines.begin(), lines.end(), [this](const StatusLine& l) { return l.id == _statusShown; });
    // After the one shown last, round again after the last; from the first when that one is gone.
    if (shown != lines.end() && std::next(shown) != lines.end()) next = std::next(shown);
    _statusShown = next->id;
    OpenStatusInfo(*next);
}

void BattleView::OpenStatusInfo(const StatusLine& line) {
    const auto dialogTemplate = StatusEffectInfoDialog::Template();
    // Without a registered template the key press is dropped, with no message box in its place.
    if (!dialogTemplate.IsRegistered()) return;
    auto handle = StatusEffectInfoDialog::PrepareModal(dialogTemplate);
    // The stacks the card shows now, as its last update left them.
    handle->WithDialog([&line](StatusEffectInfoDialog* dialog) {
        if (dialog != nullptr) dialog->Init(std::to_string(line.id), line.id, line.stacks);
    });
    handle->Show();
}

void BattleView::RefreshCursor() {
    if (ui::Text* mark = _monsterCursor.Get()) mark->SetText(_cursor == FighterSide::Monster ? "▶" : "");
    if (ui::Text* mark = _playerCursor.Get()) mark->SetText(_cursor == FighterSide::Player ? "▶" : "");
}

platform::Task<bool> BattleView::AskYesNo(std::string title, std::string message) {
    // Uses whichever prompts are set when the question is asked, so replacing them affects the
    // next question and not one already open.
    co_return co_await _prompts->AskYesNo(std::move(title), std::move(message));
}

platform::Task<> BattleView::ShowOk(std::string title, std::string message) {
    co_await _prompts->ShowOk(std::move(title), std::move(message));
}

platform::Task<bool> BattleView::OfferLastChance(IAnalyticsEventLogger* analytics) {
    co_return co_await _prompts->OfferLastChance(analytics);
}

void BattleView::ShowMonsterInfo(const GameCommon::Data::Monster& monster, const TrainedStats& stats) {
    _prompts->ShowMonsterInfo(monster, stats);
}

void BattleView::ShowCharacterInfo(const Vrel::Game::AdventureContext* run) {
    _prompts->ShowCharacterInfo(run);
}

// --- message boxes ---

platform::Task<bool> MessageBoxBattlePrompts::AskYesNo(std::string title, std::string message) {
    auto handle = MessageBox::Show(title, message, MessageBox::Type::YesNo);
    // Shared with the close handler, so the handler can still write to it if this coroutine is
    // gone by then. It starts as false, so a box hidden without an answer counts as a no.
    auto yes = std::make_shared<bool>(false);
    handle->OnClose = [yes](UiDialog*, std::shared_ptr<UiDialog::IResult> result) {
        *yes = MessageBox::IsPositive(result);
    };
    // A box that could not be shown is closed already: hidden, and a no.
    if (!handle->IsValid()) co_return false;
    // The answer is read only after the box is hidden, once the close handler has had its turn to
    // store it.
    co_await handle->WaitForHidden();
    co_return *yes;
}

platform::Task<> MessageBoxBattlePrompts::ShowOk(std::string title, std::string message) {
    auto handle = MessageBox::Show(title, message, MessageBox::Type::Ok);
    // Returns at once for a box that could not be shown, since there is nothing to wait for.
    if (!handle->IsValid()) co_return;
    co_await handle->WaitForHidden();
}

platform::Task<bool> MessageBoxBattlePrompts::OfferLastChance(IAnalyticsEventLogger* analytics) {
    const auto dialogTemplate = LastChanceDialog::Template();
    // Without the dialog nothing can be watched: no revival.
    if (!dialogTemplate.IsRegistered()) co_return false;
    auto handle = LastChanceDialog::PrepareModal(dialogTemplate);
    handle->WithDialog([analytics](LastChanceDialog* dialog) {
        if (dialog != nullptr) dialog->Analytics = analytics;
    });
    // Works like the answer in AskYesNo: shared with the handler, and false unless the dialog's
    // result is a revival.
    auto revive = std::make_shared<bool>(false);
    handle->OnClose = [revive](UiDialog*, std::shared_ptr<UiDialog::IResult> result) {
        *revive = LastChanceDialog::IsRevival(result);
    };
    // Shown only after the analytics logger and the close handler are in place, so the dialog
    // never runs without them.
    handle->Show();
    co_await handle->WaitForHidden();
    co_return *revive;
}

// Unlike the questions above, this does not wait for the dialog: it opens it and returns.
void MessageBoxBattlePrompts::ShowMonsterInfo(const GameCommon::Data::Monster& monster, const TrainedStats& stats) {
    const auto dialogTemplate = MonsterInfoDialog::Template();
    if (!dialogTemplate.IsRegistered()) {
        // Stands in for the dialog when its template is not registered, so the player still gets a
        // reply to the key press.
        MessageBox::Show(Nls::Str("보스 정보 없음"), Nls::Str("정보 없음"), MessageBox::Type::Ok);
        return;
    }
    auto handle = MonsterInfoDialog::PrepareModal(dialogTemplate);
    handle->WithDialog([&](MonsterInfoDialog* dialog) {
        if (dialog != nullptr) dialog->Init(monster, stats, monster.Tip);
    });
    handle->Show();
}

void MessageBoxBattlePrompts::ShowCharacterInfo(const Vrel::Game::AdventureContext* run) {
    // Outside a run (the demo, the tool) there is no character to show.
    if (run != nullptr) CharacterInfoDialog::Open(*run);
}

}  // namespace qel
