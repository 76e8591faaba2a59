#pragma once

// Stand-ins for playing the sample content's stage-event scripts headless, shared by the tests that
// play them and the benchmark that times one: fights won at once, rewards passed over, the texts read
// from content/localization, the first action that can be taken. Free of the test framework.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "adventure/game_context.h"
#include "adventure/script_player/script_actors.h"
#include "adventure/script_player/script_player.h"
#include "adventure/script_player/script_services.h"
#include "adventure/stage_event_system/nls_script.h"
#include "data/goods.h"
#include "data/value.h"
#include "platform/task/awaitables.h"
#include "platform/task/task.h"
#include "support/sample_files.h"

namespace qel::testing {

// A fight won on the next frame without a point of hp lost.
inline platform::Task<Vrel::Game::Data::StageEventSystem::FightOutcome> WinUnhurt(
    std::shared_ptr<BattleContext> battle) {
    co_await platform::NextFrame();
    Vrel::Game::Data::StageEventSystem::FightOutcome outcome;
    outcome.Hp = battle->Player->GetHp();
    co_return outcome;
}

// A reward selection given up on the next frame.
inline platform::Task<std::optional<Vrel::Game::RewardGoods>> TakeNothing() {
    co_await platform::NextFrame();
    co_return std::nullopt;
}

// Every fight won unhurt, every reward selection given up and every picture there.
inline void StubFightsAndRewards(Vrel::Game::Data::StageEventSystem::ScriptServices& services) {
    namespace ses = Vrel::Game::Data::StageEventSystem;
    services.RunFight = [](std::shared_ptr<BattleContext> battle) { return WinUnhurt(std::move(battle)); };
    services.SelectReward = [](std::shared_ptr<const GameCommon::Data::Reward>, Vrel::Game::AdventureContext&,
                               ses::EventContext&) { return TakeNothing(); };
    services.HasIllust = [](const std::string&, const std::string&) { return true; };
}

// The scripts' texts read from content/localization (a missing file is no text).
inline void LoadScriptTextsFromSampleContent() {
    Vrel::Game::Data::StageEventSystem::NlsScript::SetTextLoader(
        [](std::string name) -> platform::Task<std::optional<std::string>> {
            const std::filesystem::path file = SampleContent() / "localization" / name;
            std::optional<std::string> text;
            if (std::filesystem::exists(file)) text = ReadFile(file);
            co_return text;
        });
}

// A fresh run in act 1 at fate level 1 with 100 max hp: new adventure, stage and event contexts, linked.
inline void NewRunAtFullHealth(Vrel::Game::GameContext& game) {
    namespace GD = GameCommon::Data;
    game.AdventureContext = std::make_shared<Vrel::Game::AdventureContext>();
    game.StageContext = std::make_shared<Vrel::Game::StageContext>();
    game.EventContext = std::make_shared<Vrel::Game::Data::StageEventSystem::EventContext>();
    game.Link();
    game.AdventureContext->Act = 1;
    game.AdventureContext->FateLevel = 1;
    game.AdventureContext->GainGoods(GD::Goods::MakeValue(GD::Value::TableId::MaxHp, 100));
}

// On every choice not yet decided, the first button whose condition holds is taken.
inline void TakeFirstPossibleChoices(Vrel::Game::Data::StageEventSystem::ScriptPlayer& player) {
    using Vrel::Game::Data::StageEventSystem::ChoiceScriptActor;
    for (auto* choice : player.Stage().GetComponentsInChildren<ChoiceScriptActor>()) {
        if (choice->Decided()) continue;
        for (const auto& button : choice->Buttons()) {
            if (button && button->Judge()) {
                choice->MakeDecision(*button.Get());
                break;
            }
        }
    }
}

}  // namespace qel::testing
