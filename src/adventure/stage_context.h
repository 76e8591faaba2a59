#pragma once

// The act's stage state, one per run and reused for every act.

#include <memory>
#include <optional>

#include "adventure/stage_event_system/script_elements.h"
#include "core/record_declaration.h"
#include "data/monster.h"
#include "data/stage_event.h"

namespace qel::Vrel::Game {

class AdventureContext;

class StageContext {
  public:
    using StageEventAlias = GameCommon::Data::StageEventAlias;

    // The act's boss event; empty when the act has none.
    std::optional<StageEventAlias> Boss;
    // The event the selector takes next when it is eligible.
    std::optional<StageEventAlias> Next;
    // 1-based slot of the event being played.
    int32_t Progress = 0;

    // Not saved: made again when the act begins.
    std::shared_ptr<const Data::StageEventSystem::StageEventScript> BossScript;
    std::shared_ptr<const GameCommon::Data::Monster> BossMonster;
    // Back link to the run; not owned.
    Vrel::Game::AdventureContext* AdventureContext = nullptr;

    // The row an alias names, or null.
    static std::shared_ptr<GameCommon::Data::StageEvent> RowOf(const std::optional<StageEventAlias>& alias) {
        return alias ? alias->Value : nullptr;
    }

    static auto Members() {
        // An empty alias is written as no alias.
        using Place = std::optional<StageEventAlias>;
        const auto saved = [](const Place& alias) { return alias && alias->Value ? alias : std::nullopt; };
        return DeclareRecord<StageContext>(
            "Vrel.Game.StageContext",
            PropertyDeclaration<StageContext, Place>(
                "Boss", [saved](const StageContext& s) { return saved(s.Boss); },
                [](StageContext& s, Place v) { s.Boss = std::move(v); }),
            PropertyDeclaration<StageContext, Place>(
                "Next", [saved](const StageContext& s) { return saved(s.Next); },
                [](StageContext& s, Place v) { s.Next = std::move(v); }),
            Member("Progress", &StageContext::Progress));
    }
};

}  // namespace qel::Vrel::Game
