/*
 * Exercises the settings dialog: its toggles, the language switch, and giving up a run to restart
 * it. The dialog writes into a configuration record owned by the fixture and announces changes on
 * event channels, where small listeners count the raises. Message boxes are answered by a scripted
 * helper, whose replies must be queued before the frames that show the box are stepped. The
 * language switch is replaced by a task that waits on a flag, so a test can hold it halfway and
 * look at the dialog.
 */
#include <gtest/gtest.h>

#include "platform/task/awaitables.h"
#include "dialogs_fixture.h"
#include "support/dialog_answerer.h"

namespace qel::testing {
namespace {

using GameCommon::Data::LocalizationInfo;
using PDifficulty = Vrel::PellanSupport::GameCommon::Data::Difficulty;

// Counts the raises of one channel.
class Counter : public IGameEventListener {
  public:
    // Registers the raw pointer of this object, so the counter has to stay at its address until
    // the destructor unregisters it. Holding the channel by shared_ptr keeps it alive for that
    // last call.
    explicit Counter(std::shared_ptr<GameEvent> channel) : _channel(std::move(channel)) {
        _channel->RegisterListener(this);
    }
    ~Counter() override { _channel->UnregisterListener(this); }
    void OnEventRaised() override { ++count; }
    int count = 0;

  private:
    std::shared_ptr<GameEvent> _channel;
};

class SettingDialogTest : public DialogsTest {
  protected:
    void SetUp() override {
        DialogsTest::SetUp();
        // The starting language is fixed, and the dirty flag is cleared after it, so a dirty
        // record later in a test comes from the dialog and not from this setup.
        config.SetLanguageCode(LanguageCode::Korean);
        config.SetDirty(false);
        // Act 2 leads to event 19000912, which is worth 150 points. The other acts get no event
        // here, which the give-up test relies on.
        rules.giveUpEvents.Set(2, 19000912);
        rules.points.Set(19000912, 150);
    }

    // Builds and shows a dialog wired to the counted channels. The defaults describe a run that
    // may be restarted, in act 2 at difficulty 3. Everything is assigned before Init() and Show(),
    // and Settle() lets the dialog come to rest before the test touches it.
    SettingDialog* Open(bool allowRestart = true, int act = 2, int difficulty = 3) {
        handle = SettingDialog::PrepareModal(SettingDialog::Template());
        SettingDialog* dialog = nullptr;
        handle->WithDialog([&](SettingDialog* d) {
            dialog = d;
            d->SettingsBgmChangedEvent = bgmChanged;
            d->SettingsSfxChangedEvent = sfxChanged;
            d->SettingsChangedEvent = changed;
            d->RequestRestartEvent = restart;
            d->PlayLogRules = &rules;
            // Records the requested language at once, then stays suspended until languageReady is
            // true. With the flag at its default the wait has nothing to hold it; a test sets it
            // to false to keep the switch pending.
            d->SetLanguage = [this](LanguageCode language) -> platform::Task<void> {
                switched.push_back(language);
                co_await platform::Until([this] { return languageReady; });
            };
            // The difficulty row id is a base plus the level, so level 3 looks up 2030003.
            d->Init(config, allowRestart, act, PDifficulty::Table()->TryGet(2030000 + difficulty));
        });
        handle->Show();
        Settle();
        return dialog;
    }

    ApplicationConfig config;
    std::shared_ptr<GameEvent> bgmChanged = std::make_shared<GameEvent>();
    std::shared_ptr<GameEvent> sfxChanged = std::make_shared<GameEvent>();
    std::shared_ptr<GameEvent> changed = std::make_shared<GameEvent>();
    std::shared_ptr<GameEvent> restart = std::make_shared<GameEvent>();
    // Declared after the four channels on purpose: members are initialized in declaration order,
    // and a counter registers with its channel while being constructed.
    Counter bgmCount{bgmChanged}, sfxCount{sfxChanged}, changedCount{changed}, restartCount{restart};
    std::vector<LanguageCode> switched;
    bool languageReady = true;
    std::shared_ptr<SettingDialog::HandleEx> handle;
};

TEST_F(SettingDialogTest, TheNextLanguageIsTheNextEnabledIdAndWraps) {
    struct Case {
        const char* rows;
        LanguageCode current;
        // Empty means that no language can be offered, and NextLanguage() must then return null.
        std::optional<int> next;
    };
    const Case cases[] = {
        // Ids 1, 2 and 5 enabled, current 5: back to 1.
        {R"([{"Id":1,"Language":"Korean","IsEnable":true},{"Id":2,"Language":"English","IsEnable":true},
             {"Id":5,"Language":"Japanese","IsEnable":true}])",
         LanguageCode::Japanese, 1},
        // The current row disabled: the next enabled one above it.
        {R"([{"Id":1,"Language":"Korean","IsEnable":true},{"Id":3,"Language":"Japanese","IsEnable":false},
             {"Id":4,"Language":"English","IsEnable":true}])",
         LanguageCode::Japanese, 4},
        // One enabled language, the current one: offered again.
        {R"([{"Id":7,"Language":"Korean","IsEnable":true},{"Id":8,"Language":"English","IsEnable":false}])",
         LanguageCode::Korean, 7},
        // A language without a row sorts below every id: the lowest enabled one.
        {R"([{"Id":9,"Language":"Korean","IsEnable":true},{"Id":4,"Language":"English","IsEnable":true}])",
         LanguageCode::French, 4},
        {R"([{"Id":9,"Language":"Korean","IsEnable":false}])", LanguageCode::Korean, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        tables.Load<LocalizationInfo>(c.rows);
        auto next = SettingDialog::NextLanguage(c.current);
        // Compares presence first and stops on a mismatch, so neither the row nor the optional is
        // read when one of them is empty.
        ASSERT_EQ(next != nullptr, c.next.has_value());
        if (next) {
            EXPECT_EQ(next->Id, *c.next);
        }
    }
}

// The on/off labels name the action of the next click, so music that is on reads "끄기". The speed
// label names the current speed instead and turns to "빠름" when TEXTFX becomes false.
TEST_F(SettingDialogTest, TogglesFlipTheSettingsAndNameWhatTheButtonDoes) {
    SettingDialog* dialog = Open();
    EXPECT_EQ(dialog->_bgm->GetText(), "배경음악 끄기");
    EXPECT_EQ(dialog->_sfx->GetText(), "효과음 끄기");
    EXPECT_EQ(dialog->_textFX->GetText(), "게임 속도 보통");
    EXPECT_EQ(dialog->_stateFX->GetText(), "전투시 상태 연출 끄기");
    EXPECT_EQ(dialog->_language->GetText(), "현재 언어 한국어");

    dialog->OnBgmButtonClick();
    EXPECT_FALSE(config.BGM());
    EXPECT_EQ(dialog->_bgm->GetText(), "배경음악 켜기");
    EXPECT_EQ(bgmCount.count, 1);
    dialog->OnSfxButtonClick();
    dialog->OnTextFXButtonClick();
    dialog->OnStateFXButtonClick();
    EXPECT_EQ(dialog->_sfx->GetText(), "효과음 켜기");
    EXPECT_EQ(dialog->_textFX->GetText(), "게임 속도 빠름");
    EXPECT_EQ(dialog->_stateFX->GetText(), "전투시 상태 연출 켜기");
    // Music and sound effects have a channel of their own, raised once by one click. Text speed
    // and state effects share the general channel, which therefore counts two.
    EXPECT_EQ((std::vector<int>{bgmCount.count, sfxCount.count, changedCount.count}), (std::vector<int>{1, 1, 2}));
    EXPECT_TRUE(config.IsDirty());

    // The back key closes; the changes stay in the record.
    term.PressEscape();
    EXPECT_FALSE(handle->IsValid());
    EXPECT_FALSE(config.TEXTFX());
    EXPECT_EQ(restartCount.count, 0);

    // A language without a row labels "?".
    config.SetLanguageCode(LanguageCode::French);
    // The second dialog is opened without permission to restart, which must disable the button.
    dialog = Open(/*allowRestart=*/false);
    EXPECT_EQ(dialog->_language->GetText(), "현재 언어 ?");
    EXPECT_FALSE(dialog->_restartButton->Interactable());
}

TEST_F(SettingDialogTest, ALanguageChangeRunsUnderTheOverlayAndAnnouncesItselfAfterwards) {
    auto languageChanged = std::make_shared<GameEvent>();
    // In place before the dialog opens; the test raises this event by hand at the end.
    UiServices::SetLanguageChanged(languageChanged);
    SettingDialog* dialog = Open();
    DialogAnswerer answers(ui.Loop(), manager);
    // The first click is declined and must leave everything alone, the second is accepted. Both
    // replies are queued now and used in that order.
    answers.Then(MessageBox::ResultValue::No).Then(MessageBox::ResultValue::Yes);

    dialog->OnLanguageButtonClick();
    ui.StepFrames(2);
    EXPECT_TRUE(switched.empty());
    EXPECT_EQ(config.GetLanguageCode(), LanguageCode::Korean);

    // Holds the accepted switch open, so the state in the middle of it can be checked: the record
    // and the label already carry the new language, the overlay is up, and the change has not been
    // announced.
    languageReady = false;
    dialog->OnLanguageButtonClick();
    ui.StepFrames(2);
    ASSERT_EQ(answers.Answered().size(), 2u);
    EXPECT_EQ(answers.Answered()[1].title, "언어 설정");
    EXPECT_EQ(answers.Answered()[1].message, "다음 언어로 변경하시겠습니까?\nEnglish");
    EXPECT_EQ(switched, std::vector<LanguageCode>{LanguageCode::English});
    EXPECT_EQ(config.GetLanguageCode(), LanguageCode::English);
    EXPECT_EQ(dialog->_language->GetText(), "현재 언어 English");
    EXPECT_TRUE(dialog->IsLoading());
    EXPECT_EQ(changedCount.count, 0);

    // Letting the task finish takes down the overlay and raises the change event exactly once.
    languageReady = true;
    ui.StepFrames(2);
    EXPECT_FALSE(dialog->IsLoading());
    EXPECT_EQ(changedCount.count, 1);

    // The language-changed event re-labels the open dialog.
    Nls::LoadTableFromText(LanguageCode::English, "배경음악 {0}\tMusic {0}\n끄기\toff\n", /*forceReload=*/true);
    // The label is composed of a translated pattern and a translated word, "Music {0}" and "off",
    // giving "Music off". Raising the event must redraw it without reopening the dialog.
    Nls::SetLanguage(LanguageCode::English);
    languageChanged->Raise();
    EXPECT_EQ(dialog->_bgm->GetText(), "Music off");
}

TEST_F(SettingDialogTest, AGiveUpShowsItsScoreAndRestartsOnceTheDialogHid) {
    struct Case {
        int difficulty;
        int act;
        const char* message;
    };
    // The first score is the event's 150 points plus a bonus of 50 for difficulty 3, which makes
    // 200. Act 3 has no event, so its 100 points are the bonus of difficulty 4 alone.
    const Case cases[] = {
        {3, 2, "모험을 다시 시작하시겠습니까?\n이번 게임의 점수는 200점으로 기록됩니다."},
        // An act without a give-up event counts no base points, only the bonus.
        {4, 3, "모험을 다시 시작하시겠습니까?\n이번 게임의 점수는 100점으로 기록됩니다."},
        // Practice is not recorded: no score line.
        {1, 2, "모험을 다시 시작하시겠습니까?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The counter lives for the whole test, so it starts over for each case.
        restartCount.count = 0;
        DialogAnswerer answers(ui.Loop(), manager);
        answers.Then(MessageBox::ResultValue::No);
        Open(true, c.act, c.difficulty);
        term.Press(U'x');
        ui.StepFrames(2);
        ASSERT_EQ(answers.Answered().size(), 1u);
        EXPECT_EQ(answers.Answered()[0].title, "포기하기");
        EXPECT_EQ(answers.Answered()[0].message, c.message);
        EXPECT_TRUE(handle->IsValid());  // no: the dialog stays

        answers.Then(MessageBox::ResultValue::Yes);
        term.Press(U'x');
        ui.StepFrames(2);
        // Accepting hides the dialog and requests one restart; after a refusal it was still valid
        // and the same key worked again.
        EXPECT_FALSE(handle->IsValid());
        EXPECT_EQ(restartCount.count, 1);

        // The pooled instance shown again never restarts a second time.
        Open();
        // Closing without giving up must not repeat the earlier request, so nothing of it may
        // remain in the reused instance.
        handle->Close();
        EXPECT_EQ(restartCount.count, 1);
    }
}

TEST_F(SettingDialogTest, GoldenScreenAt80x24) {
    Open();
    ExpectGolden(term.ScreenText(), "setting_dialog");
    // The digit key reaches the music toggle without any click, and the record shows the effect.
    term.Press(U'1');
    EXPECT_FALSE(config.BGM());
}

}  // namespace
}  // namespace qel::testing
