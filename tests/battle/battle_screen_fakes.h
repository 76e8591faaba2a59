/*
 * Stands in for the screen, the prompts and the player's hand, so that a whole battle can run
 * without a real display and be checked afterwards. The screen owns one trace, and both fighter
 * views and the prompts write into it, which keeps their lines in the order the controller made
 * the calls. The harness drives the controller through a frame loop: it prepares the battle, then
 * in each frame runs the test's hook, lets the bot pick a card if one is wanted, and ticks.
 * Waiting calls are coroutines that resume on later frames, so they make progress only while the
 * loop ticks.
 */
#pragma once

// A battle screen and prompts that record what the controller tells them, as one trace of lines, and
// answer the boxes as a test scripted; dice and a skill bag that never vary; and a harness that fights a
// whole battle frame by frame with a card-picking bot.
//
//   BattleHarness h(context);
//   h.prompts.yesNo = {true};
//   h.Fight(testing::FirstUsableCard);

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/format.h"
#include "battle/battle_controller.h"
#include "battle/lots.h"
#include "core/random_generator.h"
#include "platform/task/awaitables.h"
#include "platform/task/frame_loop.h"

namespace qel::testing {

using Trace = std::vector<std::string>;

// The same roll every time; the identity lottery makes 999 a miss for every rate below 1.
class FixedDice final : public ILotsDice {
  public:
    explicit FixedDice(int32_t roll = 999) : _roll(roll) {}
    // The cap keeps the roll inside the range for short lengths: 999 stays 999 for a length of
    // 1000 but becomes 5 for a length of 6. The length must be at least 1.
    int32_t Roll(int32_t length) override { return std::min(_roll, length - 1); }

  private:
    int32_t _roll;
};

// Always the lowest value: the monster picks the first entry of its bag.
class LowestRandom final : public IRandomGenerator {
  public:
    int32_t NextInt(int32_t minValue, int32_t) override { return minValue; }
    double NextDouble() override { return 0; }
};

// Writes to a trace it does not own, which must outlive it. The label given at construction starts
// each line and tells the two fighters apart, whatever display name Init receives.
class FakeFighterView final : public IFighterView {
  public:
    FakeFighterView(std::string name, Trace& trace) : _name(std::move(name)), _trace(trace) {}

    void Init(const std::string& name, const std::string& picture, const ICombatEntryBone& bone, int32_t maxHp,
              bool isPlayer, GameCommon::Data::ClassType) override {
        // The bone is read here and not kept; the head's second coordinate is enough to show which
        // bone was passed.
        _trace.push_back(Format("{0} Init {1} {2} {3} head {4}", _name, name, picture, maxHp, bone.Head().Position[1]));
        this->isPlayer = isPlayer;
    }
    void SetState(EntryViewState state, int32_t value, bool isCritical) override {
        states.push_back(state);
        _trace.push_back(Format("{0} {1} {2}{3}", _name, EnumToString(state), value, isCritical ? " critical" : ""));
    }
    void EmblemActivate(int32_t id) override {
        // Leaves no trace line of its own: the id goes straight to the registered action, and
        // nothing happens while none is set.
        if (_action) _action(id);
    }
    void SetStatus(const GameCommon::Data::StatusEffect& status, TrackableDictionaryOperation operation,
                   int32_t stacks) override {
        _trace.push_back(Format("{0} status {1} {2} {3}", _name, status.Name, EnumToString(operation), stacks));
    }
    void ResetHp(int32_t hp, int32_t maxHp) override {
        // Repeated values are dropped, so the trace shows changes and not calls: 100/100, 100/100,
        // 90/100 gives two lines. Both fields start at -1, so the first real value is recorded.
        if (hp == this->hp && maxHp == this->maxHp) return;
        this->hp = hp;
        this->maxHp = maxHp;
        _trace.push_back(Format("{0} hp {1}/{2}", _name, hp, maxHp));
    }
    void SetCardActivateAction(std::function<void(int32_t)> action) override { _action = std::move(action); }

    std::vector<EntryViewState> states;
    int32_t hp = -1;
    int32_t maxHp = -1;
    bool isPlayer = false;

  private:
    std::string _name;
    Trace& _trace;
    std::function<void(int32_t)> _action;
};

class RecordingScreen final : public IBattleScreen {
  public:
    explicit RecordingScreen(int32_t slots = 4) : slots(slots) {}

    IFighterView& MonsterView() override { return monsterView; }
    IFighterView& PlayerView() override { return playerView; }
    int32_t SkillCardSlotCount() const override { return slots; }
    void SetSkillCard(int32_t slot, const SkillCardState& card) override {
        // A count or cool-down that is absent prints as a dash, for example "card 0 Slash count -
        // cool - on" against "card 1 Shield count 1/2 cool 2 off".
        trace.push_back(Format("card {0} {1} count {2} cool {3} {4}", slot, card.Name,
                               card.Count ? Format("{0}/{1}", card.Count->first, card.Count->second) : "-",
                               card.CoolTime ? std::to_string(*card.CoolTime) : "-", card.Enabled ? "on" : "off"));
    }
    void SetSkillCardsBlocked(bool blocked) override { this->blocked = blocked; }
    void SetStatusCard(FighterSide side, StatusCardOperation operation, const GameCommon::Data::StatusEffect& status,
                       int32_t stacks) override {
        // Indexed by the numeric value of the operation, so the names must stay in the order of
        // the StatusCardOperation enumerators, with one for each.
        static constexpr const char* kOperations[] = {"appear", "change", "update", "remove", "pulse"};
        trace.push_back(Format("{0} card {1} {2} {3}", side == FighterSide::Player ? "player" : "monster",
                               kOperations[static_cast<int>(operation)], status.Name, stacks));
        // Appear and Remove are the two operations that move this count: two appears, an update
        // and one remove leave 1.
        if (operation == StatusCardOperation::Appear) ++liveStatusCards;
        if (operation == StatusCardOperation::Remove) --liveStatusCards;
    }
    void ClearStatusCards() override {
        liveStatusCards = 0;
        trace.push_back("status cards cleared");
    }
    // The line is taken by value because the coroutine outlives the call. It is recorded before
    // the first wait, so history follows the order in which cards start, and historyPlaying
    // exceeds 1 when cards overlap.
    platform::Task<> AddHistory(std::string line) override {
        history.push_back(line);
        trace.push_back("history " + line);
        ++historyPlaying;
        // A card plays for a few frames.
        co_await platform::NextFrame();
        co_await platform::NextFrame();
        --historyPlaying;
    }
    void ClearHistory() override {
        history.clear();
        trace.push_back("history cleared");
    }
    void SetTurnText(const std::string& text) override {
        turnText = text;
        trace.push_back("turn " + text);
    }
    void SetRetreatInteractable(bool interactable) override {
        // Starts as off, so an initial call with false adds no line.
        if (interactable == retreatOn) return;
        retreatOn = interactable;
        trace.push_back(interactable ? "retreat on" : "retreat off");
    }

    // Declared ahead of the two views because they hold references to it, and members are built in
    // this order.
    Trace trace;
    FakeFighterView monsterView{"monster", trace};
    FakeFighterView playerView{"player", trace};
    int32_t slots;
    bool blocked = false;
    bool retreatOn = false;
    int liveStatusCards = 0;
    int historyPlaying = 0;
    std::vector<std::string> history;
    std::string turnText;
};

class ScriptedPrompts final : public IBattlePrompts {
  public:
    explicit ScriptedPrompts(Trace& trace) : _trace(trace) {}

    platform::Task<bool> AskYesNo(std::string title, std::string message) override {
        _trace.push_back("ask " + title + " | " + message);
        asked.push_back(message);
        // With a delay of 0 the box is answered without waiting for a frame.
        for (int i = 0; i < answerDelayFrames; ++i) co_await platform::NextFrame();
        if (beforeAnswer) beforeAnswer();
        // Checked after beforeAnswer, so that hook can still queue an answer for this very box.
        // Once the script runs out the answer is no: with yesNo = {true}, the first box gets yes
        // and the second no.
        if (yesNo.empty()) co_return false;
        const bool answer = yesNo.front();
        yesNo.pop_front();
        co_return answer;
    }
    platform::Task<> ShowOk(std::string title, std::string message) override {
        _trace.push_back("ok " + title + " | " + message);
        oks.push_back(message);
        co_await platform::NextFrame();
    }
    platform::Task<bool> OfferLastChance(IAnalyticsEventLogger*) override {
        _trace.push_back("last chance");
        ++lastChances;
        co_await platform::NextFrame();
        // Has a queue of its own, apart from yesNo, and declines when it is empty.
        if (lastChance.empty()) co_return false;
        const bool answer = lastChance.front();
        lastChance.pop_front();
        co_return answer;
    }
    void ShowMonsterInfo(const GameCommon::Data::Monster& monster, const TrainedStats& stats) override {
        _trace.push_back(Format("monster info {0} attack {1}", monster.Name, stats.GetAttack()));
    }
    void ShowCharacterInfo(const Vrel::Game::AdventureContext*) override { _trace.push_back("character info"); }

    std::deque<bool> yesNo;
    int answerDelayFrames = 1;
    std::deque<bool> lastChance;
    // Runs in the frame a box is answered, before the answer is read.
    std::function<void()> beforeAnswer;
    std::vector<std::string> asked;
    std::vector<std::string> oks;
    int lastChances = 0;

  private:
    Trace& _trace;
};

// The bot's pick: a slot, or -1 for none this frame.
using CardBot = std::function<int32_t(const BattleController&)>;

inline int32_t FirstUsableCard(const BattleController& controller) {
    const auto& cards = controller.SkillCards();
    for (size_t i = 0; i < cards.size(); ++i)
        if (cards[i].Enabled) return static_cast<int32_t>(i);
    return -1;
}

// Picks the slots in order, one per choice, then the first usable card.
inline CardBot Slots(std::vector<int32_t> slots) {
    // Copying a std::function copies the lambda, so the queue is shared to let all copies continue
    // from the same place. Slots({2, 0}) picks 2, then 0, then falls back to the first usable
    // card.
    auto queue = std::make_shared<std::deque<int32_t>>(slots.begin(), slots.end());
    return [queue](const BattleController& controller) {
        if (queue->empty()) return FirstUsableCard(controller);
        // A scripted slot is returned without looking at whether its card is enabled.
        const int32_t slot = queue->front();
        queue->pop_front();
        return slot;
    };
}

// Member order matters here: the prompts need the screen's trace and the controller needs both,
// and on destruction the controller goes first, while what it refers to still exists.
struct BattleHarness {
    explicit BattleHarness(std::shared_ptr<BattleContext> context, int32_t slots = 4,
                           std::shared_ptr<const ICombatEntryBoneContainer> bones = nullptr)
        : context(std::move(context)), screen(slots), prompts(screen.trace), controller(screen, prompts, bones) {}

    // Prepares and fights to the end; false when the battle did not end within maxFrames.
    bool Fight(const CardBot& bot, int maxFrames = 20000, double dt = 1.0 / 60) {
        auto prepare = controller.Prepare(context);
        if (!loop.RunUntil([&] { return prepare.IsDone(); }, 10, dt)) return false;
        prepare.Result();
        auto fight = controller.Fight();
        // The limit counts frames, not time: 20000 frames at 1/60 second are about 333 seconds of
        // battle.
        for (int frame = 0; frame < maxFrames && !fight.IsDone(); ++frame) {
            if (onFrame) onFrame(controller);
            if (controller.IsChoosing() && bot) {
                const int32_t slot = bot(controller);
                // A negative slot leaves the choice open, and the bot is asked again in the next
                // frame.
                if (slot >= 0) controller.SelectSkill(slot);
            }
            loop.Tick(dt, dt);
        }
        // Taken from the loop's running total, so it includes the frames spent in Prepare. It is
        // also set when the battle runs out of frames.
        frames = static_cast<int>(loop.FrameCount());
        // Tested again after the loop, so a battle that ends on the last allowed tick still counts
        // as finished.
        if (!fight.IsDone()) return false;
        fight.Result();
        return true;
    }

    platform::FrameLoop loop;
    // Placed directly after the loop so that it is active before any task starts and ends before
    // the loop is destroyed.
    platform::FrameLoop::Scope scope{loop};
    std::shared_ptr<BattleContext> context;
    RecordingScreen screen;
    ScriptedPrompts prompts;
    BattleController controller;
    // Called before each frame, before the bot.
    std::function<void(BattleController&)> onFrame;
    int frames = 0;
};

}  // namespace qel::testing
