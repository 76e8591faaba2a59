#pragma once

// The do actor's fight through the battle screen: the fight road on the screen's template.
//
//   services.RunFightRoad = MakeFightRoadRunner(ObjectTemplate<BattleView>(BattleView::kTemplateAddress), analytics);

#include "adventure/script_player/script_services.h"
#include "battle/view/battle_view.h"
#include "platform/ui/object_template.h"

namespace qel {
class IAnalyticsEventLogger;
}

namespace qel::Vrel::Game::Data::StageEventSystem {

// analytics may be null.
ScriptServices::FightRoadRunner MakeFightRoadRunner(platform::ui::ObjectTemplate<BattleView> battleTemplate,
                                                    IAnalyticsEventLogger* analytics);

}  // namespace qel::Vrel::Game::Data::StageEventSystem
