/*
 * Declares a session request with one own field, the act; unlike PqRefreshReward it has no price,
 * hash or pass.
 */
#pragma once

// Refreshes the offered rewards after a watched ad.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "protocol/message/session_message_base.h"
#include "protocol/message_fields.h"
#include "userdata/proto_contract.h"

namespace qel::Vrel::PellanSupport::GameCommon::Message {

class PqRefreshRewardWithAd final : public SessionMessageBase {
  public:
    // The paid refresh uses 1003, so the bytes of one request fail to read as the other.
    static constexpr int IncludeField = 1004;

    int32_t Act = 0;

    static auto Fields() { return std::tuple(WireField(1, "Act", &PqRefreshRewardWithAd::Act)); }
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Message

template <>
struct qel::ProtoContract<qel::Vrel::PellanSupport::GameCommon::Message::PqRefreshRewardWithAd>
    : qel::FieldListContract<qel::Vrel::PellanSupport::GameCommon::Message::PqRefreshRewardWithAd> {};
