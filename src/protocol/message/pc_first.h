#pragma once

// The empty message the server may push first; nothing handles it.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "protocol/message_base.h"
#include "protocol/message_fields.h"
#include "userdata/proto_contract.h"

namespace qel::Vrel::PellanSupport::GameCommon::Message {

class PcFirst final : public Pellan::Core::Message::MessageBase {
  public:
    static auto Fields() { return std::tuple(); }
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Message

template <>
struct qel::ProtoContract<qel::Vrel::PellanSupport::GameCommon::Message::PcFirst>
    : qel::FieldListContract<qel::Vrel::PellanSupport::GameCommon::Message::PcFirst> {};
