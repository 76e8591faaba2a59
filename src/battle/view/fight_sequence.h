#pragma once

// The one road into a battle, as the fight element of a script takes it: prepare the battle screen
// modally, give it the game's fighter anchors (loaded once per screen), build the context, play the start
// sound, hand the analytics over, Prepare, show the screen and lift its curtain, Fight, read the outcome
// (player HP 0 or less a defeat, else a retreat when the player retreated, else a win), apply the changes
// to the run, close the screen, then the end sound and the analytics event of the outcome.
//
//   BattleOutcome outcome = co_await FightSequence(battleTemplate, build, analytics, applyChanges);

#include <functional>
#include <memory>

#include "battle/battle_context.h"
#include "battle/battle_controller.h"
#include "platform/task/task.h"
#include "platform/ui/object_template.h"

namespace qel {

class BattleView;
class IAnalyticsEventLogger;

struct FightRoad {
    // Builds the fighters and the context once the screen is prepared.
    std::function<std::shared_ptr<BattleContext>()> BuildContext;
    // Copies what the battle changed back to the run (HP, skill uses).
    std::function<void(const BattleContext&)> ApplyChanges;
    // May be null.
    IAnalyticsEventLogger* Analytics = nullptr;
    // Called with the screen once it is prepared, before the battle is: tests and the demo bind their
    // prompts or bones here.
    std::function<void(BattleView&)> OnPrepared;
};

// InvalidOperationError when the screen's template is not registered or builds no context.
platform::Task<BattleOutcome> FightSequence(platform::ui::ObjectTemplate<BattleView> battleTemplate, FightRoad road);

}  // namespace qel
