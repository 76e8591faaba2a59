/*
 * Declares a session request with a single optional hash; the catalogue wraps it in include field
 * 2001 and adds the login token after it.
 */
#pragma once

// Opens the shop, with the account hash.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "protocol/message/session_message_base.h"
#include "protocol/message_fields.h"
#include "userdata/proto_contract.h"

namespace qel::Vrel::PellanSupport::GameCommon::Message {

class PqEnterShop final : public SessionMessageBase {
  public:
    static constexpr int IncludeField = 2001;

    // Absent until the sender fills it in; nothing here computes it.
    std::optional<std::vector<uint8_t>> UcHash;

    static auto Fields() { return std::tuple(WireField(1, "UcHash", &PqEnterShop::UcHash)); }
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Message

template <>
struct qel::ProtoContract<qel::Vrel::PellanSupport::GameCommon::Message::PqEnterShop>
    : qel::FieldListContract<qel::Vrel::PellanSupport::GameCommon::Message::PqEnterShop> {};
