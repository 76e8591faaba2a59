#pragma once

// PqLogin: a guest token, or a sign-in code of the game services with the device's guest token
// beside it, becomes a fresh login token, the server clock's sync record and the account's
// snapshot.
//
// Guest: the token must name a guest account (unknown: SaNoUser).
// Game services: the code must carry a valid signature of the shared secret, be younger than the
// settings' sign-in code lifetime and never have been used (else AuthenticationFail). A player
// signing in for the first time takes over the guest account of the linked guest token when that
// account has no player yet, and otherwise starts a new account. The reply's guest token is the
// linked one when it names a guest account, else empty.
// Other auth types are not served (FeatureNotSupported); None is a bad request (ParameterFail).

#include <memory>

#include "account_service.h"
#include "protocol/message/pc_user_context_overwrite.h"
#include "protocol/message/pq_login.h"
#include "protocol/message/pr_login.h"
#include "session.h"

namespace qel::server {

struct LoginOutcome {
    int32_t code = static_cast<int32_t>(ResultCode::Ok);
    std::shared_ptr<Vrel::PellanSupport::GameCommon::Message::PrLogin> reply;
    std::shared_ptr<Vrel::PellanSupport::GameCommon::Message::PcUserContextOverwrite> snapshot;
};

// Runs in the caller's transaction; the caller commits only an Ok outcome.
LoginOutcome HandleLogin(AccountStore::Transaction& tx, AccountService& accounts,
                         const Vrel::PellanSupport::GameCommon::Message::PqLogin& request);

}  // namespace qel::server
