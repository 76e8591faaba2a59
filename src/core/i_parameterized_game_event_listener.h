#pragma once

#include "core/i_game_event_parameter.h"

namespace qel {

class IParameterizedGameEventListener {
  public:
    virtual ~IParameterizedGameEventListener() = default;
    // param may be null.
    virtual void OnEventRaised(const IGameEventParameter* param) = 0;
};

}  // namespace qel
