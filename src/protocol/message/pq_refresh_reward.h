/*
 * Declares a session request that carries an act, a price, a hash and a free-pass id, nested in
 * include field 1003.
 */
#pragma once

// Pays gems (or a free pass) to refresh the offered rewards.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "protocol/message/session_message_base.h"
#include "protocol/message_fields.h"
#include "userdata/proto_contract.h"

namespace qel::Vrel::PellanSupport::GameCommon::Message {

class PqRefreshReward final : public SessionMessageBase {
  public:
    static constexpr int IncludeField = 1003;

    int32_t Act = 0;
    // Price and FreePass are filled independently; keeping the price at 0 with a pass is up to the
    // sender.
    int32_t Price = 0;
    std::optional<std::vector<uint8_t>> UserHash;
    // A free-pass package id; the price is 0 then.
    int32_t FreePass = 0;

    // FreePass has wire number 11 although it is fourth in the tuple, so numbers cannot be taken
    // from the order.
    static auto Fields() {
        return std::tuple(WireField(1, "Act", &PqRefreshReward::Act), WireField(2, "Price", &PqRefreshReward::Price),
                          WireField(3, "UserHash", &PqRefreshReward::UserHash),
                          WireField(11, "FreePass", &PqRefreshReward::FreePass));
    }
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Message

template <>
struct qel::ProtoContract<qel::Vrel::PellanSupport::GameCommon::Message::PqRefreshReward>
    : qel::FieldListContract<qel::Vrel::PellanSupport::GameCommon::Message::PqRefreshReward> {};
