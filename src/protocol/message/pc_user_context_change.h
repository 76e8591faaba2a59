#pragma once

// A change set applied on top of the account.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "protocol/message_base.h"
#include "protocol/message_fields.h"
#include "userdata/proto_contract.h"

namespace qel::Vrel::PellanSupport::GameCommon::Message {

class PcUserContextChange final : public Pellan::Core::Message::MessageBase {
  public:
    // One change set of the account.
    std::optional<std::vector<uint8_t>> UserContextChange;

    static auto Fields() {
        return std::tuple(WireField(1, "UserContextChange", &PcUserContextChange::UserContextChange));
    }
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Message

template <>
struct qel::ProtoContract<qel::Vrel::PellanSupport::GameCommon::Message::PcUserContextChange>
    : qel::FieldListContract<qel::Vrel::PellanSupport::GameCommon::Message::PcUserContextChange> {};
