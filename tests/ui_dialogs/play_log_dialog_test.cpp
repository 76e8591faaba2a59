#include <gtest/gtest.h>

#include "dialogs_fixture.h"
#include "adventure/game_context.h"
#include "data/pellan_support/game_rule.h"
#include "userdata/user_play_log_data.h"

namespace qel::testing {
namespace {

using Vrel::PellanSupport::GameCommon::Data::LogPointGrade;
using Vrel::PellanSupport::GameCommon::Data::LogPointTier;
using Vrel::PellanSupport::GameCommon::Model::UserPlayLogData;

constexpr const char* kNoRecord =
    "아직 표시할 플레이 기록이 없습니다.\n게임 오버 혹은 게임 클리어 후 확인할 수 있습니다.";

class PlayLogDialogTest : public DialogsTest {
  protected:
    // The base goes first, since it installs a plain game rule that is replaced here.
    void SetUp() override {
        DialogsTest::SetUp();
        Vrel::PellanSupport::GameCommon::Data::PlayLogRule playLog;
        // A win is worth 1000 and a loss 100; the averages expected below come from these two
        // numbers.
        playLog.EarningPointByEventId.Set(10100910, 1000);
        playLog.EarningPointByEventId.Set(10100901, 100);
        playLog.EndingEventIds.Add(10100910);
        // Logs are written with 10100911, so a win is counted only if the id is first replaced by
        // 10100910, the one that has points and is listed as an ending.
        playLog.EventIdReplacements.Set(10100911, 10100910);
        // The client's rules and the shared ones hold the same play-log rule.
        auto rule = std::make_shared<GameCommon::Data::GameRule>();
        rule->PlayLog = playLog;
        GameCommon::Data::GameRule::SetData(rule);
        auto shared = std::make_shared<Vrel::PellanSupport::GameCommon::Data::GameRule>();
        shared->PlayLog = playLog;
        Vrel::PellanSupport::GameCommon::Data::GameRule::SetData(shared);
        ResetGrades();
        // Named one by one because an empty list would accept every character, including those
        // without a row.
        rules.validCharacters = {1060001, 1060002, 1060003};
    }
    void TearDown() override {
        Vrel::PellanSupport::GameCommon::Data::GameRule::SetData(nullptr);
        DialogsTest::TearDown();
    }
    // Called again for each case, since some cases edit the map.
    void ResetGrades() {
        rules.grades.Clear();
        rules.grades.Set(0, LogPointGrade(LogPointTier::Bronze, 3));
        rules.grades.Set(300, LogPointGrade(LogPointTier::Silver, 2));
        rules.grades.Set(600, LogPointGrade(LogPointTier::Gold, 5));
    }

    // count logs of scenario 1: every third a win (through the replaced id), the rest a loss.
    void AddLogs(int count, int character = 1) {
        // The index restarts with each call, so the first log of every call is a win: two calls of
        // AddLogs(1) give two wins. Ten logs in one call give wins at 0, 3, 6 and 9, four in all.
        for (int i = 0; i < count; ++i) {
            // Continues from the present count, so later calls add to earlier logs under new keys.
            const int key = uc->PlayLogs()->Count() + 1;
            const int event = i % 3 == 0 ? 10100911 : 10100901;
            uc->PlayLogs()->Add(key, std::make_shared<UserPlayLogData>(event, character, 1080001, 2, false));
        }
    }

    // The rules and the run are set before Show, so the first page is already built from them. The
    // handle stays in the fixture for the test to close.
    PlayLogDialog* Open(int32_t scenario = 1080001) {
        handle = PlayLogDialog::PrepareModal(PlayLogDialog::Template());
        PlayLogDialog* dialog = nullptr;
        handle->WithDialog([&](PlayLogDialog* d) {
            dialog = d;
            d->PlayLogRules = &rules;
            // What the main screen hands over: the run, with its scenario and its log account.
            Vrel::Game::GameContext run;
            run.ScenarioTableId = scenario;
            run.LogUc = uc;
            d->init(run);
        });
        handle->Show();
        return dialog;
    }

    std::shared_ptr<PlayLogDialog::HandleEx> handle;
};

TEST_F(PlayLogDialogTest, TheSummaryCountsWinsMeansTheGradeAndTheFateLevel) {
    // change runs after the logs and grades are reset; a null one leaves the defaults.
    struct Case {
        const char* name;
        int logs;
        std::function<void()> change;
        const char* text;
    };
    // Nine logs are 3 wins and 6 losses: 3600 / 9 = 400. Ten are 4 and 6: 4600 / 10 = 460, between
    // Silver at 300 and Gold at 600. A grade shows only from ten logs on, so one log leaves 9 to
    // play. With the 600 entry removed nothing lies above 460, so the hint names the entry at 300
    // again.
    const Case cases[] = {
        {"no logs", 0, nullptr, kNoRecord},
        {"nine logs: placement", 9, nullptr,
         "가장 많이 플레이한 캐릭터 : 떠돌이 기사\n승리 횟수 (최근 20 게임) : 3 회\n평균 점수 (최근 20 게임) : 400 점\n\n"
         "실력 등급 : 등급 배치 중\n( 1 게임을 더 완료해야 등급이 결정됩니다! )\n\n운명 레벨 : 2 ( 40 / 250 )"},
        {"ten logs: tier and hint", 10, nullptr,
         "가장 많이 플레이한 캐릭터 : 떠돌이 기사\n승리 횟수 (최근 20 게임) : 4 회\n평균 점수 (최근 20 게임) : 460 점\n\n"
         "실력 등급 : Silver II\n( 평균 점수 600 돌파 시 Gold ? 승급! )\n\n운명 레벨 : 2 ( 40 / 250 )"},
        {"top grade names itself again, grade 5 is ?", 10,
         [this] { rules.grades.Set(300, LogPointGrade(LogPointTier::Gold, 5)); rules.grades.Remove(600); },
         "가장 많이 플레이한 캐릭터 : 떠돌이 기사\n승리 횟수 (최근 20 게임) : 4 회\n평균 점수 (최근 20 게임) : 460 점\n\n"
         "실력 등급 : Gold ?\n( 평균 점수 300 돌파 시 Gold ? 승급! )\n\n운명 레벨 : 2 ( 40 / 250 )"},
        {"an empty grade map shows ?", 10, [this] { rules.grades.Clear(); },
         "가장 많이 플레이한 캐릭터 : 떠돌이 기사\n승리 횟수 (최근 20 게임) : 4 회\n평균 점수 (최근 20 게임) : 460 점\n\n"
         "실력 등급 : None ?\n( 평균 점수 ? 돌파 시 ? ? 승급! )\n\n운명 레벨 : 2 ( 40 / 250 )"},
        {"the final fate level", 1, [this] { uc->User()->SetFateLevel(3); },
         "가장 많이 플레이한 캐릭터 : 떠돌이 기사\n승리 횟수 (최근 20 게임) : 1 회\n평균 점수 (최근 20 게임) : 1000 점\n\n"
         "실력 등급 : 등급 배치 중\n( 9 게임을 더 완료해야 등급이 결정됩니다! )\n\n(최대 운명 레벨에 도달했습니다.)"},
        {"no fate-level row: no fate line", 1, [this] { uc->User()->SetFateLevel(40); },
         "가장 많이 플레이한 캐릭터 : 떠돌이 기사\n승리 횟수 (최근 20 게임) : 1 회\n평균 점수 (최근 20 게임) : 1000 점\n\n"
         "실력 등급 : 등급 배치 중\n( 9 게임을 더 완료해야 등급이 결정됩니다! )"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same account; without this, logs and fate level would carry
        // over from the case before.
        uc->PlayLogs()->Clear();
        uc->User()->SetFateLevel(2);
        ResetGrades();
        AddLogs(c.logs);
        if (c.change) c.change();
        PlayLogDialog* dialog = Open();
        EXPECT_EQ(dialog->_title->GetText(), "등불 없는 광산");
        EXPECT_EQ(dialog->_desc->GetText(), c.text);
        handle->Close();
    }
}

TEST_F(PlayLogDialogTest, TheMostPlayedCharacterAndTheCharacterTest) {
    // Characters 2 and 1 tie at two logs each, and 2 is met first, so the hunter is expected.
    AddLogs(2, 2);
    AddLogs(2, 1);
    AddLogs(1, 3);
    // A class without a character row is not counted as played; ties go to the first met.
    AddLogs(3, 9);
    // 1060009 is made valid on purpose: its three logs would win the count, so only the missing
    // character row can keep it out.
    rules.validCharacters = {1060001, 1060002, 1060003, 1060009};
    PlayLogDialog* dialog = Open();
    EXPECT_EQ(dialog->_desc->GetText().substr(0, dialog->_desc->GetText().find('\n')),
              "가장 많이 플레이한 캐릭터 : 숲의 사냥꾼");
    handle->Close();

    // Logs of characters the account cannot play count nowhere.
    rules.validCharacters = {1060003};
    dialog = Open();
    EXPECT_NE(dialog->_desc->GetText().find("가장 많이 플레이한 캐릭터 : 안개 마녀 셀라"), std::string::npos);
    // Nine games still to play means that just one of the eight logs was counted.
    EXPECT_NE(dialog->_desc->GetText().find("( 9 게임을"), std::string::npos);
}

TEST_F(PlayLogDialogTest, APageIsBuiltOnceWhileOpenAndAfreshAfterHiding) {
    AddLogs(1);
    PlayLogDialog* dialog = Open(1080099);  // gone: the lowest id
    EXPECT_EQ(dialog->TableId(), 1080001);
    EXPECT_FALSE(dialog->_prev->Interactable());
    EXPECT_TRUE(dialog->_next->Interactable());
    const std::string first = dialog->_desc->GetText();
    // Added while the dialog is open; paging away and back must still show the old text.
    AddLogs(1);
    dialog->OnNextClick();
    EXPECT_EQ(dialog->_title->GetText(), "안개 늪의 마녀");
    // AddLogs writes scenario 1080001 only, so the second page is empty.
    EXPECT_EQ(dialog->_desc->GetText(), kNoRecord);
    EXPECT_FALSE(dialog->_next->Interactable());
    dialog->OnPrevClick();
    EXPECT_EQ(dialog->_desc->GetText(), first);  // as at its first view
    handle->Close();
    dialog = Open();
    EXPECT_NE(dialog->_desc->GetText(), first);
    EXPECT_NE(dialog->_desc->GetText().find("승리 횟수 (최근 20 게임) : 2 회"), std::string::npos);
}

TEST_F(PlayLogDialogTest, GoldenScreenAt80x24AndPagingWithKeys) {
    AddLogs(10);
    Open();
    // Without this the golden would catch the opening fade.
    Settle();
    ExpectGolden(term.ScreenText(), "play_log");
    term.Press(U'>');
    EXPECT_EQ(handle->Dialog()->GetNode().GetComponent<PlayLogDialog>()->TableId(), 1080002);
}

}  // namespace
}  // namespace qel::testing
