#pragma once

// What a request handler works with: the open transaction, the account the login token led to
// (with a tracker attached, so every change becomes the reply's PcUserContextChange), and the
// server's parts. A handler answers with a result code and at most one reply message; the
// gateway keeps the changes only when the code is Ok.

#include <cstdint>
#include <memory>

#include "account_service.h"
#include "account_store.h"
#include "data/pellan_support/result_code.h"
#include "protocol/message_base.h"
#include "server_settings.h"

namespace qel::server {

using ResultCode = Vrel::PellanSupport::GameCommon::Data::ResultCode;

struct HandlerResult {
    int32_t code = static_cast<int32_t>(ResultCode::Ok);
    Pellan::Core::Message::MessagePtr message;

    HandlerResult() = default;
    HandlerResult(ResultCode result) : code(static_cast<int32_t>(result)) {}  // NOLINT: reads as a code
    HandlerResult(ResultCode result, Pellan::Core::Message::MessagePtr reply)
        : code(static_cast<int32_t>(result)), message(std::move(reply)) {}
    bool Ok() const { return code == static_cast<int32_t>(ResultCode::Ok); }
};

struct Session {
    AccountStore::Transaction& tx;
    AccountService& accounts;
    const ServerSettings& settings;
    int64_t accountId = 0;
    Account& account;
};

}  // namespace qel::server
