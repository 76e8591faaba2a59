/*
 * Plays the sample content itself through a real ScriptPlayer on a terminal driver, with fights
 * and rewards stubbed. One test runs each script in the content folder to its end and checks the
 * result; the others stop at the first choice and compare the screen with a golden text, in Korean
 * and in English. Runs, screens and plays are made anew for each script, while the tables are
 * shared, so a test that changes them has to put them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "adventure/game_context.h"
#include "adventure/script_player/script_actors.h"
#include "adventure/script_player/script_player.h"
#include "adventure/stage_event_system/nls_script.h"
#include "adventure/state_condition.h"
#include "app/services/localization_manager.h"
#include "core/nls.h"
#include "data/stage_event.h"
#include "platform/term/terminal_driver.h"
#include "support/sample_content.h"
#include "support/sample_script_play.h"

namespace qel::Vrel::Game::Data::StageEventSystem {
namespace {

namespace fs = std::filesystem;
namespace GD = GameCommon::Data;

using qel::testing::ReadFile;

// The sample game's tables and texts, as the game loads them.
class SampleScriptsPlayTest : public qel::testing::SampleGameDataTest {
  protected:
    void SetUp() override {
        qel::testing::LoadScriptTextsFromSampleContent();
        auto language = NlsScript::SetLanguage(LanguageCode::Korean, /*force=*/true);
        // The forced language change loads its texts in the background; the frames give it time to
        // finish before a script is read.
        term.Ui().StepFrames(2);
        qel::testing::StubFightsAndRewards(services);
    }
    void TearDown() override { NlsScript::Reset(); }

    // A fresh run at full health with 100 gold inside the event.
    void NewRun(int32_t eventId) {
        qel::testing::NewRunAtFullHealth(game);
        game.AdventureContext->GainGoods(GD::Goods::MakeValue(GD::Value::TableId::Gold, 100));
        game.EventContext->Current = GD::StageEventAlias(GD::StageEvent::Table()->TryGet(eventId));
    }

    // Plays the event to its end, taking the first action that can be taken and pressing next.
    bool PlayThrough(ScriptPlayer& player) {
        platform::ui::HeadlessDriver& ui = term.Ui();
        // The limit counts passes, including those that only click, so a script that gets stuck
        // ends in false rather than hanging the suite.
        for (int frame = 0; frame < 20000 && !playing.IsDone(); ++frame) {
            // Next is tried before the choices, and after a click the loop starts over, because
            // the click may have changed what is on the screen.
            if (player.NextButton().ActiveSelf()) {
                ui.Click(player.NextButton().Path());
                continue;
            }
            qel::testing::TakeFirstPossibleChoices(player);
            ui.StepFrames(1);
        }
        return playing.IsDone();
    }

    // Event 10100001 played until its choice waits, each paragraph shown at once by Space, against its
    // golden screen.
    void ExpectPage(const std::string& golden) {
        // The id selects the run's current event and the script file alike; the two have to agree
        // for the texts to match the script.
        constexpr int32_t kId = 10100001;
        NewRun(kId);
        std::optional<StageEventScript> script =
            ScriptPlayer::TryReadScript(ReadFile(fs::path(QEL_SOURCE_DIR) / "content/scripts/10100001.json"), kId);
        ASSERT_TRUE(script.has_value());
        platform::ui::Node& screen = platform::ui::Node::Create("Screen");
        ScriptPlayer& player = ScriptPlayer::Build(screen, services);
        AsyncGroupHandle loads = player.Reload(GD::StageEventType::Main, script->Contents, state, *game.EventContext);
        playing = player.Play();
        // The choice is looked for before each key press, so Space is not pressed again once the
        // first choice is shown. If none appears within 400 presses, the comparison below reports
        // whatever is on the screen.
        for (int i = 0; i < 400; ++i) {
            const auto choices = player.Stage().GetComponentsInChildren<ChoiceScriptActor>();
            if (!choices.empty() && choices[0]->IsShown()) break;
            term.Press(U' ');
        }
        // A second of simulated time lets movement on the page come to rest, so the capture does
        // not depend on the frame the loop stopped at.
        term.Ui().StepSeconds(1);
        const std::string difference = platform::term::CompareWithGolden(
            term.ScreenText(), fs::path(QEL_SOURCE_DIR) / "tests/adventure_player/golden" / (golden + ".txt"));
        EXPECT_EQ(difference, "");
        // The play is still waiting at its choice, so it is dropped before the nodes it works on
        // are destroyed.
        playing = {};
        screen.DestroyImmediate();
        term.Ui().StepFrames(1);
    }

    platform::term::TerminalDriver term;
    GameContext game;
    StateCondition state{game};
    ScriptServices services;
    platform::Task<void> playing;
};

TEST_F(SampleScriptsPlayTest, EverySampleScriptPlaysFromItsFirstElementToItsResult) {
    size_t played = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(QEL_SOURCE_DIR) / "content/scripts")) {
        // The file name is the event id: 10100001.json gives 10100001. A name that does not start
        // with a number makes stoi throw, so the folder must hold scripts only.
        const int32_t id = std::stoi(entry.path().stem().string());
        SCOPED_TRACE(id);
        const auto row = GD::StageEvent::Table()->TryGet(id);
        ASSERT_NE(row, nullptr);
        NewRun(id);
        std::optional<StageEventScript> script = ScriptPlayer::TryReadScript(ReadFile(entry.path()), id);
        ASSERT_TRUE(script.has_value());
        platform::ui::Node& screen = platform::ui::Node::Create("Screen" + std::to_string(id));
        ScriptPlayer& player = ScriptPlayer::Build(screen, services);
        AsyncGroupHandle loads = player.Reload(row->Type, script->Contents, state, *game.EventContext);
        // Checked before any frame is stepped: the sample scripts must have their loads finished
        // when Reload returns.
        EXPECT_TRUE(loads.Completed());
        playing = player.Play();
        ASSERT_TRUE(PlayThrough(player));
        EXPECT_NE(player.Result, PlayResult::None);
        if (row->Type == GD::StageEventType::GameOver) {
            // An ending event has to report its own kind of ending; for other types any result
            // except None will do.
            EXPECT_EQ(player.Result, PlayResult::GameOver);
        }
        if (row->Type == GD::StageEventType::GameClear) {
            EXPECT_EQ(player.Result, PlayResult::GameClear);
        }
        player.Clear();
        playing = {};
        // Destroy is followed by a frame so that the old screen is gone before the next script
        // builds its own.
        screen.Destroy();
        term.Ui().StepFrames(1);
        ++played;
    }
    // Guards against an empty or misplaced folder, with which the loop would pass without playing
    // anything.
    EXPECT_GT(played, 10u);
}

TEST_F(SampleScriptsPlayTest, AnEventReadsLikeAPageOnTheTerminal) {
    ExpectPage("event_page_80x24");
}

// Last in the suite: it switches the shared tables to English and back.
TEST_F(SampleScriptsPlayTest, AnEventReadsLikeAPageInEnglish) {
    const fs::path texts = fs::path(QEL_SOURCE_DIR) / "content/localization";
    auto english = NlsScript::SetLanguage(LanguageCode::English, /*force=*/true);
    term.Ui().StepFrames(2);
    Nls::LoadTableFromText(LanguageCode::English, ReadFile(texts / "NlsString@en.txt"), /*forceReload=*/true);
    ASSERT_TRUE(Nls::SetLanguage(LanguageCode::English));
    // As the localisation does: the rows patched in place, and back to Korean after.
    const std::string overlay = ReadFile(texts / "ValueTable@en.txt");
    // Collects the way back while the overlay is read. A line of key, old text and new text
    // becomes key, dash and old text: "7<tab>A<tab>B" gives "7<tab>-<tab>A". Patching with the
    // result restores the old texts.
    std::string korean;
    for (size_t at = 0; at < overlay.size();) {
        // min covers a last line without a line break: end becomes the size, and at then lies past
        // it and ends the loop.
        const size_t end = std::min(overlay.find('\n', at), overlay.size());
        const std::string line = overlay.substr(at, end - at);
        at = end + 1;
        const size_t first = line.find('\t');
        // Without a first tab the second search is skipped, as npos + 1 would wrap to 0 and start
        // again at the beginning. Lines with fewer than two tabs are ignored.
        const size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
        if (second == std::string::npos) continue;
        korean += line.substr(0, first) + "\t-\t" + line.substr(first + 1, second - first - 1) + "\n";
    }
    ITemplateTable<int32_t>& values = *loader->DataTables().At("ValueTable");
    LocalizationManager::PatchTable(values, overlay);
    ExpectPage("event_page_en_80x24");
    // A failed assertion inside ExpectPage returns only from that helper, so the tables are turned
    // back to Korean even when the page differs.
    LocalizationManager::PatchTable(values, korean);
    Nls::Reset();
}

}  // namespace
}  // namespace qel::Vrel::Game::Data::StageEventSystem
