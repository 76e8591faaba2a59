#pragma once

// Accounts as the request handlers use them: made, loaded from and saved to the store through
// the same snapshot codec the client reads, and the credentials that lead to them.

#include <cstdint>
#include <memory>
#include <string>

#include "account_store.h"
#include "server_settings.h"
#include "userdata/trackable_user_context.h"

namespace qel::server {

using Account = Vrel::PellanSupport::GameCommon::Model::TrackableUserContext;

// 32 random bytes as 64 lower-case hexadecimal characters.
std::string MakeToken();

// The server's clock in Unix seconds (Clock::UtcNow).
int64_t NowUnix();

class AccountService {
  public:
    AccountService(const ServerSettings& settings, AccountStore& store) : _settings(settings), _store(store) {}

    AccountStore& Store() { return _store; }
    const ServerSettings& Settings() const { return _settings; }

    // A new account with the starting goods of the settings; returns its id.
    int64_t CreateAccount(AccountStore::Transaction& tx);
    // A new guest account and its guest token, committed.
    std::string SignUpGuest();

    // The stored account; std::runtime_error when it is missing or its bytes do not read.
    std::shared_ptr<Account> Load(AccountStore::Transaction& tx, int64_t account);
    void Save(AccountStore::Transaction& tx, int64_t account, const Account& context);

  private:
    std::string NewTag(AccountStore::Transaction& tx);

    const ServerSettings& _settings;
    AccountStore& _store;
};

}  // namespace qel::server
