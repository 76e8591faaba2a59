#pragma once

#include <memory>
#include <string>

#include "platform/task/task.h"
#include "protocol/i_call.h"
#include "protocol/i_packet_sender.h"

namespace qel {

class ICommunicator {
  public:
    virtual ~ICommunicator() = default;

    // The name of the server end point; InvalidOperationError before a sender is installed.
    virtual const std::string& EndPointName() const = 0;
    virtual void SetPacketSender(std::shared_ptr<IPacketSender> sender) = 0;
    // InvalidOperationError before a sender is installed.
    virtual platform::Task<SignUpResult> SignUp() = 0;
    // Frames the call's message, sends it and waits for the answer; the call then holds a reply or none.
    // The call must outlive the task.
    virtual platform::Task<void> SendRequest(ICall& call) = 0;
};

}  // namespace qel
