#pragma once

// The game component as the request channel sees it: the login token that session requests
// carry, and the fallback handler of reply messages that the caller's handler did not take.
// The ready sequence and the server-message dispatchers build on it; a message that no
// dispatcher knows is logged and completed, so the channel always moves on.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/i_log.h"
#include "platform/ui/component.h"
#include "protocol/i_message_handler.h"

namespace qel {

class GameComponent : public platform::ui::Component, public IMessageHandler {
  public:
    GameComponent();

    // Set by the login reply; absent before the first one.
    const std::optional<std::string>& LoginToken() const { return _loginToken; }
    void SetLoginToken(std::optional<std::string> token) { _loginToken = std::move(token); }

    // Completes every message exactly once; returns whether a dispatcher took it.
    bool HandleMessage(const Pellan::Core::Message::MessagePtr& message, std::function<void()> onComplete) override;

  protected:
    // The dispatchers of server messages override this; they take over onComplete when they
    // return true and must call it exactly once. The base knows no message.
    virtual bool Dispatch(const Pellan::Core::Message::MessagePtr& message, std::function<void()>& onComplete);

  private:
    std::shared_ptr<ILog> _log;
    std::optional<std::string> _loginToken;
};

}  // namespace qel
