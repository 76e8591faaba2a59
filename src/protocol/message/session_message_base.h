#pragma once

// The base of the ten requests sent after login: they carry the login token, which the request channel
// stamps on them before sending. On the wire the concrete class travels inside its include field (a
// number fixed per class, written first), followed by field 1 LoginToken when present.

#include <optional>
#include <string>
#include <tuple>

#include "protocol/message_base.h"
#include "protocol/message_fields.h"

namespace qel::Vrel::PellanSupport::GameCommon::Message {

class SessionMessageBase : public Pellan::Core::Message::MessageBase {
  public:
    std::optional<std::string> LoginToken;

    static auto Fields() { return std::tuple(WireField(1, "LoginToken", &SessionMessageBase::LoginToken)); }

  protected:
    SessionMessageBase() = default;
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Message
