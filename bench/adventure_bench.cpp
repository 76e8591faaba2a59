// The run's per-event costs over the sample content: reading a stage-event script (the run loop reads
// the chosen event's script afresh each time it plays), choosing the next event, and writing and
// reading the saved run before each event. Tables are loaded from content/ once.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "adventure/game_context_helper.h"
#include "adventure/state_condition.h"
#include "adventure/stage_event_system/stage_event_script_reader.h"
#include "data/scenario.h"
#include "data/value.h"
#include "support/sample_tables.h"
#include "userdata/trackable_user_context_keeper.h"
#include "userdata/trackable_user_statistics.h"

namespace {

using namespace qel;
namespace fs = std::filesystem;
using namespace Vrel::Game;

// The script files are loaded into memory before the loop, so the timed part is parsing with no
// disk access. One iteration parses the whole set once, and the byte rate uses the summed sizes:
// two scripts of 3,000 and 5,000 bytes count as 8,000 bytes per iteration.
void BM_ReadEveryScript(benchmark::State& state) {
    bench::SampleGameData();
    std::vector<std::string> scripts;
    int64_t bytes = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(QEL_SOURCE_DIR) / "content/scripts")) {
        scripts.push_back(testing::ReadFile(entry.path()));
        bytes += static_cast<int64_t>(scripts.back().size());
    }
    for (auto _ : state) {
        for (const auto& text : scripts) benchmark::DoNotOptimize(Data::StageEventSystem::StageEventScriptReader::Read(text));
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["scripts"] = static_cast<double>(scripts.size());
}
BENCHMARK(BM_ReadEveryScript);

// Builds a small run by hand for the two benchmarks below. The three sub-contexts are created
// before Link is called, and the lines after it write through AdventureContext, so that one has to
// exist by then.
std::shared_ptr<GameContext> MakeRun() {
    auto game = std::make_shared<GameContext>();
    game->CharacterTableId = 1060001;
    game->ScenarioTableId = 1080001;
    game->AdventureContext = std::make_shared<AdventureContext>();
    game->StageContext = std::make_shared<StageContext>();
    game->EventContext = std::make_shared<Data::StageEventSystem::EventContext>();
    game->Link();
    game->AdventureContext->Act = 1;
    game->AdventureContext->Values.Add(GameCommon::Data::Value::TableId::Hp, {50});
    game->LogUc = std::make_shared<Vrel::PellanSupport::GameCommon::Model::TrackableUserContext>();
    return game;
}

// One iteration makes the choices of a whole act: ActEventCount calls of Next on a single
// selector. The sample data is loaded first because the scenario row comes from those tables and
// must be there.
void BM_SelectAnAct(benchmark::State& state) {
    bench::SampleGameData();
    const auto scenario = GameCommon::Data::Scenario::Table()->TryGet(1080001);
    auto game = MakeRun();
    const StateCondition condition(*game);
    for (auto _ : state) {
        // Emptied before the selector is built with it, so an act starts from an empty history
        // instead of the counts the previous iteration left.
        game->AdventureContext->OccurredEventCounter.Clear();
        Data::StageEventSystem::StageEventSelector selector(*scenario, game->AdventureContext->OccurredEventCounter);
        for (int stage = 0; stage < scenario->ActEventCount; ++stage) benchmark::DoNotOptimize(selector.Next(condition));
    }
    // Items are picks, not acts: with an ActEventCount of 10, 300 iterations report 3,000 items.
    state.SetItemsProcessed(state.iterations() * scenario->ActEventCount);
}
BENCHMARK(BM_SelectAnAct);

// Times the round trip as one figure: the text is written anew in each iteration and read straight
// back. The current event is set before the loop so that the saved run has one, and the same
// keeper serves all the reads.
void BM_SaveAndReadTheRun(benchmark::State& state) {
    bench::SampleGameData();
    auto game = MakeRun();
    game->EventContext->Current = GameCommon::Data::StageEvent::Table()->TryGet(10100001)->MakeAlias();
    Vrel::TrackableUserContextKeeper keeper;
    keeper.SetTrackableUserContext(std::make_shared<Vrel::PellanSupport::GameCommon::Model::TrackableUserContext>());
    for (auto _ : state) {
        const std::string json = GameContextHelper::Serialize(*game);
        benchmark::DoNotOptimize(GameContextHelper::Deserialize(json, std::nullopt, &keeper));
    }
}
BENCHMARK(BM_SaveAndReadTheRun);

}  // namespace
