#pragma once

// One stage event played on its own, for the front end's demo mode until the run loop exists: a short
// script with a picture, a choice and a fight, over a handful of design rows and texts. The fight stands
// in for the battle screen: it lasts a second and the player wins with 12 hp less.

#include "platform/ui/scene.h"

namespace qel::Vrel::Game::Data::StageEventSystem {

// Builds the event's screen in the scene and starts playing it; the returned node owns the play.
platform::ui::Node& BuildEventDemo(platform::ui::Scene& scene);

}  // namespace qel::Vrel::Game::Data::StageEventSystem
