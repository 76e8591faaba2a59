#pragma once

// A scene component that connects a GameEvent to an action: registered with the channel while it is
// enabled and its node active, it runs its response on every raise. Without a channel it neither
// registers nor fails; without a response a raise does nothing.

#include <functional>
#include <memory>

#include "core/game_event.h"
#include "core/i_game_event_listener.h"
#include "platform/ui/component.h"

namespace qel {

class GameEventListener : public platform::ui::Component, public IGameEventListener {
  public:
    using Response = std::function<void()>;

    ~GameEventListener() override;

    // Set by the scene data. Changing the channel while running moves the registration to the new one.
    void SetEvent(std::shared_ptr<GameEvent> event);
    const std::shared_ptr<GameEvent>& Event() const { return _event; }
    void SetResponse(Response response) { _response = std::move(response); }

    void OnEventRaised() override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Register();
    void Unregister();

    std::shared_ptr<GameEvent> _event;
    Response _response;
    // The channel this component is registered with now, if any.
    std::shared_ptr<GameEvent> _registeredWith;
};

}  // namespace qel
