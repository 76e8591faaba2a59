#pragma once

// The store's receipt of a completed purchase, nested in PqBuyCashProduct. It is no message and has no
// id. Its texts are the player's purchase evidence: they are never logged.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "protocol/message/market_type.h"
#include "protocol/message_fields.h"
#include "userdata/proto_contract.h"

namespace qel::Vrel::PellanSupport::GameCommon::Message {

struct ReceiptInfo {
    int64_t Tid = 0;
    MarketType Market = MarketType::None;
    float Price = 0;
    std::optional<std::string> ReceiptKey;
    std::optional<std::string> ReceiptEncrypted;
    std::optional<std::string> ReceiptJson;
    std::optional<std::string> StoreProductId;
    std::optional<std::string> Date;

    static auto Fields() {
        return std::tuple(
            WireField(1, "Tid", &ReceiptInfo::Tid), WireField(2, "Market", &ReceiptInfo::Market),
            WireField(3, "Price", &ReceiptInfo::Price), WireField(4, "ReceiptKey", &ReceiptInfo::ReceiptKey),
            WireField(5, "ReceiptEncrypted", &ReceiptInfo::ReceiptEncrypted),
            WireField(6, "ReceiptJson", &ReceiptInfo::ReceiptJson),
            WireField(7, "StoreProductId", &ReceiptInfo::StoreProductId), WireField(8, "Date", &ReceiptInfo::Date));
    }
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Message

template <>
struct qel::ProtoContract<qel::Vrel::PellanSupport::GameCommon::Message::ReceiptInfo>
    : qel::FieldListContract<qel::Vrel::PellanSupport::GameCommon::Message::ReceiptInfo> {};
