/*
 * Keeps one component registered with at most one channel, following its enable state and channel
 * changes. _registeredWith records where the registration sits and keeps that channel alive until
 * it is undone.
 */
#include "core/parameterized_game_event_listener.h"

#include <utility>

namespace qel {

ParameterizedGameEventListener::~ParameterizedGameEventListener() {
    Unregister();
}

void ParameterizedGameEventListener::SetEvent(std::shared_ptr<ParameterizedGameEvent> event) {
    _event = std::move(event);
    if (IsActiveAndEnabled()) {
        // _event already holds the new channel, but Unregister works from _registeredWith, so the
        // old channel is the one left.
        Unregister();
        Register();
    }
}

void ParameterizedGameEventListener::OnEventRaised(const IGameEventParameter* param) {
    if (_response) _response(param);
}

void ParameterizedGameEventListener::OnEnable() {
    Register();
}

void ParameterizedGameEventListener::OnDisable() {
    Unregister();
}

void ParameterizedGameEventListener::Register() {
    if (!_event || _registeredWith) return;
    _event->RegisterListener(this);
    _registeredWith = _event;
}

void ParameterizedGameEventListener::Unregister() {
    if (!_registeredWith) return;
    _registeredWith->UnregisterListener(this);
    _registeredWith.reset();
}

}  // namespace qel
