// Whole battles through the controller, over the battle tests' design rows, with fixed dice, a
// card-picking bot and scripted boxes.

#include "battle/battle_controller.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "battle/battle_fixture.h"
#include "battle/battle_screen_fakes.h"
#include "data/game_rule.h"

namespace qel::testing {
namespace {

using GameCommon::Data::GameRule;
using GameCommon::Data::ProbInt;

class BattleControllerTest : public BattleTest {
  public:
    BattleControllerTest() { SetRevivals(/*maxCount=*/1, /*hpRate=*/0.3f); }
    ~BattleControllerTest() override { GameRule::SetData(nullptr); }

    static void SetRevivals(int32_t maxCount, float hpRate) {
        auto rule = std::make_shared<GameRule>();
        rule->Adventure.Revival.MaxCount = maxCount;
        rule->Adventure.Revival.HpRate = hpRate;
        GameRule::SetData(rule);
    }

    // The fixture's stats and displays, the skills given, the monster choosing from its skills in order.
    std::shared_ptr<BattleContext> Context(const CombatEntry::UserSkills& playerSkills,
                                           std::initializer_list<int32_t> monsterSkills, float turnDuration = 0) {
        auto context = std::make_shared<BattleContext>(nullptr, nullptr, turnDuration, std::nullopt, nullptr, nullptr);
        const auto fixed = std::make_shared<FixedDice>();
        context->Player = std::make_shared<PlayerEntry>(CombatDice{fixed, fixed, fixed});
        context->Monster =
            std::make_shared<MonsterEntry>(CombatDice{fixed, fixed, fixed}, std::make_shared<LowestRandom>());
        context->Player->Init(playerStats, playerDisplay, {}, playerSkills);
        context->Monster->Init(monsterStats, monsterDisplay, {}, Skills(monsterSkills));
        MonsterEntry::ProbSkills bag;
        for (const int32_t id : monsterSkills) {
            auto entry = std::make_shared<ProbInt>();
            entry->Item = id;
            entry->Weight = entry->AdjustedWeight = 1;
            bag.push_back(entry);
        }
        context->Monster->SetProbSkills(bag);
        context->Run = run;
        return context;
    }

    static int Count(const Trace& trace, const std::string& line) {
        return static_cast<int>(std::count(trace.begin(), trace.end(), line));
    }
    static bool Has(const Trace& trace, const std::string& prefix) {
        return std::any_of(trace.begin(), trace.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
    // The lines of one turn: from its label to the next one.
    static Trace Turn(const Trace& trace, int turn) {
        const auto begin = std::find(trace.begin(), trace.end(), Format("turn 현재 턴 : {0}", turn));
        const auto end = std::find(begin == trace.end() ? trace.end() : begin + 1, trace.end(),
                                   Format("turn 현재 턴 : {0}", turn + 1));
        return {begin, end};
    }

    std::shared_ptr<BattleRunCounters> run = std::make_shared<BattleRunCounters>();
};

TEST_F(BattleControllerTest, WholeBattlesEndWonLostOrRetreated) {
    struct Case {
        const char* name;
        int32_t playerAttack;
        int32_t monsterAttack;
        bool retreat;
        BattleOutcome outcome;
        int32_t retreatsAfter;
    };
    for (const Case& c :
         {Case{"won", 40, 5, false, BattleOutcome::Win, 0}, Case{"lost", 1, 40, false, BattleOutcome::Defeat, 0},
          Case{"retreated", 1, 5, true, BattleOutcome::Retreat, 1}}) {
        SCOPED_TRACE(c.name);
        SetRevivals(0, 0.3f);
        run->MaxRetreats = 2;
        run->Retreats = 0;
        playerStats.attack = c.playerAttack;
        monsterStats.attack = c.monsterAttack;
        BattleHarness h(Context(Skills({kSlash}), {kSlash}));
        h.prompts.yesNo = {true};
        if (c.retreat) {
            h.onFrame = [](BattleController& controller) {
                if (controller.RetreatInteractable()) controller.OnRetreatClick();
            };
        }
        ASSERT_TRUE(h.Fight(c.retreat ? CardBot() : CardBot(FirstUsableCard)));
        EXPECT_EQ(BattleController::Outcome(*h.context), c.outcome);
        EXPECT_EQ(run->Retreats, c.retreatsAfter);
        EXPECT_EQ(h.screen.turnText.rfind("현재 턴 : ", 0), 0u);
        // The battle is over: the row takes no more cards and the retreat button is off.
        EXPECT_TRUE(h.screen.blocked);
        EXPECT_FALSE(h.screen.retreatOn);
        if (c.retreat) {
            ASSERT_EQ(h.prompts.asked.size(), 1u);
            EXPECT_EQ(h.prompts.asked[0],
                      "이 전투에서 후퇴하시겠습니까?\n전투 보상을 받을 수 없습니다!\n(남은 횟수 : 2회)");
        }
    }
}

TEST_F(BattleControllerTest, FighterWithoutPrecedenceLosesItsWholeOffense) {
    monsterStats.attack = 30;
    auto context = Context(Skills({kStrike}), {kSlash});
    context->Monster->GainStatus(StatusRow(kInitiative), 1, 0);
    BattleHarness h(context);
    ASSERT_TRUE(h.Fight(FirstUsableCard));
    EXPECT_EQ(BattleController::Outcome(*context), BattleOutcome::Defeat);
    // The player never acted: its limited skill kept every use, and the monster's view played the turn again.
    EXPECT_EQ(context->Player->ActiveSkills().At(kStrike)->Amount, 3);
    EXPECT_GE(
        std::count(h.screen.monsterView.states.begin(), h.screen.monsterView.states.end(), EntryViewState::OnTurnAgain),
        1);
    EXPECT_EQ(Count(h.screen.trace, "player Attack 0"), 0);
}

TEST_F(BattleControllerTest, OffenseActionsFollowTheTurnRules) {
    // Player attacks on the monster in the first turn, per case.
    struct Case {
        const char* name;
        std::vector<int32_t> skills;
        int32_t status;
        int32_t stacks;
        int attacksInTurnOne;
    };
    for (const Case& c : {Case{"plain", {kSlash}, 0, 0, 1},
                          // accelerated: one extra action, not two, though still accelerated after it
                          Case{"extra action", {kSlash}, kHaste, 5, 2},
                          // a skill that keeps the turn: the same fighter chooses again
                          Case{"keeps the turn", {kRecharge, kSlash}, 0, 0, 1},
                          // incapacitated: the action passes
                          Case{"incapacitated", {kSlash}, kParalysis, 1, 0}}) {
        SCOPED_TRACE(c.name);
        monsterStats.attack = 60;
        monsterStats.hp = monsterStats.maxHp = 1000;
        CombatEntry::UserSkills skills;
        int32_t order = 0;
        for (const int32_t id : c.skills) skills.Add(id, {++order, 0, SkillRow(id)->Count});
        auto context = Context(skills, {kSlash});
        if (c.status != 0) context->Player->GainStatus(StatusRow(c.status), c.stacks, 0);
        BattleHarness h(context);
        ASSERT_TRUE(h.Fight(Slots({0, 1})));
        const Trace turn = Turn(h.screen.trace, 1);
        EXPECT_EQ(Count(turn, "player Attack 0"), c.attacksInTurnOne);
        if (c.name == std::string("keeps the turn")) {
            EXPECT_EQ(context->Player->ActiveSkills().At(kRecharge)->Amount, 0);
            EXPECT_EQ(Count(turn, "player OnTurn 0"), 2);
        }
    }
}

TEST_F(BattleControllerTest, WinInTheMiddleOfAnOffenseSkipsTheTurnEnd) {
    playerStats.attack = 50;
    monsterStats.hp = monsterStats.maxHp = 20;
    auto context = Context(Skills({kSlash}), {kSlash});
    context->Player->GainStatus(StatusRow(kHaste), 3, 0);
    context->Player->GainStatus(StatusRow(kBurn), 2, 0);
    BattleHarness h(context);
    ASSERT_TRUE(h.Fight(FirstUsableCard));
    EXPECT_EQ(BattleController::Outcome(*context), BattleOutcome::Win);
    // No extra action on a won battle, no monster offense, no burn at a turn end; the turn count still moved.
    EXPECT_EQ(Count(h.screen.trace, "player Attack 0"), 1);
    EXPECT_EQ(Count(h.screen.trace, "monster OnTurn 0"), 0);
    EXPECT_EQ(context->Player->GetHp(), 100);
    EXPECT_EQ(context->Player->TurnCount(), 2);
    EXPECT_EQ(context->Monster->TurnCount(), 2);
}

TEST_F(BattleControllerTest, BothFightersAtZeroHpIsADefeatUnlessRevived) {
    for (const bool freePass : {false, true}) {
        SCOPED_TRACE(freePass ? "revived" : "not revived");
        run->Revivals = 0;
        playerStats.attack = 50;
        playerStats.hp = 20;
        monsterStats.hp = monsterStats.maxHp = 5;
        auto context = Context(Skills({kSlash}), {kSlash});
        context->Monster->GainStatus(StatusRow(kThorns), 10, 0);
        context->CheckFreePass = [freePass](const std::function<void(bool)>& answer) { answer(freePass); };
        BattleHarness h(context);
        ASSERT_TRUE(h.Fight(FirstUsableCard));
        EXPECT_LE(context->Monster->GetHp(), 0);
        EXPECT_EQ(BattleController::Outcome(*context), freePass ? BattleOutcome::Win : BattleOutcome::Defeat);
        EXPECT_EQ(run->Revivals, 1);
        EXPECT_EQ(h.prompts.oks.size(), freePass ? 1u : 0u);
        EXPECT_EQ(h.prompts.lastChances, freePass ? 0 : 1);
    }
}

TEST_F(BattleControllerTest, RevivalRoads) {
    struct Case {
        const char* name;
        int32_t maxCount;
        int32_t revivedBefore;
        // -1 no free pass callback, 0 answers no, 1 answers yes, 2 answers only later
        int freePass;
        std::deque<bool> lastChance;
        int32_t revivedAfter;
        int lastChances;
        size_t oks;
        bool gaveUp;
    };
    for (const Case& c :
         {Case{"free pass", 1, 0, 1, {}, 1, 0, 1, false}, Case{"declined", 2, 0, 0, {false}, 1, 1, 0, true},
          Case{"watched ad", 1, 0, -1, {true}, 1, 1, 1, false},
          Case{"late free pass answer", 1, 0, 2, {false}, 1, 1, 0, true},
          Case{"capped", 2, 2, 1, {}, 2, 0, 0, false}}) {
        SCOPED_TRACE(c.name);
        SetRevivals(c.maxCount, 0.3f);
        run->Revivals = c.revivedBefore;
        playerStats.hp = 10;
        monsterStats.attack = 50;
        auto context = Context(Skills({kSlash}), {kSlash});
        std::function<void(bool)> late;
        if (c.freePass == 0 || c.freePass == 1) {
            const bool yes = c.freePass == 1;
            context->CheckFreePass = [yes](const std::function<void(bool)>& answer) { answer(yes); };
        } else if (c.freePass == 2) {
            context->CheckFreePass = [&late](const std::function<void(bool)>& answer) { late = answer; };
        }
        BattleHarness h(context);
        h.prompts.lastChance = c.lastChance;
        ASSERT_TRUE(h.Fight(FirstUsableCard));
        if (late) late(true);
        // Revived to 30 % of 100, then beaten again: every road ends in defeat here.
        EXPECT_EQ(BattleController::Outcome(*context), BattleOutcome::Defeat);
        EXPECT_EQ(run->Revivals, c.revivedAfter);
        EXPECT_EQ(h.prompts.lastChances, c.lastChances);
        EXPECT_EQ(h.prompts.oks.size(), c.oks);
        EXPECT_EQ(context->GiveupRevival, c.gaveUp);
        if (c.oks > 0) {
            EXPECT_EQ(h.prompts.oks[0],
                      "치명상을 견뎌내고 간신히 다시 일어섰습니다.\n최대 체력의 30%가 회복되었습니다.\n"
                      "남은 기사회생 기회: 0회");
            EXPECT_TRUE(Has(h.screen.trace, "player hp 30/100"));
            EXPECT_EQ(Count(h.screen.trace, "player Revived 0"), 1);
        }
    }
}

TEST_F(BattleControllerTest, RetreatButtonStaysOffWithoutRetreats) {
    struct Case {
        const char* name;
        bool boss;
        int32_t maxRetreats;
        int32_t retreats;
    };
    for (const Case& c : {Case{"boss", true, 3, 0}, Case{"none left", false, 2, 2}, Case{"no run", false, 0, 0}}) {
        SCOPED_TRACE(c.name);
        run->Boss = c.boss;
        run->MaxRetreats = c.maxRetreats;
        run->Retreats = c.retreats;
        monsterStats.attack = 30;
        auto context = Context(Skills({kSlash}), {kSlash});
        if (c.name == std::string("no run")) context->Run = nullptr;
        BattleHarness h(context);
        h.prompts.yesNo = {true, true, true};
        h.onFrame = [](BattleController& controller) { controller.OnRetreatClick(); };
        ASSERT_TRUE(h.Fight(FirstUsableCard));
        EXPECT_FALSE(Has(h.screen.trace, "retreat on"));
        EXPECT_TRUE(h.prompts.asked.empty());
        EXPECT_EQ(run->Retreats, c.retreats);
        EXPECT_FALSE(context->Player->Retreated());
    }
}

TEST_F(BattleControllerTest, RetreatAnsweredAfterTheBattleWasDecidedIsNotSpent) {
    run->MaxRetreats = 1;
    playerStats.attack = 50;
    monsterStats.hp = monsterStats.maxHp = 20;
    auto context = Context(Skills({kSlash}), {kSlash});
    BattleHarness h(context);
    h.prompts.yesNo = {true};
    // The box is clicked, and a card in the same frame: the skill wins the battle before the yes arrives.
    bool clicked = false;
    h.onFrame = [&clicked](BattleController& controller) {
        if (clicked || !controller.RetreatInteractable()) return;
        clicked = true;
        controller.OnRetreatClick();
        controller.SelectSkill(0);
    };
    h.prompts.answerDelayFrames = 10;
    ASSERT_TRUE(h.Fight(nullptr));
    h.loop.RunFrames(5);
    ASSERT_EQ(h.prompts.asked.size(), 1u);
    EXPECT_EQ(BattleController::Outcome(*context), BattleOutcome::Win);
    EXPECT_EQ(run->Retreats, 0);
    EXPECT_FALSE(context->Player->Retreated());
}

TEST_F(BattleControllerTest, DeclinedRetreatKeepsTheChoiceWaiting) {
    run->MaxRetreats = 1;
    playerStats.attack = 50;
    monsterStats.hp = monsterStats.maxHp = 20;
    auto context = Context(Skills({kSlash}), {kSlash});
    BattleHarness h(context);
    h.prompts.yesNo = {false};
    int framesChoosing = 0;
    h.onFrame = [&](BattleController& controller) {
        if (controller.IsChoosing()) ++framesChoosing;
        if (h.prompts.asked.empty()) controller.OnRetreatClick();
    };
    // The bot waits until the box was answered and a few frames more.
    ASSERT_TRUE(h.Fight([&](const BattleController&) { return framesChoosing > 10 ? 0 : -1; }));
    EXPECT_EQ(h.prompts.asked.size(), 1u);
    EXPECT_EQ(BattleController::Outcome(*context), BattleOutcome::Win);
    EXPECT_EQ(run->Retreats, 0);
}

TEST_F(BattleControllerTest, EveryScreenUpdateLastsAtLeastTheTurnDuration) {
    for (const float pace : {0.5f, 0.1f, 0.0f}) {
        SCOPED_TRACE(pace);
        playerStats.attack = 50;
        monsterStats.hp = monsterStats.maxHp = 20;
        auto context = Context(Skills({kSlash}), {kSlash}, pace);
        BattleHarness h(context);
        double fightStart = -1;
        double firstTurn = -1;
        h.onFrame = [&](BattleController&) {
            if (fightStart < 0) fightStart = h.loop.GameTime();
            if (firstTurn < 0 && !h.screen.turnText.empty()) firstTurn = h.loop.GameTime();
        };
        const double dt = 1.0 / 60;
        ASSERT_TRUE(h.Fight(FirstUsableCard, 20000, dt));
        // The start's update comes before the first turn label: it waited the pace, and not a frame more
        // than the frame that ends the wait.
        const double waited = firstTurn - fightStart;
        EXPECT_GE(waited + 1e-9, pace);
        EXPECT_LE(waited, pace + 2 * dt + 1e-9);
    }
}

TEST_F(BattleControllerTest, StalemateEndsAsADefeatThroughTheRevivalRoad) {
    // Neither side holds a skill with uses left, and nothing held takes HP away.
    CombatEntry::UserSkills spent;
    spent.Add(kMend, {1, 0, 0});
    auto context = Context(spent, {});
    context->CheckFreePass = [](const std::function<void(bool)>& answer) { answer(true); };
    BattleHarness h(context);
    ASSERT_TRUE(h.Fight(FirstUsableCard, 2000));
    EXPECT_EQ(BattleController::Outcome(*context), BattleOutcome::Defeat);
    EXPECT_EQ(
        std::count(h.screen.history.begin(), h.screen.history.end(), "더 이상 서로 싸울 수 없다. 전투에서 패배했다."),
        2);
    // Revived once (the rule's one revival), the stalemate held again, and the second defeat stood.
    EXPECT_EQ(run->Revivals, 1);
    EXPECT_EQ(h.prompts.oks.size(), 1u);
}

TEST_F(BattleControllerTest, AFightWhereNeitherSideLosesHpEndsAsAStalemate) {
    const std::string line = "더 이상 서로 싸울 수 없다. 전투에서 패배했다.";
    struct Case {
        const char* name;
        int32_t playerGuard;
        int stalemates;
    };
    // Both sides block every blow; then the player takes a point a turn and falls the usual way.
    for (const Case& c : {Case{"everything blocked", 1000, 2}, Case{"a point a turn", 0, 0}}) {
        SCOPED_TRACE(c.name);
        monsterStats.attack = 1;
        auto context = Context(Skills({kSlash}), {kSlash});
        context->Monster->GainStatus(StatusRow(kGuard), 1000, 0);
        if (c.playerGuard > 0) context->Player->GainStatus(StatusRow(kGuard), c.playerGuard, 0);
        context->CheckFreePass = [](const std::function<void(bool)>& answer) { answer(true); };
        BattleHarness h(context);
        ASSERT_TRUE(h.Fight(FirstUsableCard, 50000));
        EXPECT_EQ(BattleController::Outcome(*context), BattleOutcome::Defeat);
        EXPECT_EQ(Count(h.screen.history, line), c.stalemates);
        EXPECT_EQ(run->Revivals, 1);
        run->Revivals = 0;
        if (c.stalemates == 0) continue;
        // The first comes at the end of the turn that made thirty without a change; the revival's
        // HP is a change, and the count starts again.
        const int turns = BattleController::MaxTurnsWithoutHpChange;
        EXPECT_EQ(Count(Turn(h.screen.trace, turns), "history " + line), 1);
        EXPECT_EQ(Count(Turn(h.screen.trace, 2 * turns + 1), "history " + line), 1);
    }
}

TEST_F(BattleControllerTest, SkillCardsFollowSortOrderAndTheHeldRecords) {
    CombatEntry::UserSkills skills;
    skills.Add(kShield, {2, 0, 2});
    skills.Add(kSlash, {1, 0, 0});
    skills.Add(kStrike, {1, 0, 1});
    skills.Add(kMend, {3, 0, 1});
    monsterStats.attack = 20;
    monsterStats.hp = monsterStats.maxHp = 1000;
    auto context = Context(skills, {kSlash});
    BattleHarness h(context, /*slots=*/3);
    // Strike (one use), then Shield twice; Shield cools down in between.
    ASSERT_TRUE(h.Fight(Slots({1, 2, 2, 2, 2})));
    const auto& cards = h.controller.SkillCards();
    ASSERT_EQ(cards.size(), 3u);
    // Equal sort keys keep the dictionary order; Mend is beyond the last slot.
    EXPECT_EQ(cards[0].SkillId, kSlash);
    EXPECT_EQ(cards[1].SkillId, kStrike);
    EXPECT_EQ(cards[2].SkillId, kShield);
    EXPECT_TRUE(h.screen.trace.end() !=
                std::find(h.screen.trace.begin(), h.screen.trace.end(), "card 0 베기 count - cool - on"));
    EXPECT_TRUE(Has(h.screen.trace, "card 1 일격 count 1/3 cool - on"));
    // Spent: the count shows 0 and the card is off for good.
    EXPECT_EQ(cards[1].Count, (std::pair<int32_t, int32_t>{0, 3}));
    EXPECT_FALSE(cards[1].Enabled);
    EXPECT_TRUE(Has(h.screen.trace, "card 2 방패 count 1/2 cool 2 off"));
    EXPECT_TRUE(Has(h.screen.trace, "card 2 방패 count 1/2 cool 0 on"));
}

TEST_F(BattleControllerTest, PooledControllerFightsTwoBattles) {
    playerStats.attack = 50;
    monsterStats.hp = monsterStats.maxHp = 60;
    BattleHarness h(Context(Skills({kIgnite, kSlash}), {kSlash}));
    ASSERT_TRUE(h.Fight(Slots({0})));
    EXPECT_TRUE(Has(h.screen.trace, "monster card appear 화상 3"));
    h.controller.CleanUp();
    EXPECT_EQ(h.screen.liveStatusCards, 0);
    EXPECT_TRUE(h.screen.history.empty());
    EXPECT_FALSE(h.screen.blocked);

    h.screen.trace.clear();
    h.context = Context(Skills({kIgnite}), {kSlash});
    ASSERT_TRUE(h.Fight(FirstUsableCard));
    // A fresh card map: the same status appears again instead of updating a card of the last battle.
    EXPECT_TRUE(Has(h.screen.trace, "monster card appear 화상 3"));
    EXPECT_FALSE(Has(h.screen.trace, "monster card update"));
    // A slot left without a skill keeps its texts and is only disabled.
    EXPECT_TRUE(Has(h.screen.trace, "card 1 베기 count - cool - off"));
}

// One scripted battle, traced line by line: a change to what the screen is told shows in the diff.
TEST_F(BattleControllerTest, ScriptedBattleTraceMatchesTheGoldenFile) {
    playerStats.attack = 12;
    monsterStats.hp = monsterStats.maxHp = 40;
    monsterStats.attack = 8;
    CombatEntry::UserSkills skills = Skills({kSlash, kShield, kIgnite});
    auto context = Context(skills, {kSlash, kStrike});
    context->Player->GainStatus(StatusRow(kHaste), 1, 0);
    CombatEntryBoneContainer bones;
    bones.SetBone("슬라임_image", {{0, 1.5f, 0}, {1, 1, 1}}, {}, {});
    BattleHarness h(context, 4, std::make_shared<CombatEntryBoneContainer>(bones));
    ASSERT_TRUE(h.Fight(Slots({2, 1, 0})));
    std::string text;
    for (const auto& line : h.screen.trace) text += line + "\n";
    const auto path = std::filesystem::path(QEL_SOURCE_DIR) / "tests/battle/golden/scripted_battle.trace";
    if (std::getenv("QEL_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(path, std::ios::binary) << text;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path << " is missing; run with QEL_UPDATE_GOLDEN=1 to write it";
    const std::string golden{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(text, golden);
}

}  // namespace
}  // namespace qel::testing
