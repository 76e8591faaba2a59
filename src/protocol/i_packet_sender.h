#pragma once

// What carries request frames to the server and answers back: the communicator's transport.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/task/task.h"
#include "protocol/packet.h"
#include "protocol/sign_up_result.h"

namespace qel {

class IPacketSender {
  public:
    // The answer: a reply packet (the server's, or an error answer carrying a transport code), or none.
    using ResponseCallback = std::function<void(std::optional<Pellan::Core::Message::Packet> answer)>;

    virtual ~IPacketSender() = default;

    // Runs the guest sign-up. A failure of the exchange or its answer is a failed result, never
    // an exception.
    virtual platform::Task<SignUpResult> SignUp() = 0;
    // Sends the request and returns at once; onResponse is called exactly once, on the main thread,
    // possibly before Request returns. Never throws.
    virtual void Request(const Pellan::Core::Message::Packet& request, ResponseCallback onResponse) = 0;
    // Seconds for the next request; 0 or less leaves it to the transport's default.
    virtual void SetTimeout(int32_t seconds) = 0;
    virtual const std::string& EndPointName() const = 0;
};

}  // namespace qel
