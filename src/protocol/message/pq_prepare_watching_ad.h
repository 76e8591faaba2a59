/*
 * Declares a session request with one optional hash as its own field and the login token inherited
 * from the base.
 */
#pragma once

// Announces a rewarded ad about to be watched in the shop.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "protocol/message/session_message_base.h"
#include "protocol/message_fields.h"
#include "userdata/proto_contract.h"

namespace qel::Vrel::PellanSupport::GameCommon::Message {

class PqPrepareWatchingAd final : public SessionMessageBase {
  public:
    // The outer wire field that holds Hash. Inside it Hash is field 1, while outside it field 1 is
    // the login token.
    static constexpr int IncludeField = 1001;

    std::optional<std::vector<uint8_t>> Hash;

    static auto Fields() { return std::tuple(WireField(1, "Hash", &PqPrepareWatchingAd::Hash)); }
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Message

template <>
struct qel::ProtoContract<qel::Vrel::PellanSupport::GameCommon::Message::PqPrepareWatchingAd>
    : qel::FieldListContract<qel::Vrel::PellanSupport::GameCommon::Message::PqPrepareWatchingAd> {};
