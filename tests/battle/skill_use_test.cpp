// What one skill use does: attacks with every status that takes part in them, dodges, heals, status
// grants and multipliers, charges, the spent use and the HP snapshots.

#include <gtest/gtest.h>

#include <functional>

#include "battle/battle_fixture.h"
#include "platform/task/frame_loop.h"

namespace qel {
namespace {

using namespace testing;  // NOLINT(google-build-using-namespace): the fixture's ids
using State = RecordingView::State;
using V = EntryViewState;

// The tests set stats, statuses and scripted rolls, run one use through the fixture's Use, then
// read HP, stacks, view states and the log.
class SkillUseTest : public BattleTest {
  public:
    void Gain(CombatEntry& entry, int32_t id, int32_t n, int32_t delay = 0) {
        entry.GainStatus(StatusRow(id), n, delay);
    }
    // Gives -1 for a status that is not held, so the tests can tell a removed status from one that
    // is still there with some count.
    static int32_t Stacks(const CombatEntry& entry, int32_t id) {
        const auto held = entry.StatusEffects().TryGetValue(id);
        return held ? (*held)->CurrentStackCount() : -1;
    }
    // Init receives playerStats as they are at this moment, so a test has to change them before
    // calling this.
    void GivePlayer(std::initializer_list<int32_t> skills) {
        player->Init(playerStats, playerDisplay, {}, Skills(skills));
        Bind();
    }
};

TEST_F(SkillUseTest, AttacksCountEveryStatusThatTakesPart) {
    // setUp alters a fresh pair of fighters before a single kSlash; the other fields are what must
    // be seen afterwards. The states are compared as an exact sequence, so an extra one fails the
    // case too.
    struct Case {
        const char* name;
        std::function<void(SkillUseTest&)> setUp;
        int32_t monsterHp;
        int32_t playerHp;
        std::string line;
        std::vector<State> monsterStates;
    };
    // A plain hit deals 10 and a critical one 15. In the states, Attacked carries the damage
    // before defense and modifiers, and Damaged what is finally lost: with two guard stacks, 15 -
    // 4 = 11 leaves 89 HP. If defense takes it all, Defensed replaces Damaged. A defeating hit
    // adds Defeated after Damaged.
    const std::vector<Case> cases{
        {"plain",
         [](SkillUseTest&) {},
         90,
         100,
         "베기로 10 피해를 입혔다! ",
         {{V::Attacked, 10, false}, {V::Damaged, 10, false}}},
        {"critical alone stays on one line",
         [](SkillUseTest& t) {
             t.playerStats.criticalChance = 0.5f;
             t.GivePlayer({kSlash});
             t.playerCritical->Rolls({0});
         },
         85,
         100,
         "치명타! 베기로 15 피해를 입혔다! ",
         {{V::Attacked, 15, false}, {V::Damaged, 15, true}}},
        {"critical and defense break the line",
         [](SkillUseTest& t) {
             t.playerStats.criticalChance = 0.5f;
             t.GivePlayer({kSlash});
             // The highest ticket used here that still wins at a chance of 0.5; the case before it
             // uses the lowest, 0.
             t.playerCritical->Rolls({499});
             t.Gain(*t.monster, kGuard, 2);
         },
         89,
         100,
         "치명타! 베기로 11 피해를 입혔다!\n(4방어됨) ",
         {{V::Attacked, 15, false}, {V::Damaged, 11, true}}},
        {"a damage modifier adds its part",
         [](SkillUseTest& t) { t.Gain(*t.monster, kVulnerable, 1); },
         88,
         100,
         "베기로 12 피해를 입혔다! (2추가됨) ",
         {{V::Attacked, 10, false}, {V::Damaged, 12, false}}},
        {"defense above the attack absorbs it all",
         [](SkillUseTest& t) { t.Gain(*t.monster, kBulwark, 1); },
         100,
         100,
         "베기로 0 피해를 입혔다! (10방어됨) ",
         {{V::Attacked, 10, false}, {V::Defensed, 10, false}}},
        {"counter-attack hurts the attacker",
         [](SkillUseTest& t) { t.Gain(*t.monster, kThorns, 2); },
         90,
         94,
         "베기로 10 피해를 입혔다! (6반격당함) ",
         {{V::Attacked, 10, false}, {V::Damaged, 10, false}}},
        {"blood-sucking heals by the damage dealt",
         [](SkillUseTest& t) {
             // Lowered first so that the 5 HP drained can show; at full HP the heal would be lost
             // against the maximum.
             t.player->SetHp(80);
             t.Gain(*t.player, kLeech, 1);
         },
         90,
         85,
         "베기로 10 피해를 입혔다! (5흡혈함) ",
         {{V::Attacked, 10, false}, {V::Damaged, 10, false}}},
        {"a defeating hit",
         [](SkillUseTest& t) { t.monster->SetHp(10); },
         0,
         100,
         "베기로 10 피해를 입혔다! ",
         {{V::Attacked, 10, false}, {V::Damaged, 10, false}, {V::Defeated, 0, false}}},
    };
    for (const Case& c : cases) {
        // The critical cases change playerStats, so they are reset before Init. Without this the
        // chance of 0.5 would carry over into the cases after them, which script no roll.
        playerStats = Stats();
        player->Init(playerStats, playerDisplay, {}, Skills({kSlash}));
        monster->Init(monsterStats, monsterDisplay, {}, {});
        Bind();
        // Log and states are emptied before setUp runs, so lines and states left by the case
        // before do not mix with this one.
        TakeLog();
        monsterView.states.clear();
        c.setUp(*this);
        Use(*player, kSlash);
        EXPECT_EQ(monster->GetHp(), c.monsterHp) << c.name;
        EXPECT_EQ(player->GetHp(), c.playerHp) << c.name;
        EXPECT_EQ(TakeLog(), std::vector<std::string>{c.line}) << c.name;
        EXPECT_EQ(monsterView.states, c.monsterStates) << c.name;
        // Holds when the scripted critical roll was really drawn; a leftover roll would mean the
        // hit skipped its draw.
        EXPECT_TRUE(playerCritical->Exhausted()) << c.name;
    }
}

// One attack with statuses of different timing on both sides. kMomentum and kFervor both start
// with 2 stacks, but one loses a single stack and the other goes entirely.
TEST_F(SkillUseTest, StatusesBeforeAndAfterAnAttackAndItsStackDowns) {
    player->Init(playerStats, playerDisplay, {}, Skills({kSlash}));
    Bind();
    Gain(*player, kFury, 1);
    Gain(*player, kAfterglow, 1);
    Gain(*player, kMomentum, 2);
    Gain(*player, kFervor, 2);
    Gain(*monster, kGuard, 2);
    Use(*player, kSlash);
    EXPECT_EQ(Stacks(*player, kMight), 1);     // given before the attack
    EXPECT_EQ(Stacks(*player, kGuard), 1);     // given after it
    EXPECT_EQ(Stacks(*player, kMomentum), 1);  // one stack per attack made
    EXPECT_EQ(Stacks(*player, kFervor), -1);
    EXPECT_EQ(Stacks(*monster, kGuard), 1);  // one stack per hit taken
    // kFury comes before kAfterglow, in the order in which they take effect around the hit. The
    // statuses that merely lose stacks are not reported as activations.
    EXPECT_EQ(playerView.activations, (std::vector<int32_t>{kFury, kAfterglow}));
}

// Sorts out what a dodge cancels. The status given before the attack and the stack losses on both
// sides do not happen, while the status given after it and the critical draw still do.
TEST_F(SkillUseTest, ADodgedUseSkipsTheHitButNotTheDrawsOrTheAftermath) {
    playerStats.criticalChance = 0.5f;
    monsterStats.dodgeChance = 0.5f;
    player->Init(playerStats, playerDisplay, {}, Skills({kSlash, kIgnite}));
    monster->Init(monsterStats, monsterDisplay, {}, {});
    Bind();
    Gain(*player, kFury, 1);
    Gain(*player, kAfterglow, 1);
    Gain(*player, kMomentum, 2);
    Gain(*monster, kGuard, 2);
    // Both rolls are scripted as wins. The critical roll is needed although the hit never lands,
    // because it is drawn all the same.
    monsterDodge->Rolls({0});
    playerCritical->Rolls({0});
    Use(*player, kSlash);
    EXPECT_EQ(monster->GetHp(), 100);
    EXPECT_EQ(Stacks(*player, kMight), -1);
    EXPECT_EQ(Stacks(*player, kGuard), 1);
    EXPECT_EQ(Stacks(*player, kMomentum), 2);
    EXPECT_EQ(Stacks(*monster, kGuard), 2);
    // Keeping this draw on a dodge means the sequence of rolls does not depend on whether the hit
    // landed.
    EXPECT_EQ(playerCritical->rolled, 1);
    EXPECT_EQ(monsterView.states, (std::vector<State>{{V::Dodged, 0, false}}));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"빗나감! 적이 당신의 베기 스킬 피해를 회피했다!"}));

    // The monster's dodges never succeed twice in a row: its next draw loses whatever the ticket says.
    monsterDodge->Rolls({0});
    // Ticket 0 won the first time but loses here, so the burn lands with 3 stacks.
    Use(*player, kIgnite);
    EXPECT_EQ(Stacks(*monster, kBurn), 3);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"점화로 적에게 화상(3) 상태를 걸었다!"}));
    monsterDodge->Rolls({0});
    // The draw before this one lost, so a winning ticket counts again: the grant is dodged and the
    // burn stays at 3.
    Use(*player, kIgnite);
    EXPECT_EQ(Stacks(*monster, kBurn), 3);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"빗나감! 적이 당신의 점화 스킬 효과를 회피했다!"}));
}

TEST_F(SkillUseTest, AnIncapacitatedOpponentDrawsNoDodge) {
    monsterStats.dodgeChance = 0.5f;
    player->Init(playerStats, playerDisplay, {}, Skills({kSlash}));
    monster->Init(monsterStats, monsterDisplay, {}, {});
    Bind();
    Gain(*monster, kParalysis, 1);
    // Runs after the status is gained and before the use, so that the monster counts as unable to
    // act when the attack looks for a dodge.
    monster->UpdateIncapacitatedState();
    Use(*player, kSlash);  // a dodge roll would throw: none is scripted
    EXPECT_EQ(monster->GetHp(), 90);
    EXPECT_EQ(monsterDodge->rolled, 0);
}

// The healed amount that is logged is the HP really gained: from 95 of 100 the player gains 5,
// while the monster goes from 50 to 60 with the same skill.
TEST_F(SkillUseTest, HealsStopAtTheMaxHpAndAreWordedByTheHealedSide) {
    monsterStats.dodgeChance = 1;  // a heal is never dodged
    player->Init(playerStats, playerDisplay, {}, Skills({kMend, kBlessing}));
    monster->Init(monsterStats, monsterDisplay, {}, {});
    Bind();
    player->SetHp(30);
    Use(*player, kMend);
    EXPECT_EQ(player->GetHp(), 80);
    player->SetHp(95);
    monster->SetHp(50);
    // One use heals both sides, and the player's line is written before the monster's, which has
    // its own wording.
    Use(*player, kBlessing);
    EXPECT_EQ(player->GetHp(), 100);
    EXPECT_EQ(monster->GetHp(), 60);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"치유로 체력이 50 회복되었다!", "축복으로 체력이 5 회복되었다!",
                                                   "적이 축복으로 체력을 10 회복했다!"}));
    EXPECT_EQ(monsterView.states, (std::vector<State>{{V::Healed, 10, false}}));
}

// Both states appear on the caster's view: GetDefense for a guard put on oneself, CastEffect for a
// status put on the enemy, each with the 3 stacks granted.
TEST_F(SkillUseTest, StatusGrantsShowDefenseOrCastAndKeepTheirDelay) {
    player->Init(playerStats, playerDisplay, {}, Skills({kShield, kIgnite}));
    Bind();
    Use(*player, kShield);
    Use(*player, kIgnite);
    EXPECT_EQ(Stacks(*player, kGuard), 3);
    // The delay given by the skill must arrive in the status held by the monster, or the burn
    // would start to lose stacks too early.
    EXPECT_EQ(monster->StatusEffects().At(kBurn)->StackDownDelay, 2);
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"방패로 수호(3) 상태를 얻었다!", "점화로 적에게 화상(3) 상태를 걸었다!"}));
    EXPECT_EQ(playerView.states, (std::vector<State>{{V::GetDefense, 3, false}, {V::CastEffect, 3, false}}));
}

// Halving shows the rounding: 3 stacks give 1.5 and end at 2, 5 give 2.5 and also end at 2. A
// result of 0 removes the status, hence -1. The text gives the factor and not the stacks, so it
// reads the same when there was nothing to multiply.
TEST_F(SkillUseTest, MultipliersRoundHalfToEvenAndLogEvenWhenNothingChanges) {
    struct Case {
        int32_t skill;
        int32_t playerBurn;
        int32_t monsterBurn;
        int32_t playerAfter;
        int32_t monsterAfter;
        std::vector<std::string> lines;
    };
    for (const Case& c : std::vector<Case>{
             {kDampen, 0, 3, -1, 2, {"감쇄로 적의 화상 상태를 0.5배로 감쇄시켰다!"}},   // 1.5 -> 2
             {kDampen, 0, 5, -1, 2, {"감쇄로 적의 화상 상태를 0.5배로 감쇄시켰다!"}},   // 2.5 -> 2
             {kDampen, 0, 1, -1, -1, {"감쇄로 적의 화상 상태를 0.5배로 감쇄시켰다!"}},  // 0.5 -> 0
             {kDampen, 0, 0, -1, -1, {"감쇄로 적의 화상 상태를 0.5배로 감쇄시켰다!"}},  // not held
             {kAmplify,
              2,
              1,
              4,
              2,
              {"증폭으로 화상 상태를 2.0배로 증폭시켰다!", "증폭으로 적의 화상 상태를 2.0배로 증폭시켰다!"}},
         }) {
        // Both fighters are set up anew for each case, as stacks left from the case before would
        // be multiplied again.
        player->Init(playerStats, playerDisplay, {}, Skills({c.skill}));
        monster->Init(monsterStats, monsterDisplay, {}, {});
        Bind();
        TakeLog();
        // A count of 0 in the table means that the status is not given at all.
        if (c.playerBurn > 0) Gain(*player, kBurn, c.playerBurn);
        if (c.monsterBurn > 0) Gain(*monster, kBurn, c.monsterBurn);
        Use(*player, c.skill);
        EXPECT_EQ(Stacks(*player, kBurn), c.playerAfter) << c.skill << " " << c.monsterBurn;
        EXPECT_EQ(Stacks(*monster, kBurn), c.monsterAfter) << c.skill << " " << c.monsterBurn;
        EXPECT_EQ(TakeLog(), c.lines);
    }
}

// kStrike has 3 uses and kShield 2. After the uses below they stand at 1 each, and a charge of 2
// would bring them both to 3, which is one too many for kShield.
TEST_F(SkillUseTest, ChargesNeverPassTheUsesOfTheGradeNorTouchTheChargerOrUnlimitedSkills) {
    player->Init(playerStats, playerDisplay, {}, Skills({kSlash, kShield, kStrike, kRecharge}));
    Bind();
    Use(*player, kStrike);
    Use(*player, kStrike);
    Use(*player, kShield);
    // Clears the lines of the preparing uses; the view states are cleared for the same reason, so
    // that what remains comes from kRecharge.
    TakeLog();
    playerView.states.clear();
    Use(*player, kRecharge);
    const auto& skills = player->ActiveSkills();
    EXPECT_EQ(skills.At(kStrike)->Amount, 3);    // 1 + 2
    EXPECT_EQ(skills.At(kShield)->Amount, 2);    // capped at its 2 uses
    EXPECT_EQ(skills.At(kRecharge)->Amount, 0);  // its own use is spent, never charged
    EXPECT_EQ(skills.At(kSlash)->Amount, 0);     // unlimited: untouched
    // The text names the 2 of the charge itself, although kShield could take up just one of them.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"충전으로 스킬 사용횟수가 2 회복되었다!"}));
    EXPECT_EQ(playerView.states, (std::vector<State>{{V::Charged, 2, false}}));
}

// A use replaces the record in ActiveSkills() rather than changing it, so a pointer taken earlier
// keeps its old Amount. The second use must go from 2 to 1; counting from the stale record would
// give 2 again and hand back a use.
TEST_F(SkillUseTest, AUseSpendsFromTheRecordHeldNowNotFromAStaleSelection) {
    player->Init(playerStats, playerDisplay, {}, Skills({kStrike, kShield}));
    Bind();
    std::vector<int32_t> reported;
    player->AddUseSkillListener([&reported](const ActiveSkillPtr& skill) { reported.push_back(skill->Amount); });
    const ActiveSkillPtr stale = player->ActiveSkills().At(kStrike);  // Amount 3
    Use(*player, kStrike);
    // The using-declaration makes the inherited setter reachable, and the member pointer taken
    // through it still belongs to CombatEntry, so it can be applied to the player. This plants the
    // old record directly, without the checks in SetSelectedSkill.
    struct Access : CombatEntry {
        using CombatEntry::SetSelectedSkillRecord;
    };
    (player.get()->*&Access::SetSelectedSkillRecord)(stale);
    player->UseSelectedSkill();
    EXPECT_EQ(player->ActiveSkills().At(kStrike)->Amount, 1);
    // Listeners get the record after the use was spent, hence 2 and 1 and not 3 and 2.
    EXPECT_EQ(reported, (std::vector<int32_t>{2, 1}));

    // The cool-down is set on the held record too, so it keeps the spent use.
    Use(*player, kShield);
    EXPECT_EQ(player->ActiveSkills().At(kShield)->Amount, 1);
    EXPECT_EQ(player->ActiveSkills().At(kShield)->CoolTime, 2);
}

// Two calls that must do nothing: the first has no selection, the second has one but a player who
// cannot act.
TEST_F(SkillUseTest, NothingIsSpentWithoutASelectionOrWhileIncapacitated) {
    player->Init(playerStats, playerDisplay, {}, Skills({kStrike}));
    Bind();
    player->UseSelectedSkill();
    // Selected before the paralysis, so that it is the use and not the choice that is stopped.
    player->SetSelectedSkill(player->ActiveSkills().At(kStrike));
    Gain(*player, kParalysis, 1);
    player->UpdateIncapacitatedState();
    player->UseSelectedSkill();
    EXPECT_EQ(player->ActiveSkills().At(kStrike)->Amount, 3);
    EXPECT_EQ(monster->GetHp(), 100);
}

// HP changes are queued during the uses and shown later, one per frame. One kThorns stack costs 3
// HP, giving 97, and kMend then heals up to the limit of 100.
TEST_F(SkillUseTest, HpSnapshotsReplayOnePerFrame) {
    platform::FrameLoop loop;
    platform::FrameLoop::Scope scope(loop);
    player->Init(playerStats, playerDisplay, {}, Skills({kSlash, kMend}));
    Bind();
    Gain(*monster, kThorns, 1);
    Use(*player, kSlash);
    Use(*player, kMend);
    std::vector<std::pair<int32_t, int32_t>> replayed;
    auto task = player->UpdateHpUi([&replayed](int32_t hp, int32_t maxHp) { replayed.emplace_back(hp, maxHp); });
    // The first snapshot is replayed as soon as UpdateHpUi is called, before any Tick.
    EXPECT_EQ(replayed.size(), 1u);
    loop.Tick(0.016, 0.016);
    loop.Tick(0.016, 0.016);
    EXPECT_TRUE(task.IsDone());
    // Both snapshots arrive in the order in which they happened; replaying just the latest HP
    // would hide the loss to 97.
    EXPECT_EQ(replayed, (std::vector<std::pair<int32_t, int32_t>>{{97, 100}, {100, 100}}));
}

}  // namespace
}  // namespace qel
