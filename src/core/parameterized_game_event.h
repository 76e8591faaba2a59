#pragma once

// A GameEvent whose raise passes one parameter object to every listener (last registered first).

#include "core/detail/listener_list.h"
#include "core/i_game_event_parameter.h"
#include "core/i_parameterized_game_event_listener.h"

namespace qel {

class ParameterizedGameEvent {
  public:
    ParameterizedGameEvent() = default;
    ParameterizedGameEvent(const ParameterizedGameEvent&) = delete;
    ParameterizedGameEvent& operator=(const ParameterizedGameEvent&) = delete;

    void RegisterListener(IParameterizedGameEventListener* listener) { _listeners.Add(listener); }
    void UnregisterListener(IParameterizedGameEventListener* listener) { _listeners.Remove(listener); }

    // The parameter must outlive the raise; it may be null.
    void Raise(const IGameEventParameter* param) {
        _listeners.RaiseLastFirst(
            [param](IParameterizedGameEventListener& listener) { listener.OnEventRaised(param); });
    }

  private:
    detail::ListenerList<IParameterizedGameEventListener> _listeners;
};

}  // namespace qel
