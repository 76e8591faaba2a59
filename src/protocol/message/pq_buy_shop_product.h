/*
 * Declares a session request with three numbers, which is sent inside include field 2103 and
 * followed by the login token.
 */
#pragma once

// Buys a shop product with gems.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "protocol/message/session_message_base.h"
#include "protocol/message_fields.h"
#include "userdata/proto_contract.h"

namespace qel::Vrel::PellanSupport::GameCommon::Message {

class PqBuyShopProduct final : public SessionMessageBase {
  public:
    static constexpr int IncludeField = 2103;

    int32_t ProductId = 0;
    uint64_t TransactionCount = 0;
    // The promotion the price was checked with.
    int32_t DiscountPromotion = 0;

    // The numbers go from 2 to 11, so the place in the tuple does not give the wire number. Each
    // number and its member must stay paired, or the peer would read one value as another.
    static auto Fields() {
        return std::tuple(WireField(1, "ProductId", &PqBuyShopProduct::ProductId),
                          WireField(2, "TransactionCount", &PqBuyShopProduct::TransactionCount),
                          WireField(11, "DiscountPromotion", &PqBuyShopProduct::DiscountPromotion));
    }
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Message

template <>
struct qel::ProtoContract<qel::Vrel::PellanSupport::GameCommon::Message::PqBuyShopProduct>
    : qel::FieldListContract<qel::Vrel::PellanSupport::GameCommon::Message::PqBuyShopProduct> {};
