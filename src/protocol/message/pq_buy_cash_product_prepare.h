/*
 * Declares a session request whose own fields travel inside include field 2101, with the inherited
 * login token outside it.
 */
#pragma once

// Announces a store purchase before the store is asked.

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

class PqBuyCashProductPrepare final : public SessionMessageBase {
  public:
    static constexpr int IncludeField = 2101;

    int32_t ProductId = 0;
    // None until the sender picks a store.
    MarketType Market = MarketType::None;
    // Both texts start absent, which std::optional keeps apart from an empty text.
    std::optional<std::string> PlatformId;
    std::optional<std::string> LanguageCode;

    // Numbers 1 to 4 belong to this request alone; they cannot clash with field 1 LoginToken,
    // because that one is written at the outer level.
    static auto Fields() {
        return std::tuple(WireField(1, "ProductId", &PqBuyCashProductPrepare::ProductId),
                          WireField(2, "Market", &PqBuyCashProductPrepare::Market),
                          WireField(3, "PlatformId", &PqBuyCashProductPrepare::PlatformId),
                          WireField(4, "LanguageCode", &PqBuyCashProductPrepare::LanguageCode));
    }
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Message

template <>
struct qel::ProtoContract<qel::Vrel::PellanSupport::GameCommon::Message::PqBuyCashProductPrepare>
    : qel::FieldListContract<qel::Vrel::PellanSupport::GameCommon::Message::PqBuyCashProductPrepare> {};
