#pragma once

// What carries request frames to the server and answers back: the communicator's transport.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/task/task.h"
#include "protocol/packet.h"

namespace qel {

class IPacketSender {
  public:
    // success, then the guest token on success or the error text on failure.
    using SignUpCallback = std::function<void(bool success, std::optional<std::string> text)>;
    // The answer: a reply packet (the server's, or an error answer carrying a transport code), or none.
    using ResponseCallback = std::function<void(std::optional<Pellan::Core::Message::Packet> answer)>;

    virtual ~IPacketSender() = default;

    // Runs the guest sign-up; calls onSignUp exactly once.
    virtual platform::Task<void> SignUp(SignUpCallback onSignUp) = 0;
    // Sends the request and returns at once; onResponse is called exactly once, on the main thread,
    // possibly before Request returns. Never throws.
    virtual void Request(const Pellan::Core::Message::Packet& request, ResponseCallback onResponse) = 0;
    // Seconds for the next request; 0 or less leaves it to the transport's default.
    virtual void SetTimeout(int32_t seconds) = 0;
    virtual const std::string& EndPointName() const = 0;
};

}  // namespace qel
