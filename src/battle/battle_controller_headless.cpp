/*
 * Runs a BattleController battle without a display, on a frame loop of its own. Start puts the
 * seeded generator behind both global random utilities, builds the fighters and begins the fight;
 * Step answers a pending card choice and runs one frame; Finish collects the result and puts the
 * previous generators back. The dice, the random bot and the global utilities all draw from that
 * one generator, so adding, dropping or reordering a draw changes the rest of the battle for a
 * given seed.
 */
#include "battle/battle_controller_headless.h"

#include "base/errors.h"
#include "battle/monster_extensions.h"
#include "core/random_utility.h"
#include "data/character.h"
#include "data/goods_type.h"
#include "data/monster.h"
#include "data/pellan_support/difficulty.h"
#include "data/skill.h"
#include "data/skill_extensions.h"
#include "platform/task/frame_loop.h"

namespace qel {

using GameCommon::Data::Character;
using GameCommon::Data::GoodsType;
using GameCommon::Data::Monster;
using GameCommon::Data::Skill;
using GameCommon::Data::SkillExtensions;
using Vrel::PellanSupport::GameCommon::Data::Difficulty;

namespace {

// Discards everything meant for display but keeps the card action, because that is a call back to
// whoever registered it: EmblemActivate passes the emblem id on at once, with no animation in
// between.
class SilentView final : public IFighterView {
  public:
    void Init(const std::string&, const std::string&, const ICombatEntryBone&, int32_t, bool,
              GameCommon::Data::ClassType) override {}
    void SetState(EntryViewState, int32_t, bool) override {}
    void EmblemActivate(int32_t id) override {
        if (_action) _action(id);
    }
    void SetStatus(const GameCommon::Data::StatusEffect&, TrackableDictionaryOperation, int32_t) override {}
    void ResetHp(int32_t, int32_t) override {}
    void SetCardActivateAction(std::function<void(int32_t)> action) override { _action = std::move(action); }

  private:
    std::function<void(int32_t)> _action;
};

}  // namespace

class HeadlessBattle::Screen final : public IBattleScreen {
  public:
    explicit Screen(std::function<void(const std::string&)> onLine) : _onLine(std::move(onLine)) {}

    IFighterView& MonsterView() override { return _monster; }
    IFighterView& PlayerView() override { return _player; }
    int32_t SkillCardSlotCount() const override { return 9; }
    void SetSkillCard(int32_t, const SkillCardState&) override {}
    void SetSkillCardsBlocked(bool) override {}
    void SetStatusCard(FighterSide, StatusCardOperation, const GameCommon::Data::StatusEffect&, int32_t) override {}
    void ClearStatusCards() override {}
    // Finishes without waiting for a frame, so log lines add nothing to the battle's frame count.
    platform::Task<> AddHistory(std::string line) override {
        if (_onLine) _onLine(line);
        co_return;
    }
    void ClearHistory() override {}
    void SetTurnText(const std::string&) override {}
    void SetRetreatInteractable(bool) override {}

  private:
    std::function<void(const std::string&)> _onLine;
    SilentView _monster;
    SilentView _player;
};

// Nobody is there to answer: every box is a no, and no ad is watched.
class HeadlessBattle::Prompts final : public IBattlePrompts {
  public:
    platform::Task<bool> AskYesNo(std::string, std::string) override { co_return false; }
    platform::Task<> ShowOk(std::string, std::string) override { co_return; }
    platform::Task<bool> OfferLastChance(IAnalyticsEventLogger*) override { co_return false; }
    void ShowMonsterInfo(const Monster&, const TrainedStats&) override {}
    void ShowCharacterInfo(const Vrel::Game::AdventureContext*) override {}
};

namespace {

// Holds the difficulty row by shared pointer because GetDifficultySpec hands out a raw one.
// Without a difficulty id the event still exists and its spec is null.
struct EventOfDifficulty final : IBattleEventContext {
    std::shared_ptr<const Difficulty> difficulty;
    const Vrel::PellanSupport::GameCommon::Data::IDifficultySpec* GetDifficultySpec() const override {
        return difficulty.get();
    }
};

}  // namespace

// The initialisers rely on the declaration order of the members: the generator reads the stored
// seed, and the controller keeps references to the screen and prompts, which are therefore
// destroyed after it. The generator is created only here, so a second battle on the same object
// continues the sequence; repeating a battle takes a new object with the same seed.
HeadlessBattle::HeadlessBattle(Options options)
    : _options(std::move(options)),
      _random(std::make_shared<StdRandomGenerator>(_options.Seed)),
      _screen(std::make_unique<Screen>(_options.OnLine)),
      _prompts(std::make_unique<Prompts>()),
      _controller(std::make_unique<BattleController>(*_screen, *_prompts, nullptr)) {
    // Fail early, before any frame runs.
    Character::Table()->Item(_options.CharacterId);
    Monster::Table()->Item(_options.MonsterId);
    if (_options.DifficultyId) Difficulty::Table()->Item(*_options.DifficultyId);
}

// A battle abandoned midway still has to give the global generators back.
HeadlessBattle::~HeadlessBattle() {
    if (_context) Finish();
}

// Defeat leaves the switch for the final return, which also covers a value outside the enum.
const char* HeadlessBattle::OutcomeName(BattleOutcome outcome) {
    switch (outcome) {
        case BattleOutcome::Win:
            return "win";
        case BattleOutcome::Retreat:
            return "retreat";
        case BattleOutcome::Defeat:
            break;
    }
    return "defeat";
}

std::shared_ptr<BattleContext> HeadlessBattle::BuildContext() {
    const auto character = Character::Table()->Item(_options.CharacterId);
    const auto monster = Monster::Table()->Item(_options.MonsterId);
    auto event = std::make_shared<EventOfDifficulty>();
    if (_options.DifficultyId) event->difficulty = Difficulty::Table()->Item(*_options.DifficultyId);

    auto context =
        std::make_shared<BattleContext>(event, monster, /*turnDuration=*/0.0f, std::nullopt, nullptr, nullptr);
    // Gives a fighter three separate dice objects that share the battle's generator.
    const auto dice = [this] {
        return CombatDice{std::make_shared<ExclusiveDice>(_random), std::make_shared<ExclusiveDice>(_random),
                          std::make_shared<ExclusiveDice>(_random)};
    };
    context->Player = std::make_shared<PlayerEntry>(dice());
    context->Monster = std::make_shared<MonsterEntry>(dice(), _random);
    context->Run = std::make_shared<BattleRunCounters>();

    CombatEntry::UserEmblems emblems;
    CombatEntry::UserSkills skills;
    int32_t order = 0;
    for (const auto& goods : character->Supplies) {
        if (!goods || goods->Type == nullptr) continue;
        if (goods->Type == &GoodsType::Emblem) {
            // The first entry of an emblem wins: counts 2 and 3 for the same id leave 2.
            if (!emblems.Find(goods->Id)) emblems.Add(goods->Id, {0, goods->Count, 0});
        } else if (goods->Type == &GoodsType::Skill) {
            const auto skill = Skill::Table()->TryGet(goods->Id);
            // Unknown and repeated skills are skipped before the order number is raised, so the
            // numbers run 1, 2, 3 without gaps.
            if (!skill || skills.Find(goods->Id)) continue;
            skills.Add(goods->Id, {++order, static_cast<int32_t>(skill->Grade),
                                   SkillExtensions::CountWithGrade(*skill, skill->Grade).first});
        }
    }
    context->Player->Init(*character, *character, emblems, skills);

    CombatEntry::UserEmblems monsterEmblems;
    if (monster->Emblem) monsterEmblems.Add(monster->Emblem->Id, {0, monster->Emblem->Count, 0});
    CombatEntry::UserSkills monsterSkills;
    for (const auto& entry : monster->Skill) {
        if (!entry) continue;
        const auto skill = Skill::Table()->TryGet(entry->Item);
        if (!skill) continue;
        // Unlike the player's, a monster's repeated skill adds up: a skill with Count 3 listed
        // twice is held with 6.
        if (auto* held = monsterSkills.Find(entry->Item)) {
            held->Amount += skill->Count;
        } else {
            monsterSkills.Add(entry->Item, {0, static_cast<int32_t>(skill->Grade), skill->Count});
        }
    }
    const TrainedStats stats = MonsterExtensions::GetStatsWithDifficulty(*monster, event->difficulty.get());
    context->Monster->Init(stats, *monster, monsterEmblems, monsterSkills);
    context->Monster->SetProbSkills(monster->Skill);
    return context;
}

HeadlessBattle::Result HeadlessBattle::Run() {
    Start();
    while (Step()) {
    }
    return Finish();
}

void HeadlessBattle::Start() {
    // Ending the running battle first restores the globals. Otherwise the generators saved below
    // would be this battle's own, and the original ones would be lost.
    if (_context) Finish();
    _loop = std::make_unique<platform::FrameLoop>();
    _scope = std::make_unique<platform::FrameLoop::Scope>(*_loop);
    // Every draw of the battle, the lottery tickets' shuffle included, comes from the seeded generator.
    _previousRandom = Ostrel::Core::Utility::RandomUtility::SetGenerator(_random);
    _previousPlainRandom = RandomUtility::SetGenerator(_random);
    Lots::Shuffle();

    _context = BuildContext();
    auto prepare = _controller->Prepare(_context);
    _loop->RunUntil([&prepare] { return prepare.IsDone(); }, 10, 0);
    // The task carries no value; its result is read so that a failure in Prepare comes out here,
    // before the fight starts.
    prepare.Result();
    _fight = _controller->Fight();
}

bool HeadlessBattle::Step() {
    if (!_context || !_fight.IsValid() || _fight.IsDone()) return false;
    // With MaxTurns 500 the battle stops once the count reaches 501, and Finish then reports 500
    // turns with Finished false.
    if (_context->Player->TurnCount() > _options.MaxTurns) return false;
    if (_controller->IsChoosing()) {
        // Collects slot numbers, since enabled cards need not be adjacent: with slots 1 and 3
        // enabled the list is {1, 3}, and pick 1 selects slot 3. Bot::First takes slot 1 and draws
        // nothing from the generator. With no enabled card the frame simply runs without a choice.
        std::vector<int32_t> usable;
        const auto& cards = _controller->SkillCards();
        for (size_t i = 0; i < cards.size(); ++i)
            if (cards[i].Enabled) usable.push_back(static_cast<int32_t>(i));
        if (!usable.empty()) {
            const size_t pick = _options.CardBot == Bot::Random
                                    ? static_cast<size_t>(_random->NextInt(0, static_cast<int32_t>(usable.size())))
                                    : 0;
            _controller->SelectSkill(usable[pick]);
        }
    }
    // Comes after the selection, so the choice is already made when this frame runs.
    _loop->Tick(0, 0);
    return !_fight.IsDone();
}

// Without a battle this returns the default result, so a second call does no harm.
HeadlessBattle::Result HeadlessBattle::Finish() {
    Result result;
    if (!_context) return result;
    result.Finished = _fight.IsDone();
    if (result.Finished) _fight.Result();
    _fight = {};
    _controller->CleanUp();
    // Read Finished before Outcome: a battle stopped at the turn limit with the player alive and
    // no retreat counts as a win here.
    result.Outcome = BattleController::Outcome(*_context);
    result.Turns = _context->Player->TurnCount() - 1;
    result.PlayerHp = _context->Player->GetHp();
    result.PlayerMaxHp = _context->Player->GetMaxHp();
    result.MonsterHp = _context->Monster->GetHp();
    result.MonsterMaxHp = _context->Monster->GetMaxHp();
    // Includes the frames spent in Prepare, which ran on the same loop, and must be read before
    // the loop is destroyed.
    result.Frames = static_cast<int64_t>(_loop->FrameCount());
    _context.reset();
    RandomUtility::SetGenerator(std::move(_previousPlainRandom));
    Ostrel::Core::Utility::RandomUtility::SetGenerator(std::move(_previousRandom));
    // The scope refers to the loop, so it goes first.
    _scope.reset();
    _loop.reset();
    return result;
}

}  // namespace qel
