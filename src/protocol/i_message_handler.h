#pragma once

#include <functional>

#include "protocol/message_base.h"

namespace qel {

// A receiver of reply messages. HandleMessage returns whether it took the message (no other handler
// sees it then) and calls onComplete exactly once either way, before returning or later when its work is
// done. It is called on the main thread with a present message.
class IMessageHandler {
  public:
    virtual ~IMessageHandler() = default;

    virtual bool HandleMessage(const Pellan::Core::Message::MessagePtr& message, std::function<void()> onComplete) = 0;
};

}  // namespace qel
