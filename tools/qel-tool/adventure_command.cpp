// qel-tool adventure walk: the shape of a run over a packed asset directory, without playing it. For each
// act it prints the events in the order the stage-event selector hands them out (the act's boss forced
// before its last stage, as the run loop does), then the closing event, as if every event went on: hp
// never runs out and scripts change nothing (flags their events would set are not set).
//
//   qel-tool adventure walk --seed N [--scenario ID] [--character ID] [--difficulty ID] [--assets DIR]

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "adventure/game_context.h"
#include "adventure/state_condition.h"
#include "base/parse.h"
#include "command.h"
#include "packed_tables.h"
#include "core/random_utility.h"
#include "data/character.h"
#include "data/pellan_support/difficulty.h"
#include "data/scenario.h"
#include "data/value.h"
#include "userdata/trackable_user_statistics.h"

namespace qel::tool {
namespace {

using namespace Vrel::Game;
namespace Data = GameCommon::Data;

constexpr const char* Usage =
    "usage: qel-tool adventure walk --seed N [--scenario ID] [--character ID] [--difficulty ID] [--assets DIR]\n";

int Walk(CommandContext& context) {
    std::optional<uint64_t> seed;
    int32_t scenarioId = 1080001;
    std::optional<int32_t> characterId;
    int32_t difficultyId = 2030002;
    std::filesystem::path root = context.config.GetString("assets.root", "");
    for (size_t i = 1; i < context.args.size(); ++i) {
        const std::string& name = context.args[i];
        if (i + 1 >= context.args.size()) {
            context.err << Usage;
            return kExitBadInput;
        }
        const std::string& value = context.args[++i];
        try {
            if (name == "--seed") {
                seed = static_cast<uint64_t>(ParseInt64(value));
            } else if (name == "--scenario") {
                scenarioId = ParseInt32(value);
            } else if (name == "--character") {
                characterId = ParseInt32(value);
            } else if (name == "--difficulty") {
                difficultyId = ParseInt32(value);
            } else if (name == "--assets") {
                root = value;
            } else {
                context.err << Usage;
                return kExitBadInput;
            }
        } catch (const std::exception& e) {
            context.err << "qel-tool adventure: " << name << " " << value << ": " << e.what() << "\n";
            return kExitBadInput;
        }
    }
    if (!seed || root.empty()) {
        context.err << (seed ? "qel-tool adventure: give the asset directory (--assets or assets.root)\n" : Usage);
        return kExitBadInput;
    }
    if (!LoadPackedTables(root, context, "adventure")) return kExitFailed;

    const auto scenario = Data::Scenario::Table()->TryGet(scenarioId);
    if (!scenario) {
        context.err << "qel-tool adventure: no scenario " << scenarioId << "\n";
        return kExitBadInput;
    }
    if (!characterId) characterId = scenario->CharacterId != 0 ? scenario->CharacterId : 1060001;
    if (!Data::Character::Table()->ContainsKey(*characterId)) {
        context.err << "qel-tool adventure: no character " << *characterId << "\n";
        return kExitBadInput;
    }
    const auto difficulty = Vrel::PellanSupport::GameCommon::Data::Difficulty::Table()->TryGet(difficultyId);
    if (!difficulty) {
        context.err << "qel-tool adventure: no difficulty " << difficultyId << "\n";
        return kExitBadInput;
    }

    const auto previous =
        Ostrel::Core::Utility::RandomUtility::SetGenerator(std::make_shared<StdRandomGenerator>(*seed));
    GameContext game;
    game.CharacterTableId = *characterId;
    game.ScenarioTableId = scenarioId;
    game.AdventureContext = std::make_shared<AdventureContext>();
    game.StageContext = std::make_shared<StageContext>();
    game.EventContext = std::make_shared<Vrel::Game::Data::StageEventSystem::EventContext>();
    game.Link();
    // The run goes on whatever happens: hp that never runs out.
    game.AdventureContext->Values.Add(Data::Value::TableId::Hp, {1});
    game.LogUc = std::make_shared<Vrel::PellanSupport::GameCommon::Model::TrackableUserContext>();
    game.LogUc->Statistics()->SetPlayCount(1);
    Vrel::Game::Data::StageEventSystem::StageEventSelector selector(*scenario, game.AdventureContext->OccurredEventCounter);
    const StateCondition state(game);

    context.out << "scenario " << scenarioId << " " << scenario->Name << ", character " << *characterId
                << ", difficulty " << difficultyId << ", seed " << *seed << "\n";
    const auto print = [&](const std::shared_ptr<const Data::StageEvent>& ev) {
        if (ev) {
            context.out << ev->Id << "  " << EnumToString(ev->Type) << "  " << ev->Name << "\n";
        } else {
            context.out << "(no event)\n";
        }
    };
    bool ended = false;
    for (int32_t act = 1; act <= scenario->MaxAct && !ended; ++act) {
        game.AdventureContext->Act = act;
        const auto boss = selector.Boss(state);
        game.StageContext->Boss = boss ? std::optional(boss->MakeAlias()) : std::nullopt;
        game.StageContext->Next.reset();
        context.out << "act " << act << "\n";
        for (int32_t stage = 1; stage <= scenario->ActEventCount; ++stage) {
            game.StageContext->Progress = stage;
            if (stage == scenario->ActEventCount) game.StageContext->Next = game.StageContext->Boss;
            const auto ev = selector.Next(state);
            context.out << "  " << stage << "/" << scenario->ActEventCount << "  ";
            print(ev);
            if (!ev || (static_cast<int32_t>(ev->Type) & static_cast<int32_t>(Data::StageEventType::GameOver)) != 0) {
                ended = true;
                break;
            }
        }
    }
    if (!ended) {
        game.AdventureContext->Act = scenario->MaxAct + 1;
        game.StageContext->Next.reset();
        context.out << "end  ";
        print(selector.Next(state));
    }
    Ostrel::Core::Utility::RandomUtility::SetGenerator(previous);
    return kExitOk;
}

int RunAdventure(CommandContext& context) {
    if (context.args.empty() || context.args[0] != "walk") {
        context.err << Usage;
        return kExitBadInput;
    }
    return Walk(context);
}

const CommandRegistration registration(
    "adventure", "adventure walk --seed N [--scenario ID --character ID --difficulty ID] [--assets DIR]   a run's events",
    &RunAdventure);

}  // namespace
}  // namespace qel::tool
