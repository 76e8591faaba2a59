#pragma once

// Login with the signed-in identity.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "protocol/message/auth_type.h"
#include "protocol/message_base.h"
#include "protocol/message_fields.h"
#include "userdata/proto_contract.h"

namespace qel::Vrel::PellanSupport::GameCommon::Message {

class PqLogin final : public Pellan::Core::Message::MessageBase {
  public:
    GameCommon::Message::AuthType AuthType = GameCommon::Message::AuthType::None;
    std::optional<std::string> AuthToken;
    // The stored guest token, so a platform sign-in can take over a guest account.
    std::optional<std::string> LinkedGuestAuthToken;

    static auto Fields() {
        return std::tuple(WireField(1, "AuthType", &PqLogin::AuthType), WireField(2, "AuthToken", &PqLogin::AuthToken),
                          WireField(101, "LinkedGuestAuthToken", &PqLogin::LinkedGuestAuthToken));
    }
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Message

template <>
struct qel::ProtoContract<qel::Vrel::PellanSupport::GameCommon::Message::PqLogin>
    : qel::FieldListContract<qel::Vrel::PellanSupport::GameCommon::Message::PqLogin> {};
