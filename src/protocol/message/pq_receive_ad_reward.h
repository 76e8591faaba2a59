#pragma once

// Claims the reward of a watched shop ad.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "protocol/message/session_message_base.h"
#include "protocol/message_fields.h"
#include "userdata/proto_contract.h"

namespace qel::Vrel::PellanSupport::GameCommon::Message {

class PqReceiveAdReward final : public SessionMessageBase {
  public:
    static constexpr int IncludeField = 2201;

    // The hash of the account's rewarded-ad records.
    std::optional<std::vector<uint8_t>> Hash;

    static auto Fields() { return std::tuple(WireField(1, "Hash", &PqReceiveAdReward::Hash)); }
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Message

template <>
struct qel::ProtoContract<qel::Vrel::PellanSupport::GameCommon::Message::PqReceiveAdReward>
    : qel::FieldListContract<qel::Vrel::PellanSupport::GameCommon::Message::PqReceiveAdReward> {};
