#pragma once

// For requesters that read the expected reply message straight from the call: it takes messages of
// type T (or derived from it), so they do not reach the game component, and lets every other message go
// on. Completes at once in both cases.

#include <functional>

#include "protocol/i_message_handler.h"

namespace qel {

template <class T>
class BypassHandler final : public IMessageHandler {
  public:
    bool HandleMessage(const Pellan::Core::Message::MessagePtr& message, std::function<void()> onComplete) override {
        const bool taken = dynamic_cast<const T*>(message.get()) != nullptr;
        if (onComplete) onComplete();
        return taken;
    }
};

}  // namespace qel
