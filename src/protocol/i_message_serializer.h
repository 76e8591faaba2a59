#pragma once

// The body codec seam of the frame: a message's fields with no length prefix of their own.

#include <span>

#include "core/type_info.h"
#include "platform/wire/wire_writer.h"
#include "protocol/message_base.h"

namespace qel::Pellan::Core::Message {

class IMessageSerializer {
  public:
    virtual ~IMessageSerializer() = default;

    // Appends the message's fields. Fails (and leaves what it wrote) for a message it cannot write.
    virtual void Serialize(platform::wire::WireWriter& dest, const MessageBase& value) = 0;
    // Reads every byte of `source` into `value`, or into a new instance of `type` when `value` is null,
    // and returns it. Malformed bytes fail.
    virtual MessagePtr Deserialize(std::span<const uint8_t> source, MessagePtr value, const TypeInfo& type) = 0;
};

}  // namespace qel::Pellan::Core::Message
