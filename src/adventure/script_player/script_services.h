#pragma once

// What the actors reach outside the run: the pace switch, pictures, sounds, analytics, achievements, the
// fight and the reward selection. Each is a plain function so that the screen wires the real service and a
// test a scripted fake; an empty function is skipped (a missing fight runner or reward selector grants
// nothing and is logged).
//
//   ScriptServices services;
//   services.RunFight = [&](std::shared_ptr<BattleContext> battle) { return battleScreen.Run(battle); };

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adventure/adventure_context.h"
#include "adventure/stage_event_system/event_context.h"
#include "battle/battle_context.h"
#include "battle/battle_controller.h"
#include "core/game_event.h"
#include "data/reward.h"
#include "platform/task/task.h"

namespace qel::Vrel::Game::Data::StageEventSystem {

// How a fight ended, as the battle screen hands it back.
struct FightOutcome {
    // The player fighter's hp at the end.
    int32_t Hp = 0;
    bool Retreated = false;
    // The skill uses the fighter has left.
    std::vector<FoughtSkill> Skills;
};

// The analytics kinds the actors send.
enum class ScriptAnalyticsEvent : int32_t { BattleWin = 18, BattleDefeated = 19, BattleRetreat = 20 };

struct ScriptServices {
    // The fight through the battle screen's one public road (prepare, show, fight), to its outcome.
    using FightRunner = std::function<platform::Task<FightOutcome>(std::shared_ptr<BattleContext> battle)>;
    // The reward selection of a reward with more than one pick: the goods taken, none when given up
    // by closing.
    using RewardSelector = std::function<platform::Task<std::optional<RewardGoods>>(
        std::shared_ptr<const GameCommon::Data::Reward> reward, AdventureContext& run, EventContext& context)>;

    // The game-pace switch: true is the normal pace, false the fast one.
    std::function<bool()> NormalPace;
    // Whether the picture "container/sprite" exists.
    std::function<bool(const std::string& container, const std::string& sprite)> HasIllust;
    std::function<void(const std::string& sfx)> PlaySfx;
    std::function<std::string()> CurrentBgm;
    std::function<void(const std::string& bgm)> PlayBgm;
    std::function<void(ScriptAnalyticsEvent event, int32_t value)> Analytics;
    // A stage-event flag was gained (the achievement manager's GainFlag situation).
    std::function<void(int32_t flagId, int32_t count)> NotifyFlag;
    // Raised after each do step so that hp shown elsewhere is refreshed.
    std::function<void()> HpChanged;
    // The battle screen's whole fight road: it prepares the screen, then asks for the battle context,
    // plays the fight's sounds and analytics and hands the changes back. Preferred over RunFight, which
    // is a bare stand-in whose sounds and analytics the do actor makes itself.
    using FightRoadRunner =
        std::function<platform::Task<BattleOutcome>(std::function<std::shared_ptr<BattleContext>()> buildContext,
                                                    std::function<void(const BattleContext& battle)> applyChanges)>;

    FightRunner RunFight;
    FightRoadRunner RunFightRoad;
    RewardSelector SelectReward;
    // The localisation manager's language-changed channel; none: the UI's (UiServices).
    std::shared_ptr<GameEvent> LanguageChanged;

    bool IsNormalPace() const { return !NormalPace || NormalPace(); }
};

}  // namespace qel::Vrel::Game::Data::StageEventSystem
