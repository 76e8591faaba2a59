#pragma once

// The shared goods as a nested record of reply messages: all three fields always written, so an empty
// goods is 08 00 10 00 18 00.

#include <tuple>

#include "data/pellan_support/goods.h"
#include "protocol/message_fields.h"
#include "userdata/proto_contract.h"

template <>
struct qel::MessageFieldList<qel::Vrel::PellanSupport::GameCommon::Data::Goods> {
    using Goods = qel::Vrel::PellanSupport::GameCommon::Data::Goods;
    static auto Fields() {
        return std::tuple(WireField(1, "Type", &Goods::Type).Always(), WireField(2, "Value", &Goods::Value).Always(),
                          WireField(3, "ValueExtra", &Goods::ValueExtra).Always());
    }
};

template <>
struct qel::ProtoContract<qel::Vrel::PellanSupport::GameCommon::Data::Goods>
    : qel::FieldListContract<qel::Vrel::PellanSupport::GameCommon::Data::Goods> {};
