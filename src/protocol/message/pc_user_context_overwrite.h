/*
 * Declares a message with one optional byte field; the snapshot is carried as raw bytes and not
 * parsed here.
 */
#pragma once

// Replaces the whole account (it comes with the login reply).

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "protocol/message_base.h"
#include "protocol/message_fields.h"
#include "userdata/proto_contract.h"

namespace qel::Vrel::PellanSupport::GameCommon::Message {

// A plain message, not a session one: the catalogue writes its field at the top level, without an
// include field or login token.
class PcUserContextOverwrite final : public Pellan::Core::Message::MessageBase {
  public:
    // The account snapshot bytes.
    std::optional<std::vector<uint8_t>> UserContext;

    static auto Fields() { return std::tuple(WireField(1, "UserContext", &PcUserContextOverwrite::UserContext)); }
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Message

template <>
struct qel::ProtoContract<qel::Vrel::PellanSupport::GameCommon::Message::PcUserContextOverwrite>
    : qel::FieldListContract<qel::Vrel::PellanSupport::GameCommon::Message::PcUserContextOverwrite> {};
