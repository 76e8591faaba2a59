/*
 * Declares a reply without fields, so its arrival is all the information it brings.
 */
#pragma once

// The empty acknowledgement of a purchase announcement.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "protocol/message_base.h"
#include "protocol/message_fields.h"
#include "userdata/proto_contract.h"

namespace qel::Vrel::PellanSupport::GameCommon::Message {

class PrBuyCashProductPrepare final : public Pellan::Core::Message::MessageBase {
  public:
    // The empty tuple states that there is nothing to write, and lets the catalogue register the
    // class through the same template as the others.
    static auto Fields() { return std::tuple(); }
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Message

template <>
struct qel::ProtoContract<qel::Vrel::PellanSupport::GameCommon::Message::PrBuyCashProductPrepare>
    : qel::FieldListContract<qel::Vrel::PellanSupport::GameCommon::Message::PrBuyCashProductPrepare> {};
