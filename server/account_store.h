#pragma once

// The server's store: one SQLite database in WAL mode with full sync, so that a request whose
// transaction committed survives a crash of the process or of the machine, and one that did
// not commit leaves no trace.
//
// Tokens are kept only as SHA-256 hashes of their text (a stolen database logs nobody in),
// redeemed receipts and used sign-in codes under a unique key (each counts once).
//
// All work goes through a Transaction, which holds the store for itself: requests are applied
// one at a time, each as one unit that is kept or dropped whole, whatever thread the HTTP server
// runs it on. Requests that queue up behind each other share one commit (one flush to the disk),
// and each returns from Commit only once that commit is on the disk, so an answer is never sent
// for a change a crash could still take back.
//
//   AccountStore::Transaction tx = store.Begin();
//   auto snapshot = tx.LoadSnapshot(account);
//   ... tx.SaveSnapshot(account, bytes, now);
//   tx.Commit();  // without it the destructor rolls the request's changes back

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crypto/digest.h"

struct sqlite3;

namespace qel::server {

using TokenHash = platform::crypto::Sha256Digest;

TokenHash HashToken(std::string_view token);

class AccountStore {
  public:
    class Transaction;

    // Opens the database, creating it and its tables when missing. std::runtime_error naming
    // the file when it cannot be opened or is not a store of this server.
    explicit AccountStore(const std::filesystem::path& file);
    ~AccountStore();
    AccountStore(const AccountStore&) = delete;
    AccountStore& operator=(const AccountStore&) = delete;

    // Waits until no other transaction runs, then begins one.
    Transaction Begin();

  private:
    friend class Transaction;
    struct Statements;

    // Ends one request's turn with the store (the lock held): commits the batch when nobody else
    // waits for the store, then waits until the request's batch is committed. False when the
    // batch did not reach the disk.
    bool EndTurn(std::unique_lock<std::mutex>& lock, uint64_t batch);
    void CommitBatch();

    std::mutex _mutex;
    sqlite3* _db = nullptr;
    std::unique_ptr<Statements> _statements;

    // Threads waiting for the store; read without the lock.
    std::atomic<int> _waiting = 0;
    // The batch: one SQLite transaction holding the requests that queued up for one commit.
    bool _batchOpen = false;
    uint64_t _batch = 0;
    int _batchRequests = 0;
    uint64_t _committedBatch = 0;
    std::set<uint64_t> _lostBatches;
    std::condition_variable _batchCommitted;
};

class AccountStore::Transaction {
  public:
    Transaction(Transaction&& other) noexcept;
    Transaction& operator=(Transaction&&) = delete;
    ~Transaction();

    // Keeps the request's changes and returns once they are on the disk; the transaction is then
    // over. std::runtime_error when the commit failed: nothing of the request was kept.
    void Commit();

    // Accounts: their snapshot bytes, and a unique tag shown to the player.
    int64_t CreateAccount(std::string_view tag, std::span<const uint8_t> snapshot, int64_t nowUnix);
    bool TagExists(std::string_view tag);
    std::optional<std::vector<uint8_t>> LoadSnapshot(int64_t account);
    void SaveSnapshot(int64_t account, std::span<const uint8_t> snapshot, int64_t nowUnix);

    void AddGuestToken(const TokenHash& token, int64_t account);
    std::optional<int64_t> FindGuestToken(const TokenHash& token);

    void AddLoginToken(const TokenHash& token, int64_t account, int64_t expiresUnix);
    // The account of a login token that has not expired.
    std::optional<int64_t> FindLoginToken(const TokenHash& token, int64_t nowUnix);
    void DeleteExpiredLoginTokens(int64_t nowUnix);

    // Platform players and the account each signs in to.
    std::optional<int64_t> FindPlatformPlayer(std::string_view player);
    bool AccountHasPlatformPlayer(int64_t account);
    void LinkPlatformPlayer(std::string_view player, int64_t account);

    // A one-time sign-in code; false when it was used before.
    bool UseSignInCode(const TokenHash& code, int64_t expiresUnix);
    void DeleteExpiredSignInCodes(int64_t nowUnix);

    // A store receipt, redeemed once across every account; false when it was redeemed before.
    bool RedeemReceipt(int32_t market, const TokenHash& receipt, int64_t account, int32_t product, int64_t nowUnix);
    // Records the end of the latest unfinished purchase of the product; false when there is none.
    bool FinishPurchase(int64_t account, int32_t market, int32_t product, bool consumed, int64_t nowUnix);

    // The announcement of a rewarded ad about to be watched, taken back by its reward.
    void SetAdPrepared(int64_t account, int64_t nowUnix);
    std::optional<int64_t> TakeAdPrepared(int64_t account);

  private:
    friend class AccountStore;
    explicit Transaction(AccountStore& store);

    AccountStore* _store;
    std::unique_lock<std::mutex> _lock;
    uint64_t _batch = 0;  // 0: the request joined no batch
    bool _open = false;   // the request's savepoint is open
};

}  // namespace qel::server
