// The monster's side: the weighted no-repeat bag, announcements, spent skills, non-consecutive criticals
// and the monster's log texts.

#include "battle/monster_entry.h"

#include <gtest/gtest.h>

#include "battle/battle_fixture.h"

namespace qel {
namespace {

using namespace testing;  // NOLINT(google-build-using-namespace): the fixture's ids
using GameCommon::Data::ProbInt;
using Side = CombatEntry::Side;

// Adds short ways to give the monster a weighted skill list and to read off what it picks. The bag
// generator is scripted, so each pick follows from the numbers queued before it.
class MonsterEntryTest : public BattleTest {
  public:
    static MonsterEntry::ProbSkills List(std::initializer_list<std::pair<int32_t, int32_t>> entries) {
        MonsterEntry::ProbSkills list;
        for (const auto& [id, weight] : entries) {
            auto entry = std::make_shared<ProbInt>();
            entry->Item = id;
            entry->Weight = weight;
            // The adjusted weight starts equal to the table weight; it is the one that is set to 0
            // for a while when a repeat is drawn again.
            entry->AdjustedWeight = weight;
            list.push_back(entry);
        }
        return list;
    }
    // Gives the monster its skills first, then the weighted list that refers to them by id, and
    // binds the entries last.
    void Arm(std::initializer_list<int32_t> skills, const MonsterEntry::ProbSkills& list) {
        monster->Init(monsterStats, monsterDisplay, {}, Skills(skills));
        monster->SetProbSkills(list);
        Bind();
    }
    // The id the monster prepares, 0 for none.
    int32_t Prepare(bool accelerated = false) {
        // Also writes the announcement to the log, so tests that read the log see one entry for
        // each call.
        monster->PrepareNextSkill(accelerated);
        return monster->SelectedSkill() ? monster->SelectedSkill()->Id() : 0;
    }
};

TEST_F(MonsterEntryTest, TwoSkillsNeverRepeatWhileBothAreInTheBag) {
    Arm({kSlash, kStrike}, List({{kSlash, 1}, {kStrike, 1}}));
    // The first pick empties the bag of Slash; the second can only be Strike; the refilled bag's draw
    // of Strike is a repeat, drawn again with Strike at weight 0.
    monsterBag->Ints({0, 0, 1, 0});
    std::vector<int32_t> picks;
    for (int i = 0; i < 3; ++i) picks.push_back(Prepare());
    EXPECT_EQ(picks, (std::vector<int32_t>{kSlash, kStrike, kSlash}));
    EXPECT_TRUE(monsterBag->Exhausted());
    // The upper bound of a draw is the sum of the weights still in play: 2 for a full bag, 1 once
    // Slash has left it, 2 after the refill and 1 again while Strike counts as 0.
    EXPECT_EQ(monsterBag->IntDraws(), (std::vector<ScriptedRandomGenerator::IntDraw>{{0, 2}, {0, 1}, {0, 2}, {0, 1}}));
    // The repeated skill got its weight back.
    for (const auto& entry : monster->GetProbSkillsThisTurn()) EXPECT_EQ(entry->AdjustedWeight, 1);
}

// With one skill, each refill can offer nothing but a repeat, and setting its weight to 0 leaves
// nothing to choose, so that turn has no skill. The next turn may use Slash again because the last
// pick was none.
TEST_F(MonsterEntryTest, AOneSkillMonsterAlternatesTheSkillAndNoSkill) {
    Arm({kSlash}, List({{kSlash, 3}}));
    monsterBag->Ints({0, 0, 0, 0});
    std::vector<int32_t> picks;
    for (int i = 0; i < 4; ++i) picks.push_back(Prepare());
    EXPECT_EQ(picks, (std::vector<int32_t>{kSlash, 0, kSlash, 0}));
    // The second draw of a repeat finds only weight 0 and still advances the generator once: every
    // pick draws.
    EXPECT_EQ(monsterBag->IntDraws().size(), 6u);
    const auto lines = TakeLog();
    ASSERT_EQ(lines.size(), 4u);
    // A turn without a skill still writes an entry, an empty one.
    EXPECT_EQ(lines[1], "");
}

TEST_F(MonsterEntryTest, ARepeatedIdCountsAsOneSkillAndKeepsEachWeight) {
    Arm({kSlash, kStrike}, List({{kSlash, 2}, {kStrike, 1}, {kSlash, 5}}));
    monsterBag->Ints({0});
    EXPECT_EQ(Prepare(), kSlash);  // both Slash entries leave the bag
    // A pick removes entries by id, not one by one, which leaves just Strike here.
    ASSERT_EQ(monster->GetProbSkillsThisTurn().size(), 1u);
    monsterBag->Ints({0});
    EXPECT_EQ(Prepare(), kStrike);
    monsterBag->Ints({7, 0});  // refilled: Strike repeats, drawn again among the Slash entries
    EXPECT_EQ(Prepare(), kSlash);
    monsterBag->Ints({0});
    EXPECT_EQ(Prepare(), kStrike);
    std::vector<int32_t> weights;
    monsterBag->Ints({0});
    Prepare();
    for (const auto& entry : monster->GetProbSkills()) weights.push_back(entry->AdjustedWeight);
    // The full list keeps its three entries in their first order, each with its own weight,
    // however often the bag was emptied and filled.
    EXPECT_EQ(weights, (std::vector<int32_t>{2, 1, 5}));
}

TEST_F(MonsterEntryTest, SpentLimitedSkillsLeaveTheListAtTheNextRefill) {
    auto strikeOnce = Skills({kStrike, kSlash});
    // An amount of 1 lets Strike be used once; Slash keeps the amount the helper gave it.
    strikeOnce.At(kStrike).Amount = 1;
    monster->Init(monsterStats, monsterDisplay, {}, strikeOnce);
    monster->SetProbSkills(List({{kStrike, 1}, {kSlash, 1}}));
    Bind();
    monsterBag->Ints({0});
    ASSERT_EQ(Prepare(), kStrike);
    // Preparing a skill does not spend it; the amount goes down when the skill is used.
    monster->UseSelectedSkill();
    EXPECT_EQ(monster->GetProbSkills().size(), 1u);
    EXPECT_EQ(monster->GetProbSkillsThisTurn().size(), 1u);  // the bag held only Slash already
    std::vector<int32_t> picks;
    monsterBag->Ints({0, 0, 0});
    for (int i = 0; i < 3; ++i) picks.push_back(Prepare());
    // Slash comes from the old bag. The refill then holds Slash alone, so the monster falls into
    // the alternation of a monster with one skill.
    EXPECT_EQ(picks, (std::vector<int32_t>{kSlash, 0, kSlash}));
}

// Separates a monster that has no skill this turn from one that will never have one again:
// CanEverAct turns false when the last limited skill is used, and later picks return none instead
// of failing.
TEST_F(MonsterEntryTest, AMonsterWithEverySkillSpentPicksNothingAndCannotAct) {
    auto spent = Skills({kStrike});
    spent.At(kStrike).Amount = 1;
    monster->Init(monsterStats, monsterDisplay, {}, spent);
    monster->SetProbSkills(List({{kStrike, 1}}));
    Bind();
    EXPECT_TRUE(monster->CanEverAct());
    monsterBag->Ints({0});
    ASSERT_EQ(Prepare(), kStrike);
    monster->UseSelectedSkill();
    EXPECT_FALSE(monster->CanEverAct());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Prepare(), 0);
    EXPECT_TRUE(monsterBag->Exhausted());
}

TEST_F(MonsterEntryTest, AnnouncementsTellTheSkillAndHowThePlayerStands) {
    Arm({kStrike}, List({{kStrike, 1}}));
    monsterBag->Ints({0});
    Prepare();
    monster->ReleaseSkill();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"적이 일격을 준비한다.\n어떻게 할까?"}));

    // Accelerated, with an ignored paralysis, against a paralysed player.
    Arm({kStrike, kAnnihilate}, List({{kAnnihilate, 1}}));
    // Paralysis alone would stop the monster. Unstoppable overrides it, and the announcement names
    // both.
    monster->GainStatus(StatusRow(kParalysis), 1, 0);
    monster->GainStatus(StatusRow(kUnstoppable), 1, 0);
    // Gaining a status does not by itself settle whether the entry can act, so this update has to
    // come before the pick.
    monster->UpdateIncapacitatedState();
    player->GainStatus(StatusRow(kParalysis), 1, 0);
    player->UpdateIncapacitatedState();
    monsterBag->Ints({0});
    Prepare(/*accelerated=*/true);
    // The parts form one log entry in a fixed order: the extra action, the ignored status, the
    // prepared skill, and last how the player stands. That last part is the question "어떻게 할까?"
    // when the player is free to act.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"적이 가속 효과로 한번 더 행동했다!\n적이 불굴 효과로 마비 상태를 "
                                                   "무시했다!\n적이 전멸을 준비한다.\n마비로 인해 행동할 수 없다!"}));
    EXPECT_EQ(monsterView.Names(), (std::vector<EntryViewState>{EntryViewState::OnTurnAgain}));

    // A monster ahead on precedence tells the player so.
    player->Clear();
    // Recomputes the player's state after the clear, so that the closing sentence speaks of
    // precedence and no longer of paralysis.
    player->UpdateIncapacitatedState();
    monster->GainStatus(StatusRow(kInitiative), 1, 0);
    monsterBag->Ints({0});
    monster->SetProbSkills(List({{kStrike, 1}}));
    Prepare();
    // The monster still holds both of its statuses, so the ignored paralysis is announced again,
    // this time without the acceleration.
    EXPECT_EQ(
        TakeLog(),
        (std::vector<std::string>{
            "적이 불굴 효과로 마비 상태를 무시했다!\n적이 일격을 준비한다.\n적에게 우선권이 있어 행동할 수 없다!"}));
}

TEST_F(MonsterEntryTest, WithoutPrecedenceOrWhileIncapacitatedItPicksNothing) {
    Arm({kStrike}, List({{kStrike, 1}}));
    player->GainStatus(StatusRow(kInitiative), 1, 0);
    EXPECT_EQ(Prepare(), 0);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"적은 우선권이 없어 아직 행동할 수 없다!\n어떻게 할까?"}));
    // Losing precedence also asks for the stack-down to be skipped.
    EXPECT_TRUE(monster->NeedSkipStackdown());

    // Takes the player's precedence away, leaving the stun as the one reason not to act.
    player->Clear();
    monster->GainStatus(StatusRow(kStun), 1, 0);
    monster->UpdateIncapacitatedState();
    EXPECT_EQ(Prepare(), 0);
    EXPECT_TRUE(monster->SelectSkill().IsDone());
    // Both calls give the same reason, but only the preparation adds the question to the player.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"적은 기절 상태로 인해 행동할 수 없다!\n어떻게 할까?",
                                                   "적은 기절 상태로 인해 행동할 수 없다!"}));
    // Neither refusal touches the bag, unlike the turns without a skill of a one-skill monster,
    // which do draw.
    EXPECT_TRUE(monsterBag->IntDraws().empty());
}

// With a chance of 1, each attack would be critical if the draws were independent. Here the hits
// alternate between 15, which is 10 times 1.5, and 10.
TEST_F(MonsterEntryTest, CriticalsNeverSucceedTwiceInARow) {
    monsterStats.criticalChance = 1;
    monsterStats.attack = 10;
    Arm({kSlash}, List({{kSlash, 1}}));
    std::vector<int32_t> damage;
    for (int i = 0; i < 4; ++i) {
        const int32_t before = player->GetHp();
        Use(*monster, kSlash);
        damage.push_back(before - player->GetHp());
    }
    EXPECT_EQ(damage, (std::vector<int32_t>{15, 10, 15, 10}));
    // A sure rate is decided without dice, so the alternation comes from remembering the last
    // result and not from a roll.
    EXPECT_EQ(monsterCritical->rolled, 0);
}

// Calls the text makers directly, so no hp or status needs to change. A dodge replaces the whole
// text whatever the numbers are, and a multiplier of exactly 1 is worded as an increase.
TEST_F(MonsterEntryTest, EveryLogTextOfTheMonster) {
    const auto& slash = *SkillRow(kSlash);
    const auto& shield = *SkillRow(kShield);
    const auto& mend = *SkillRow(kMend);
    const auto& amplify = *SkillRow(kAmplify);
    const auto& burn = *StatusRow(kBurn);
    const auto& guard = *StatusRow(kGuard);
    const auto& unstoppable = *StatusRow(kUnstoppable);
    const auto& stun = *StatusRow(kStun);
    struct Case {
        std::string text;
        const char* expected;
    };
    MonsterEntry& m = *monster;
    // The numbers of an attack text are damage, added, defended, drained and countered. A part
    // that is 0 is left out, so 10, 0, 0, 0, 0 prints the damage alone, and a negative added part
    // is shown by its size: -8 becomes "(8감소됨)". The space at the end belongs to the expected
    // text.
    for (const Case& c : std::vector<Case>{
             {m.MakeSkillStatusText(shield, guard, -2, Side::Ally, false), "적의 방패로 수호(-2) 상태가 줄었다!"},
             {m.MakeSkillStatusText(shield, guard, 3, Side::Ally, false), "적이 방패로 수호(3) 상태를 얻었다!"},
             {m.MakeSkillStatusText(amplify, burn, 3, Side::Enemy, true), "당신은 적의 증폭 스킬 효과를 회피했다!"},
             {m.MakeSkillStatusText(amplify, burn, 3, Side::Enemy, false),
              "적이 증폭으로 당신에게 화상(3) 상태를 걸었다!"},
             {m.MakeSkillMultiplierText(amplify, burn, 1, Side::Ally, false),
              "적이 증폭으로 자신의 화상 상태를 1.0배로 증폭시켰다!"},
             {m.MakeSkillMultiplierText(amplify, burn, 0.5f, Side::Enemy, true),
              "당신은 적의 증폭 스킬 효과를 회피했다"},
             {m.MakeSkillMultiplierText(amplify, burn, 0.5f, Side::Enemy, false),
              "적이 증폭으로 당신의 화상 상태를 0.5배로 감쇄시켰다!"},
             {m.MakeAttackText(slash, false, 0, 0, 0, 0, 0, true), "당신은 적의 베기 스킬 피해를 회피했다!"},
             {m.MakeAttackText(slash, false, 10, 0, 0, 0, 0, false), "적의 베기에 10 피해를 입었다! "},
             {m.MakeAttackText(slash, true, 15, 0, 0, 0, 0, false), "치명타! 적의 베기에 15 피해를 입었다! "},
             {m.MakeAttackText(slash, true, 11, 2, 4, 3, 6, false),
              "치명타! 적의 베기에 11 피해를 입었다!\n(2추가됨) (4방어함) (3흡혈당함) (6반격함) "},
             {m.MakeAttackText(slash, false, 0, -8, 7, 0, 0, false),
              "적의 베기에 0 피해를 입었다!\n(8감소됨) (7방어함) "},
             {m.MakeStatusDamageText(burn, 8), "화상으로 적의 체력이 8 감소되었다!"},
             {m.MakeHealText(mend, 50, 0), "적이 치유로 체력을 50 회복했다!"},
             {m.MakeHealText(mend, 50, 3), "적이 치유로 체력을 50 회복했다! (3감소됨)"},
             {m.MakeLosingPrecedenceText(), "적은 우선권이 없어 아직 행동할 수 없다!\n어떻게 할까?"},
             {m.MakeIncapacitatedText(stun), "적은 기절 상태로 인해 행동할 수 없다!"},
             {m.MakeUnstoppableText(unstoppable, stun), "적이 불굴 효과로 기절 상태를 무시했다!\n"},
             {m.MakeChargeSkillText(amplify, 2), ""},
             {m.MakeStackOutText(burn, 2), "적의 화상(2) 상태가 사라졌다."},
         }) {
        EXPECT_EQ(c.text, c.expected);
    }
}

// The list passed in stands for shared table data, so the weight changes of a repeat must happen
// on the monster's own entries.
TEST_F(MonsterEntryTest, TheTableRowsAreNeverWritten) {
    const auto row = List({{kSlash, 4}});
    Arm({kSlash}, row);
    monsterBag->Ints({0, 0});
    Prepare();
    Prepare();  // a repeat: the bag entry is set to weight 0 and back
    EXPECT_EQ(row[0]->AdjustedWeight, 4);
    // Compares pointers: the equal weight above could also come from a shared entry that was set
    // back to 4, so this shows that the entries are separate objects.
    EXPECT_NE(monster->GetProbSkills()[0], row[0]);
}

}  // namespace
}  // namespace qel
