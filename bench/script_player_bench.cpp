// One stage event of the sample content as the run loop plays it: its script read, every actor built and
// played headless at the fast pace, the first action that can be taken chosen and the next button pressed,
// then the column unloaded. Reading alone is BM_ReadEveryScript in adventure_bench.cpp.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "adventure/game_context.h"
#include "adventure/script_player/script_actors.h"
#include "adventure/script_player/script_player.h"
#include "adventure/stage_event_system/nls_script.h"
#include "adventure/state_condition.h"
#include "data/stage_event.h"
#include "platform/ui/headless_driver.h"
#include "platform/ui/node.h"
#include "support/sample_script_play.h"
#include "support/sample_tables.h"

namespace {

using namespace qel;
using namespace Vrel::Game;
using namespace Vrel::Game::Data::StageEventSystem;
namespace fs = std::filesystem;
namespace GD = GameCommon::Data;

// Names both the script file (10100001.json) and the row in the stage event table, so the two must
// exist together.
constexpr int32_t kEventId = 10100001;

void BM_PlayOneSampleEventAtTheFastPace(benchmark::State& state) {
    // Has to come before the table lookup below, which reads the data loaded here.
    bench::SampleGameData();
    platform::ui::HeadlessDriver ui;
    testing::LoadScriptTextsFromSampleContent();
    auto language = NlsScript::SetLanguage(LanguageCode::Korean, /*force=*/true);
    ui.StepFrames(2);
    // Read from disk once; the passes time the parsing of this text, not the file access.
    const std::string scriptText =
        testing::ReadFile(fs::path(QEL_SOURCE_DIR) / "content/scripts" / (std::to_string(kEventId) + ".json"));
    const auto row = GD::StageEvent::Table()->TryGet(kEventId);

    ScriptServices services;
    // Answering false selects the fast pace. The services are filled in before Build receives
    // them.
    services.NormalPace = [] { return false; };
    testing::StubFightsAndRewards(services);
    platform::ui::Node& screen = platform::ui::Node::Create("Screen");
    ScriptPlayer& player = ScriptPlayer::Build(screen, services);

    int64_t frames = 0;
    for (auto _ : state) {
        // A new context per pass, so health, rewards or choices left by one play can't change the
        // course of the next.
        GameContext game;
        testing::NewRunAtFullHealth(game);
        // Set before the condition is made from this context and before Reload is handed the event
        // context.
        game.EventContext->Current = GD::StageEventAlias(row);
        const StateCondition condition(game);

        std::optional<StageEventScript> script = ScriptPlayer::TryReadScript(scriptText, kEventId);
        if (!script) {
            state.SkipWithError("the sample script does not read");
            break;
        }
        // Play starts without waiting for these loads; the frames stepped below carry both
        // forward.
        AsyncGroupHandle loads = player.Reload(row->Type, script->Contents, condition, *game.EventContext);
        platform::Task<void> playing = player.Play();
        // Input first, then one frame: the button is pressed only while it is active, possible
        // choices are taken, and StepFrames lets the script react. Without the input the play
        // would stay at the first point that waits for the player.
        while (!playing.IsDone()) {
            if (player.NextButton().ActiveSelf()) player.GoToNext();
            testing::TakeFirstPossibleChoices(player);
            ui.StepFrames(1);
            ++frames;
        }
        // Unloading is timed as part of the event, and the extra frame lets it take effect before
        // the next pass reloads the same player.
        player.Clear();
        ui.StepFrames(1);
        // An event that ended in another way may have played fewer steps, so its time would not be
        // comparable.
        if (player.Result != PlayResult::Continue) {
            state.SkipWithError("the sample event did not play to its end");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    // The average length of a play: 600 frames over 4 passes gives 150. It tells a slower frame
    // apart from an event that takes more frames.
    state.counters["frames/event"] =
        benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
    // The screen is held only by reference, so leaving the function would not remove it.
    screen.Destroy();
    NlsScript::Reset();
}
BENCHMARK(BM_PlayOneSampleEventAtTheFastPace)->Unit(benchmark::kMillisecond);

}  // namespace
