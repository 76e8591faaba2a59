/*
 * Makes accounts and moves them between their in-memory form and the snapshot bytes in the store.
 * The account methods work inside a transaction the caller opened and must commit; SignUpGuest
 * alone opens and commits its own. Failures are thrown, so an uncommitted transaction undoes
 * everything on the way out.
 */
#include "account_service.h"

#include <stdexcept>

#include "core/clock.h"
#include "new_account.h"
#include "platform/crypto/secure_random.h"
#include "userdata/user_context_io.h"
#include "userdata/vrel_user_extensions.h"

namespace qel::server {

std::string MakeToken() {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string token;
    for (const uint8_t byte : platform::crypto::SecureRandomBytes(32)) {
        // The high half goes first: byte 0xA7 becomes "a7".
        token += kDigits[byte >> 4];
        token += kDigits[byte & 0xF];
    }
    return token;
}

int64_t NowUnix() {
    return Clock::UtcNow().ToUnixMilliseconds() / 1000;
}

std::string AccountService::NewTag(AccountStore::Transaction& tx) {
    // No 0/O or 1/I: the tag is read out by people.
    static constexpr char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    for (;;) {
        std::string tag;
        // 256 is 8 times 32, so the remainder favours no character.
        for (const uint8_t byte : platform::crypto::SecureRandomBytes(8)) tag += kAlphabet[byte % 32];
        if (!tx.TagExists(tag)) return tag;
    }
}

// Both dates in the new account come from one clock reading and cannot disagree. The snapshot is
// encoded before the insert, so an account that cannot be written leaves no row.
int64_t AccountService::CreateAccount(AccountStore::Transaction& tx) {
    const Clock::Now now = Clock::Take();
    const auto account = MakeNewAccount(_settings.newAccount, NewTag(tx), now.Utc(), now.DateLine());
    const std::vector<uint8_t> snapshot = Vrel::UserContextIO::SaveToBytes(account.get());
    if (snapshot.empty()) throw std::runtime_error("AccountService: a new account cannot be written");
    return tx.CreateAccount(*account->User()->Tag(), snapshot, NowUnix());
}

std::string AccountService::SignUpGuest() {
    AccountStore::Transaction tx = _store.Begin();
    const int64_t account = CreateAccount(tx);
    std::string token = MakeToken();
    // Only the hash is stored; the returned token cannot be had from the store again.
    tx.AddGuestToken(HashToken(token), account);
    tx.Commit();
    return token;
}

std::shared_ptr<Account> AccountService::Load(AccountStore::Transaction& tx, int64_t account) {
    const auto snapshot = tx.LoadSnapshot(account);
    if (!snapshot) throw std::runtime_error("AccountService: no account " + std::to_string(account));
    return Vrel::UserContextIO::LoadFromBytes(*snapshot);
}

void AccountService::Save(AccountStore::Transaction& tx, int64_t account, const Account& context) {
    const std::vector<uint8_t> snapshot = Vrel::UserContextIO::SaveToBytes(&context);
    // An account that cannot be written is never stored as empty bytes.
    if (snapshot.empty())
        throw std::runtime_error("AccountService: account " + std::to_string(account) + " cannot be written");
    // SaveSnapshot throws when the account has no row.
    tx.SaveSnapshot(account, snapshot, NowUnix());
}

}  // namespace qel::server
