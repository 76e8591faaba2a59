/*
 * Declares a session request that names a product, its store and the outcome; the login token
 * comes from the base class.
 */
#pragma once

// Reports the end of a store purchase, successful or not.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "protocol/message/market_type.h"
#include "protocol/message/session_message_base.h"
#include "protocol/message_fields.h"
#include "userdata/proto_contract.h"

namespace qel::Vrel::PellanSupport::GameCommon::Message {

class PqBuyCashProductFinish final : public SessionMessageBase {
  public:
    // Differs from 2101 of the prepare request and 2104 of the receipt request, so that
    // ReadSession can reject the bytes of either.
    static constexpr int IncludeField = 2102;

    int32_t ProductId = 0;
    MarketType Market = MarketType::None;
    // Stays false until set, so success has to be stated explicitly.
    bool IsSuccess = false;

    static auto Fields() {
        return std::tuple(WireField(1, "ProductId", &PqBuyCashProductFinish::ProductId),
                          WireField(2, "Market", &PqBuyCashProductFinish::Market),
                          WireField(3, "IsSuccess", &PqBuyCashProductFinish::IsSuccess));
    }
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Message

template <>
struct qel::ProtoContract<qel::Vrel::PellanSupport::GameCommon::Message::PqBuyCashProductFinish>
    : qel::FieldListContract<qel::Vrel::PellanSupport::GameCommon::Message::PqBuyCashProductFinish> {};
