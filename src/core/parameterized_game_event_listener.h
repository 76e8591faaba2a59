#pragma once

// The GameEventListener of a parameterised channel: its response receives the raise's parameter.

#include <functional>
#include <memory>

#include "core/i_parameterized_game_event_listener.h"
#include "core/parameterized_game_event.h"
#include "platform/ui/component.h"

namespace qel {

class ParameterizedGameEventListener : public platform::ui::Component, public IParameterizedGameEventListener {
  public:
    using ParameterizedResponse = std::function<void(const IGameEventParameter*)>;

    ~ParameterizedGameEventListener() override;

    // Set by the scene data. Changing the channel while running moves the registration to the new one.
    void SetEvent(std::shared_ptr<ParameterizedGameEvent> event);
    const std::shared_ptr<ParameterizedGameEvent>& Event() const { return _event; }
    void SetResponse(ParameterizedResponse response) { _response = std::move(response); }

    void OnEventRaised(const IGameEventParameter* param) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Register();
    void Unregister();

    std::shared_ptr<ParameterizedGameEvent> _event;
    ParameterizedResponse _response;
    // The channel this component is registered with now, if any.
    std::shared_ptr<ParameterizedGameEvent> _registeredWith;
};

}  // namespace qel
