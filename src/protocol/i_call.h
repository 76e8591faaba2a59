#pragma once

// One request with its reply and its timeout, as the request channel and the communicator see it.

#include <cstdint>
#include <optional>

#include "protocol/message_base.h"
#include "protocol/reply.h"

namespace qel {

class ICall {
  public:
    virtual ~ICall() = default;

    virtual const Pellan::Core::Message::MessagePtr& Message() const = 0;
    virtual const std::optional<Pellan::Core::Message::MessageList>& AdditionalMessages() const = 0;
    // Absent until an answer is accepted.
    virtual const std::optional<Pellan::Core::Message::Reply>& Reply() const = 0;
    virtual void SetReply(std::optional<Pellan::Core::Message::Reply> reply) = 0;
    // Seconds.
    virtual int32_t Timeout() const = 0;
    virtual void SetTimeout(int32_t seconds) = 0;
};

}  // namespace qel
