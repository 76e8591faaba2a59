#pragma once

// A named event channel shared by whoever announces something and whoever reacts to it. Raise calls
// every registered listener, the one registered last first. Listeners are held by address and must
// unregister before they are destroyed (the listener components do so when disabled).

#include "core/detail/listener_list.h"
#include "core/i_game_event_listener.h"

namespace qel {

class GameEvent {
  public:
    GameEvent() = default;
    GameEvent(const GameEvent&) = delete;
    GameEvent& operator=(const GameEvent&) = delete;

    // A listener registered twice is called twice per raise and must be unregistered twice.
    void RegisterListener(IGameEventListener* listener) { _listeners.Add(listener); }
    // Removes the first registration; an absent listener is ignored.
    void UnregisterListener(IGameEventListener* listener) { _listeners.Remove(listener); }

    // Listeners may unregister themselves or others and register new ones while being called:
    // removed ones are not called, new ones wait for the next raise.
    void Raise() {
        _listeners.RaiseLastFirst([](IGameEventListener& listener) { listener.OnEventRaised(); });
    }

  private:
    detail::ListenerList<IGameEventListener> _listeners;
};

}  // namespace qel
