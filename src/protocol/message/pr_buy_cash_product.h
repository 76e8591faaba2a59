#pragma once

// The goods a store purchase granted.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "data/pellan_support/goods.h"
#include "protocol/message/goods_contract.h"
#include "protocol/message_base.h"
#include "protocol/message_fields.h"
#include "userdata/proto_contract.h"

namespace qel::Vrel::PellanSupport::GameCommon::Message {

class PrBuyCashProduct final : public Pellan::Core::Message::MessageBase {
  public:
    // Absent when the reply carries no goods field at all.
    std::optional<std::vector<Data::Goods>> Goods;

    static auto Fields() { return std::tuple(WireField(1, "Goods", &PrBuyCashProduct::Goods)); }
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Message

template <>
struct qel::ProtoContract<qel::Vrel::PellanSupport::GameCommon::Message::PrBuyCashProduct>
    : qel::FieldListContract<qel::Vrel::PellanSupport::GameCommon::Message::PrBuyCashProduct> {};
