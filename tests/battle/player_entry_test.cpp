// The player's side: skill choice, cool-downs, revival, retreat and the player's log texts.

#include "battle/player_entry.h"

#include <gtest/gtest.h>

#include "battle/battle_fixture.h"
#include "platform/task/frame_loop.h"

namespace qel {
namespace {

using namespace testing;  // NOLINT(google-build-using-namespace): the fixture's ids
using Side = CombatEntry::Side;

// Tests that need certain skills call Give first; the others use the player as the base fixture
// leaves it or call Init themselves. Skills are looked up by id through ActiveSkills() each time,
// because a use changes the Amount and CoolTime found there.
class PlayerEntryTest : public BattleTest {
  public:
    // Runs Init again with the current playerStats and then Bind, the same order as the other
    // tests that set the player up anew. Calling it a second time within a test starts over with a
    // new skill set.
    void Give(std::initializer_list<int32_t> skills) {
        player->Init(playerStats, playerDisplay, {}, Skills(skills));
        Bind();
    }
    // Mirrors the two conditions on a skill itself: no cool-down left and a use left. The id has
    // to be among the skills given, as At looks it up directly.
    bool Usable(int32_t id) const {
        const auto& skill = player->ActiveSkills().At(id);
        return skill->CoolTime <= 0 && skill->HasUses();
    }
};

// Follows kShield through both of its uses. The first use leaves one use and a cool-down of 2,
// which ticks down; the second leaves none, and from then on ticks change nothing.
TEST_F(PlayerEntryTest, CoolDownsTickAtTurnStartsOnlyWhileUsesRemain) {
    Give({kShield, kSlash});
    // Turn 1: used; turn 2: still cooling; turn 3: usable again (the tick runs before the player acts).
    Use(*player, kShield);
    EXPECT_EQ(player->ActiveSkills().At(kShield)->CoolTime, 2);
    std::vector<bool> usable;
    for (int turn = 2; turn <= 3; ++turn) {
        // The tick comes before the check, as at a real turn start: 2 becomes 1 in turn 2, so the
        // skill is still blocked, and 0 in turn 3, so it is usable.
        player->UpdateSkillCoolTime();
        usable.push_back(Usable(kShield));
    }
    EXPECT_EQ(usable, (std::vector<bool>{false, true}));
    player->SetSelectedSkill(player->ActiveSkills().At(kShield));
    // An assertion that stops the test, because UseSelectedSkill spends nothing without a
    // selection and the checks on Amount and CoolTime below would then fail for a misleading
    // reason.
    ASSERT_NE(player->SelectedSkill(), nullptr);
    player->UseSelectedSkill();
    player->ReleaseSkill();
    EXPECT_EQ(player->ActiveSkills().At(kShield)->Amount, 0);
    // Three ticks would take a running cool-down of 2 down to zero with one to spare, so a value
    // still at 2 shows that ticks pass over a skill with Amount 0.
    for (int turn = 0; turn < 3; ++turn) player->UpdateSkillCoolTime();
    EXPECT_EQ(player->ActiveSkills().At(kShield)->CoolTime, 2);  // a spent skill keeps its cool-down
}

// A refused selection shows as a null SelectedSkill(), not as an error. The refusals covered are a
// skill still cooling down and a record the player does not hold.
TEST_F(PlayerEntryTest, SelectionRefusesSkillsThatCannotBeUsedNow) {
    Give({kShield, kSlash});
    Use(*player, kShield);
    player->SetSelectedSkill(player->ActiveSkills().At(kShield));
    EXPECT_EQ(player->SelectedSkill(), nullptr);
    // Built here for kMend, which Give did not hand out, so it matches none of the player's own
    // skills.
    const auto foreign = std::make_shared<const ActiveSkill>(ActiveSkill{SkillRow(kMend), {}, 1, 0, 0});
    player->SetSelectedSkill(foreign);
    EXPECT_EQ(player->SelectedSkill(), nullptr);
    player->SetSelectedSkill(player->ActiveSkills().At(kSlash));
    EXPECT_EQ(player->SelectedSkill(), player->ActiveSkills().At(kSlash));
    // kSlash is selected at this point, so the null read back shows that passing null clears an
    // existing selection.
    player->SetSelectedSkill(nullptr);
    EXPECT_EQ(player->SelectedSkill(), nullptr);
}

// SelectSkill returns a task that ends once there is a selection, a retreat, or nothing usable.
// The loop's scope has to be open while such a task waits, since Tick is what lets it check again.
TEST_F(PlayerEntryTest, SkillChoiceIsPolledOncePerFrameAndEndsAtOnceWithNothingUsable) {
    platform::FrameLoop loop;
    platform::FrameLoop::Scope scope(loop);
    Give({kMend});
    {
        auto waiting = player->SelectSkill();
        EXPECT_FALSE(waiting.IsDone());
        // A frame without a selection leaves the task waiting; the selection made after it is
        // noticed in the next Tick, not inside SetSelectedSkill.
        loop.Tick(0.016, 0.016);
        EXPECT_FALSE(waiting.IsDone());
        player->SetSelectedSkill(player->ActiveSkills().At(kMend));
        loop.Tick(0.016, 0.016);
        EXPECT_TRUE(waiting.IsDone());
    }
    {
        auto immediate = player->SelectSkill();  // a selection already made is seen at the first check
        EXPECT_TRUE(immediate.IsDone());
    }
    player->UseSelectedSkill();
    player->ReleaseSkill();
    // kMend's single use is spent, so no skill is left to choose and a new SelectSkill is done
    // without any Tick. Waiting here would never end.
    EXPECT_FALSE(player->CanUseSkill());
    EXPECT_TRUE(player->SelectSkill().IsDone());

    Give({kSlash});
    auto retreating = player->SelectSkill();
    // Retreat ends a choice already under way, at the next Tick and with no skill selected, so a
    // caller has to expect a finished choice without a selection.
    player->Retreat();
    loop.Tick(0.016, 0.016);
    EXPECT_TRUE(retreating.IsDone());
    EXPECT_TRUE(player->Retreated());
    EXPECT_EQ(player->SelectedSkill(), nullptr);

    Give({kSlash});
    // kSlash is unlimited, so the status alone makes CanUseSkill false here.
    player->GainStatus(StatusRow(kParalysis), 1, 0);
    player->UpdateIncapacitatedState();
    EXPECT_FALSE(player->CanUseSkill());
}

// Revive sets the HP to a share of the maximum. 45 x 0.5 = 22.5 gives 22 and 47 x 0.5 = 23.5 gives
// 24, both the even neighbour; 45 x 1.5 is held at 45. A player at 60 of 100 revived at 0.5 ends
// at 50, so the result replaces the current HP and may lower it.
TEST_F(PlayerEntryTest, RevivalRoundsHalfToEvenAndNeverPassesTheMaxHp) {
    struct Case {
        int32_t maxHp;
        int32_t hp;
        float rate;
        int32_t revived;
    };
    for (const Case& c : {Case{45, 0, 0.5f, 22}, Case{47, -3, 0.5f, 24}, Case{45, 0, 1.5f, 45}, Case{100, 60, 0.5f, 50},
                          Case{100, 0, 0.0f, 0}}) {
        playerStats.maxHp = c.maxHp;
        playerStats.hp = c.hp;
        player->Init(playerStats, playerDisplay, {}, {});
        Bind();
        // Drops what Init and Bind may have recorded, so that the list compared below holds just
        // the state shown by Revive.
        playerView.states.clear();
        player->Revive(c.rate);
        EXPECT_EQ(player->GetHp(), c.revived) << c.maxHp << " x " << c.rate;
        EXPECT_EQ(playerView.Names(), (std::vector<EntryViewState>{EntryViewState::Revived}));
    }
}

TEST_F(PlayerEntryTest, AnExtraActionIsAnnouncedUnlessIncapacitated) {
    player->PrepareNextSkill(false);
    EXPECT_TRUE(TakeLog().empty());
    player->PrepareNextSkill(true);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"가속 효과로 한번 더 행동할 수 있다! 어떻게 할까?"}));
    player->GainStatus(StatusRow(kParalysis), 1, 0);
    player->UpdateIncapacitatedState();
    player->PrepareNextSkill(true);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"마비로 인해 행동할 수 없다!"}));
    // Two entries for three calls: the call with false shows nothing, while both calls with true
    // show OnTurnAgain, even the one where the player cannot act. Incapacity changes the log text,
    // not the view state.
    EXPECT_EQ(playerView.Names(),
              (std::vector<EntryViewState>{EntryViewState::OnTurnAgain, EntryViewState::OnTurnAgain}));
}

// The particle follows the skill or status name: 로 after a vowel or ㄹ, as in 베기로 and 기절로, and 으로
// after other final consonants, as in 증폭으로. A new name with another ending goes through the same
// choice.
TEST_F(PlayerEntryTest, EveryLogTextOfThePlayer) {
    const auto& slash = *SkillRow(kSlash);      // 베기: no final consonant
    const auto& shield = *SkillRow(kShield);    // 방패
    const auto& mend = *SkillRow(kMend);        // 치유
    const auto& amplify = *SkillRow(kAmplify);  // 증폭: a final consonant
    const auto& burn = *StatusRow(kBurn);
    const auto& guard = *StatusRow(kGuard);
    const auto& unstoppable = *StatusRow(kUnstoppable);
    const auto& stun = *StatusRow(kStun);  // 기절: ends in ㄹ, takes 로
    struct Case {
        std::string text;
        const char* expected;
    };
    PlayerEntry& p = *player;
    // In an attack text the numbers after the critical flag are damage, modifier, defended,
    // drained and countered. A part of 0 is left out, as is a counter of -1, and a modifier of -8
    // reads as 8 reduced. The line breaks once two of critical and the parts come together; the
    // trailing space stays. Multipliers show one decimal with halves rounded up, so 0.25 reads
    // 0.3, and the verb changes between factors below and above 1.
    for (const Case& c : std::vector<Case>{
             {p.MakeSkillStatusText(shield, guard, -2, Side::Ally, false), "방패로 수호(-2) 상태가 줄었다!"},
             {p.MakeSkillStatusText(shield, guard, 3, Side::Ally, false), "방패로 수호(3) 상태를 얻었다!"},
             {p.MakeSkillStatusText(amplify, burn, 3, Side::Enemy, true),
              "빗나감! 적이 당신의 증폭 스킬 효과를 회피했다!"},
             {p.MakeSkillStatusText(amplify, burn, 3, Side::Enemy, false), "증폭으로 적에게 화상(3) 상태를 걸었다!"},
             {p.MakeSkillMultiplierText(amplify, burn, 2, Side::Ally, false),
              "증폭으로 화상 상태를 2.0배로 증폭시켰다!"},
             {p.MakeSkillMultiplierText(amplify, burn, 0.5f, Side::Enemy, true),
              "빗나감! 적이 당신의 증폭 스킬 효과를 회피했다!"},
             {p.MakeSkillMultiplierText(amplify, burn, 0.25f, Side::Enemy, false),
              "증폭으로 적의 화상 상태를 0.3배로 감쇄시켰다!"},
             {p.MakeAttackText(slash, false, 0, 0, 0, 0, 0, true), "빗나감! 적이 당신의 베기 스킬 피해를 회피했다!"},
             {p.MakeAttackText(slash, false, 10, 0, 0, 0, 0, false), "베기로 10 피해를 입혔다! "},
             {p.MakeAttackText(slash, true, 15, 0, 0, 0, 0, false), "치명타! 베기로 15 피해를 입혔다! "},
             {p.MakeAttackText(slash, true, 11, 0, 4, 0, 0, false), "치명타! 베기로 11 피해를 입혔다!\n(4방어됨) "},
             {p.MakeAttackText(slash, false, 13, 3, 5, 0, 0, false), "베기로 13 피해를 입혔다!\n(3추가됨) (5방어됨) "},
             {p.MakeAttackText(slash, false, 0, -8, 7, 0, 0, false), "베기로 0 피해를 입혔다!\n(8감소됨) (7방어됨) "},
             {p.MakeAttackText(slash, false, 10, 0, 0, 5, 6, false),
              "베기로 10 피해를 입혔다!\n(5흡혈함) (6반격당함) "},
             {p.MakeAttackText(slash, false, 10, 0, 0, 0, -1, false), "베기로 10 피해를 입혔다! "},
             {p.MakeStatusDamageText(burn, 8), "화상으로 체력이 8 감소되었다!"},
             {p.MakeHealText(mend, 50, 0), "치유로 체력이 50 회복되었다!"},
             {p.MakeHealText(mend, 50, 3), "치유로 체력이 50 회복되었다! (3감소됨)"},
             {p.MakeLosingPrecedenceText(), ""},
             {p.MakeIncapacitatedText(stun), "기절로 인해 행동할 수 없다!"},
             {p.MakeUnstoppableText(unstoppable, stun), "불굴 효과로 기절 상태를 무시했다! 어떻게 할까?"},
             {p.MakeChargeSkillText(amplify, 2), "증폭으로 스킬 사용횟수가 2 회복되었다!"},
             {p.MakeStackOutText(burn, 2), "화상(2) 상태가 사라졌다."},
         }) {
        EXPECT_EQ(c.text, c.expected);
    }
}

TEST_F(PlayerEntryTest, ATranslationThatDoesNotFormatIsShownAsItIs) {
    // The key is the Korean source text, followed by a tab and the translation. The translation
    // asks for argument 3, while this text has just arguments 0 and 1.
    Nls::LoadTableFromText(LanguageCode::English, "{0} 체력이 {1} 감소되었다!\t{0} lost {3} hp\n",
                           /*forceReload=*/true);
    Nls::SetLanguage(LanguageCode::English);
    // Formatting is all or nothing: {0} stays unfilled too, although its argument exists, and the
    // player sees the raw text instead of an exception ending the battle.
    EXPECT_EQ(player->MakeStatusDamageText(*StatusRow(kBurn), 8), "{0} lost {3} hp");
}

}  // namespace
}  // namespace qel
