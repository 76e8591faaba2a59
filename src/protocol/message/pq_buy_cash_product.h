#pragma once

// Hands a completed store purchase and its receipt to the server.

#include <cstdint>
#include <optional>
#include <tuple>

#include "protocol/message/receipt_info.h"
#include "protocol/message/session_message_base.h"
#include "protocol/message_fields.h"
#include "userdata/proto_contract.h"

namespace qel::Vrel::PellanSupport::GameCommon::Message {

class PqBuyCashProduct final : public SessionMessageBase {
  public:
    static constexpr int IncludeField = 2104;

    int32_t ProductId = 0;
    std::optional<GameCommon::Message::ReceiptInfo> ReceiptInfo;
    // A purchase the store still held from an earlier run of the game.
    bool IsUnfinishedPurchase = false;

    static auto Fields() {
        return std::tuple(WireField(1, "ProductId", &PqBuyCashProduct::ProductId),
                          WireField(2, "ReceiptInfo", &PqBuyCashProduct::ReceiptInfo),
                          WireField(3, "IsUnfinishedPurchase", &PqBuyCashProduct::IsUnfinishedPurchase));
    }
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Message

template <>
struct qel::ProtoContract<qel::Vrel::PellanSupport::GameCommon::Message::PqBuyCashProduct>
    : qel::FieldListContract<qel::Vrel::PellanSupport::GameCommon::Message::PqBuyCashProduct> {};
