/*
 * Turns the two callbacks of a fight into a FightRoad and runs it through FightSequence on the
 * battle view's template. The template and the logger are captured once; each call of the returned
 * runner starts a road of its own.
 */
#include "adventure/script_player/fight_road_runner.h"

#include "battle/view/fight_sequence.h"

namespace qel::Vrel::Game::Data::StageEventSystem {

namespace {

// A separate coroutine with parameters by value: its frame owns the template and the callbacks
// while suspended, whereas a coroutine lambda would read its captures from a closure that may be
// gone.
platform::Task<BattleOutcome> RunRoad(platform::ui::ObjectTemplate<BattleView> battleTemplate,
                                      IAnalyticsEventLogger* analytics,
                                      std::function<std::shared_ptr<BattleContext>()> buildContext,
                                      std::function<void(const BattleContext&)> applyChanges) {
    FightRoad road;
    road.BuildContext = std::move(buildContext);
    road.ApplyChanges = std::move(applyChanges);
    road.Analytics = analytics;
    co_return co_await FightSequence(std::move(battleTemplate), std::move(road));
}

}  // namespace

// The logger is held as a bare pointer, so it must outlive the runner and the fights it starts.
ScriptServices::FightRoadRunner MakeFightRoadRunner(platform::ui::ObjectTemplate<BattleView> battleTemplate,
                                                    IAnalyticsEventLogger* analytics) {
    return [battleTemplate, analytics](std::function<std::shared_ptr<BattleContext>()> buildContext,
                                       std::function<void(const BattleContext&)> applyChanges) {
        return RunRoad(battleTemplate, analytics, std::move(buildContext), std::move(applyChanges));
    };
}

}  // namespace qel::Vrel::Game::Data::StageEventSystem
