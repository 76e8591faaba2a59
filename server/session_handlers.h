#pragma once

// The handlers of the requests sent after login, by the request's exact message type.

#include <functional>
#include <typeindex>

#include "protocol/message_base.h"
#include "session.h"

namespace qel::server {

using SessionHandler =
    std::function<HandlerResult(Session& session, const Pellan::Core::Message::MessageBase& request)>;

// Null for a message type no handler answers.
const SessionHandler* FindSessionHandler(std::type_index type);

}  // namespace qel::server
