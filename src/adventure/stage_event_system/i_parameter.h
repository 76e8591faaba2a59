#pragma once

// The condition inputs plus the event forced next (the boss before an act's last stage), as the
// selector reads them.

#include <memory>

#include "data/stage_event.h"
#include "data/stage_event_conditional/i_state_parameters.h"

namespace qel::Vrel::Game::Data::StageEventSystem {

class IParameter : public GameCommon::Data::StageEventConditional::IStateParameters {
  public:
    // Null when no event is forced.
    virtual std::shared_ptr<const GameCommon::Data::StageEvent> GetNext() const = 0;
};

}  // namespace qel::Vrel::Game::Data::StageEventSystem
