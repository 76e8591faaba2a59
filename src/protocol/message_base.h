#pragma once

// The base of every message a frame carries. Messages are plain records; they are shared between the
// call that sends them, the packet that frames them and the handlers that read them.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qel::Pellan::Core::Message {

class MessageBase {
  public:
    virtual ~MessageBase() = default;

  protected:
    MessageBase() = default;
    MessageBase(const MessageBase&) = default;
    MessageBase& operator=(const MessageBase&) = default;
};

using MessagePtr = std::shared_ptr<MessageBase>;
// Absent and empty differ on the wire only in that neither writes anything; readers keep the difference.
using MessageList = std::vector<MessagePtr>;

// The short type name of a message ("PqLogin"), or "" for none.
std::string GetMessageName(const MessageBase* message);

}  // namespace qel::Pellan::Core::Message
