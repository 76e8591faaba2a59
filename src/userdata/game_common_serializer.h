#pragma once

// The serializer model of all messages and account types: a type's message is its
// ProtoContract (proto_contract.h; the account's are in user_context_contracts.h, the
// protocol's messages declare theirs beside them). One instance serves every conversion and
// keeps no state between calls.
//
//   GameCommonSerializer model;
//   std::vector<uint8_t> bytes = model.Serialize(context);     // the bare fields, no outer key
//   auto copy = std::make_shared<TrackableUserContext>();
//   model.Deserialize(bytes, *copy);                            // WireFormatError on bad bytes
//
// A dictionary, which has no contract of its own, is written by UserContextIO as a pair list:
// each entry as field 1 holding the entry's message.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/wire/wire_reader.h"
#include "platform/wire/wire_writer.h"
#include "userdata/proto_contract.h"

namespace qel {

class GameCommonSerializer {
  public:
    // Date-times travel without their kind.
    static constexpr bool SerializeDateTimeKind() { return false; }

    // The value's fields; InvalidOperationError for a value of a derived type or an
    // enumeration value outside its list.
    template <ProtoMessage T>
    void Serialize(const T& value, platform::wire::WireWriter& writer) const {
        proto::WriteBody(writer, value);
    }
    template <ProtoMessage T>
    std::vector<uint8_t> Serialize(const T& value) const {
        platform::wire::WireWriter writer;
        Serialize(value, writer);
        return std::move(writer).TakeBytes();
    }

    // Reads every field of the message into value. Empty bytes leave it as it is.
    template <ProtoMessage T>
    void Deserialize(platform::wire::WireReader& reader, T& value) const {
        ProtoContract<T>::Read(value, reader);
    }
    template <ProtoMessage T>
    void Deserialize(std::span<const uint8_t> bytes, T& value) const {
        platform::wire::WireReader reader(bytes);
        Deserialize(reader, value);
    }
};

}  // namespace qel
