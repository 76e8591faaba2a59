// One stage event of the sample content as the run loop plays it: its script read, every actor built and
// played headless at the fast pace, the first action that can be taken chosen and the next button pressed,
// then the column unloaded. Reading alone is BM_ReadEveryScript in adventure_bench.cpp.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "adventure/game_context.h"
#include "adventure/script_player/script_actors.h"
#include "adventure/script_player/script_player.h"
#include "adventure/stage_event_system/nls_script.h"
#include "adventure/state_condition.h"
#include "data/game_data_loader.h"
#include "data/stage_event.h"
#include "data/value.h"
#include "platform/log.h"
#include "platform/task/awaitables.h"
#include "platform/ui/headless_driver.h"
#include "platform/ui/node.h"

namespace {

using namespace qel;
using namespace Vrel::Game;
using namespace Vrel::Game::Data::StageEventSystem;
namespace fs = std::filesystem;
namespace GD = GameCommon::Data;

constexpr int32_t kEventId = 10100001;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void LoadTables() {
    static const auto loader = [] {
        platform::Log::SetCapture([](platform::LogOutput, std::string_view) {});
        auto made = std::make_unique<GameDataLoader>();
        made->OnLoad = [](const std::string& dataName) -> DataLoader::Datum {
            const fs::path file = fs::path(QEL_SOURCE_DIR) / "content/tables" / (dataName + ".json");
            if (!fs::exists(file)) return {};
            return ReadFile(file);
        };
        made->Load(/*delayedLoad=*/false);
        return made;
    }();
    (void)loader;
}

platform::Task<FightOutcome> WinUnhurt(std::shared_ptr<BattleContext> battle) {
    co_await platform::NextFrame();
    FightOutcome outcome;
    outcome.Hp = battle->Player->GetHp();
    co_return outcome;
}

platform::Task<std::optional<RewardGoods>> TakeNothing() {
    co_await platform::NextFrame();
    co_return std::nullopt;
}

void BM_PlayOneSampleEventAtTheFastPace(benchmark::State& state) {
    LoadTables();
    platform::ui::HeadlessDriver ui;
    NlsScript::SetTextLoader([](std::string name) -> platform::Task<std::optional<std::string>> {
        const fs::path file = fs::path(QEL_SOURCE_DIR) / "content/localization" / name;
        std::optional<std::string> text;
        if (fs::exists(file)) text = ReadFile(file);
        co_return text;
    });
    auto language = NlsScript::SetLanguage(LanguageCode::Korean, /*force=*/true);
    ui.StepFrames(2);
    const std::string scriptText =
        ReadFile(fs::path(QEL_SOURCE_DIR) / "content/scripts" / (std::to_string(kEventId) + ".json"));
    const auto row = GD::StageEvent::Table()->TryGet(kEventId);

    ScriptServices services;
    services.NormalPace = [] { return false; };
    services.HasIllust = [](const std::string&, const std::string&) { return true; };
    services.RunFight = [](std::shared_ptr<BattleContext> battle) { return WinUnhurt(std::move(battle)); };
    services.SelectReward = [](std::shared_ptr<const GD::Reward>, AdventureContext&, EventContext&) {
        return TakeNothing();
    };
    platform::ui::Node& screen = platform::ui::Node::Create("Screen");
    ScriptPlayer& player = ScriptPlayer::Build(screen, services);

    int64_t frames = 0;
    for (auto _ : state) {
        GameContext game;
        game.AdventureContext = std::make_shared<AdventureContext>();
        game.StageContext = std::make_shared<StageContext>();
        game.EventContext = std::make_shared<EventContext>();
        game.Link();
        game.AdventureContext->Act = 1;
        game.AdventureContext->FateLevel = 1;
        game.AdventureContext->GainGoods(GD::Goods::MakeValue(GD::Value::TableId::MaxHp, 100));
        game.EventContext->Current = GD::StageEventAlias(row);
        const StateCondition condition(game);

        std::optional<StageEventScript> script = ScriptPlayer::TryReadScript(scriptText, kEventId);
        if (!script) {
            state.SkipWithError("the sample script does not read");
            break;
        }
        AsyncGroupHandle loads = player.Reload(row->Type, script->Contents, condition, *game.EventContext);
        platform::Task<void> playing = player.Play();
        while (!playing.IsDone()) {
            if (player.NextButton().ActiveSelf()) player.GoToNext();
            for (auto* choice : player.Stage().GetComponentsInChildren<ChoiceScriptActor>()) {
                if (choice->Decided()) continue;
                for (const auto& button : choice->Buttons()) {
                    if (button && button->Judge()) {
                        choice->MakeDecision(*button.Get());
                        break;
                    }
                }
            }
            ui.StepFrames(1);
            ++frames;
        }
        player.Clear();
        ui.StepFrames(1);
        if (player.Result != PlayResult::Continue) {
            state.SkipWithError("the sample event did not play to its end");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["frames/event"] =
        benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
    screen.Destroy();
    NlsScript::Reset();
}
BENCHMARK(BM_PlayOneSampleEventAtTheFastPace)->Unit(benchmark::kMillisecond);

}  // namespace
