#pragma once

// The frame's body codec over the serializer model: each message through its entry in the catalogue.

#include "protocol/i_message_serializer.h"
#include "userdata/game_common_serializer.h"

namespace qel {

class ProtoBufMessageSerializer final : public Pellan::Core::Message::IMessageSerializer {
  public:
    explicit ProtoBufMessageSerializer(GameCommonSerializer model = {}) : _model(model) {}

    // InvalidOperationError for a type outside the catalogue or an enumeration value outside its list.
    void Serialize(platform::wire::WireWriter& dest, const Pellan::Core::Message::MessageBase& value) override;
    // WireFormatError for malformed bytes; InvalidOperationError for a type outside the catalogue or a
    // value of another type than `type`.
    Pellan::Core::Message::MessagePtr Deserialize(std::span<const uint8_t> source,
                                                  Pellan::Core::Message::MessagePtr value,
                                                  const TypeInfo& type) override;

  private:
    GameCommonSerializer _model;
};

}  // namespace qel
