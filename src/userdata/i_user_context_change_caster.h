#pragma once

#include "core/game_event.h"
#include "core/parameterized_game_event.h"

namespace qel::Vrel {

// The three account-change event channels; each is null until its owner has loaded it.
class IUserContextChangeCaster {
  public:
    virtual ~IUserContextChangeCaster() = default;
    // Raised without a parameter on every user-record change.
    virtual GameEvent* DeprecatedUserChangeEvent() = 0;
    // Raised with a UserChangeEventParameter.
    virtual ParameterizedGameEvent* UserChangeEvent() = 0;
    // Raised with a StatisticsChangeEventParameter.
    virtual ParameterizedGameEvent* StatisticsChangeEvent() = 0;
};

}  // namespace qel::Vrel
