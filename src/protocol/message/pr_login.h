#pragma once

// The login result: the account's auth type, the login token of the session, the guest token (for a
// guest login) and the server clock's sync record, which is always written.

#include <optional>
#include <string>
#include <tuple>

#include "core/clock.h"
#include "protocol/message/auth_type.h"
#include "protocol/message/clock_sync_data_contract.h"
#include "protocol/message_base.h"
#include "protocol/message_fields.h"
#include "userdata/proto_contract.h"

namespace qel::Vrel::PellanSupport::GameCommon::Message {

class PrLogin final : public Pellan::Core::Message::MessageBase {
  public:
    AuthType WithAuthType = AuthType::None;
    std::optional<std::string> LoginToken;
    std::optional<std::string> GuestAuthToken;
    Clock::SyncData ClockSyncData;

    static auto Fields() {
        return std::tuple(WireField(1, "WithAuthType", &PrLogin::WithAuthType),
                          WireField(2, "LoginToken", &PrLogin::LoginToken),
                          WireField(3, "GuestAuthToken", &PrLogin::GuestAuthToken),
                          WireField(4, "ClockSyncData", &PrLogin::ClockSyncData));
    }
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Message

template <>
struct qel::ProtoContract<qel::Vrel::PellanSupport::GameCommon::Message::PrLogin>
    : qel::FieldListContract<qel::Vrel::PellanSupport::GameCommon::Message::PrLogin> {};
