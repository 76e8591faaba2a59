#include "core/game_event_listener.h"

#include <utility>

namespace qel {

GameEventListener::~GameEventListener() {
    Unregister();
}

void GameEventListener::SetEvent(std::shared_ptr<GameEvent> event) {
    _event = std::move(event);
    if (IsActiveAndEnabled()) {
        Unregister();
        Register();
    }
}

void GameEventListener::OnEventRaised() {
    if (_response) _response();
}

void GameEventListener::OnEnable() {
    Register();
}

void GameEventListener::OnDisable() {
    Unregister();
}

void GameEventListener::Register() {
    if (!_event || _registeredWith) return;
    _event->RegisterListener(this);
    _registeredWith = _event;
}

void GameEventListener::Unregister() {
    if (!_registeredWith) return;
    _registeredWith->UnregisterListener(this);
    _registeredWith.reset();
}

}  // namespace qel
