/*
 * Keeps accounts, tokens, receipts and ad watches in SQLite over one connection, and lets requests
 * share commits, since each commit waits for the disk. A Transaction holds the store's mutex while
 * it works, inside its own savepoint within a batch that may span several requests. Commit keeps
 * the savepoint's writes and the destructor undoes those of an uncommitted request; both then go
 * through EndTurn, which commits the batch or leaves that to a waiting request, and returns once
 * the batch is settled. The prepared statements are shared too, so they may be used only under the
 * mutex.
 */
#include "account_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <utility>

namespace qel::server {
namespace {

// Kept in the file's user_version, which is 0 in a new database; the constructor refuses other
// values.
constexpr int kSchemaVersion = 1;

// This runs at every start. IF NOT EXISTS leaves a table that is already there untouched, so a
// column changed here does not reach an existing file. Tokens, sign-in codes and receipts are kept
// as hashes, and a receipt's finished_at stays NULL until FinishPurchase fills it.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts(
    id INTEGER PRIMARY KEY,
    tag TEXT NOT NULL UNIQUE,
    snapshot BLOB NOT NULL,
    created_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS guest_tokens(
    token_hash BLOB PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id));
CREATE TABLE IF NOT EXISTS login_tokens(
    token_hash BLOB PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    expires_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS login_tokens_expiry ON login_tokens(expires_at);
CREATE TABLE IF NOT EXISTS platform_players(
    player_id TEXT PRIMARY KEY,
    account_id INTEGER NOT NULL UNIQUE REFERENCES accounts(id));
CREATE TABLE IF NOT EXISTS used_sign_in_codes(
    code_hash BLOB PRIMARY KEY,
    expires_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS receipts(
    market INTEGER NOT NULL,
    receipt_hash BLOB NOT NULL,
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    product_id INTEGER NOT NULL,
    redeemed_at INTEGER NOT NULL,
    finished_at INTEGER,
    consumed INTEGER,
    PRIMARY KEY(market, receipt_hash));
CREATE INDEX IF NOT EXISTS receipts_account ON receipts(account_id, product_id, market);
CREATE TABLE IF NOT EXISTS ad_watches(
    account_id INTEGER PRIMARY KEY REFERENCES accounts(id),
    prepared_at INTEGER NOT NULL);
)sql";

// The message belongs to the connection's latest call, so Fail must come before any other SQLite
// call.
[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    throw std::runtime_error("AccountStore: " + what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

void Execute(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // The text is copied first because SQLite allocated the message and it has to be freed
        // before the throw.
        const std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        throw std::runtime_error(std::string("AccountStore: ") + text);
    }
}

// One prepared statement, reset before every use.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) : _db(db) {
        // On failure SQLite sets the statement to null, so the throw leaves nothing to finalize
        // even though the destructor will not run.
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &_statement, nullptr) != SQLITE_OK)
            Fail(db, std::string("cannot prepare ") + sql);
    }
    ~Statement() { sqlite3_finalize(_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Starts a new round: bindings go back to NULL and the next Bind fills parameter 1. Without
    // it, values would be bound after those of the last use.
    Statement& Use() {
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
        _index = 0;
        return *this;
    }
    // SQLite numbers parameters from 1, hence the increment before use. The chained Bind calls
    // must follow the order of the question marks in the SQL.
    Statement& Bind(int64_t value) {
        Check(sqlite3_bind_int64(_statement, ++_index, value));
        return *this;
    }
    Statement& Bind(std::string_view text) {
        // SQLITE_TRANSIENT makes SQLite copy the value, so the caller's buffer need not outlive
        // this call.
        Check(sqlite3_bind_text(_statement, ++_index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(std::span<const uint8_t> bytes) {
        // A zero-length blob must still be a blob, not NULL.
        static const uint8_t kEmpty = 0;
        Check(sqlite3_bind_blob(_statement, ++_index, bytes.empty() ? &kEmpty : bytes.data(),
                                static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(const TokenHash& hash) { return Bind(std::span<const uint8_t>(hash)); }

    // True while a row is there; the statement is done after false.
    bool Step() {
        const int result = sqlite3_step(_statement);
        if (result == SQLITE_ROW) return true;
        if (result == SQLITE_DONE) return false;
        Fail(_db, "statement failed");
    }
    // Runs a statement that may break a unique key; false when it did.
    bool StepUnique() {
        const int result = sqlite3_step(_statement);
        if (result == SQLITE_DONE) return true;
        // The low byte is the general code: a broken unique key gives 2067, and 2067 & 0xFF is 19,
        // SQLITE_CONSTRAINT. A foreign key failure (787) has the same low byte but means a missing
        // account, not a duplicate, so it is thrown. This relies on the extended result codes the
        // constructor turns on.
        if ((result & 0xFF) == SQLITE_CONSTRAINT && result != SQLITE_CONSTRAINT_FOREIGNKEY) {
            sqlite3_reset(_statement);
            return false;
        }
        Fail(_db, "statement failed");
    }
    // For statements that yield no rows; a broken unique key throws here, unlike in StepUnique.
    void Run() {
        if (Step()) Fail(_db, "statement returned rows");
    }

    // Single-row queries. Each resets the statement after reading: a statement left on a row
    // would keep a read snapshot open past the transaction, and the next write would be refused.
    bool Exists() {
        const bool found = Step();
        sqlite3_reset(_statement);
        return found;
    }
    std::optional<int64_t> Int() {
        std::optional<int64_t> value;
        if (Step()) value = sqlite3_column_int64(_statement, 0);
        sqlite3_reset(_statement);
        return value;
    }
    std::optional<std::vector<uint8_t>> Blob() {
        std::optional<std::vector<uint8_t>> value;
        if (Step()) {
            const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(_statement, 0));
            const int size = sqlite3_column_bytes(_statement, 0);
            // SQLite returns a null pointer for a zero-length blob. That gives an empty vector,
            // while a missing row gives no value. The bytes are copied because the reset below
            // ends the pointer's life.
            value = data ? std::vector<uint8_t>(data, data + size) : std::vector<uint8_t>{};
        }
        sqlite3_reset(_statement);
        return value;
    }
    // The count belongs to the connection's last finished write, so read it right after Run.
    int Changes() const { return sqlite3_changes(_db); }

  private:
    void Check(int result) const {
        if (result != SQLITE_OK) Fail(_db, "cannot bind a value");
    }

    sqlite3* _db;
    sqlite3_stmt* _statement = nullptr;
    int _index = 0;
};

}  // namespace

// The hash has no salt: the same token must give the same bytes each time, since lookups go by the
// hash.
TokenHash HashToken(std::string_view token) {
    return platform::crypto::Sha256(token);
}

// Every statement a request uses, prepared once. The tables must exist before this is built, and
// it must be destroyed before the connection closes.
struct AccountStore::Statements {
    explicit Statements(sqlite3* db)
        : begin(db, "BEGIN IMMEDIATE"),
          commit(db, "COMMIT"),
          rollback(db, "ROLLBACK"),
          savepoint(db, "SAVEPOINT request"),
          release(db, "RELEASE request"),
          rollbackRequest(db, "ROLLBACK TO request"),
          createAccount(db, "INSERT INTO accounts(tag, snapshot, created_at, updated_at) VALUES(?, ?, ?, ?)"),
          tagExists(db, "SELECT 1 FROM accounts WHERE tag = ?"),
          loadSnapshot(db, "SELECT snapshot FROM accounts WHERE id = ?"),
          saveSnapshot(db, "UPDATE accounts SET snapshot = ?, updated_at = ? WHERE id = ?"),
          addGuestToken(db, "INSERT INTO guest_tokens(token_hash, account_id) VALUES(?, ?)"),
          findGuestToken(db, "SELECT account_id FROM guest_tokens WHERE token_hash = ?"),
          addLoginToken(db, "INSERT INTO login_tokens(token_hash, account_id, expires_at) VALUES(?, ?, ?)"),
          findLoginToken(db, "SELECT account_id FROM login_tokens WHERE token_hash = ? AND expires_at > ?"),
          deleteLoginTokens(db, "DELETE FROM login_tokens WHERE expires_at <= ?"),
          findPlayer(db, "SELECT account_id FROM platform_players WHERE player_id = ?"),
          accountHasPlayer(db, "SELECT 1 FROM platform_players WHERE account_id = ?"),
          linkPlayer(db, "INSERT INTO platform_players(player_id, account_id) VALUES(?, ?)"),
          useCode(db, "INSERT INTO used_sign_in_codes(code_hash, expires_at) VALUES(?, ?)"),
          deleteCodes(db, "DELETE FROM used_sign_in_codes WHERE expires_at <= ?"),
          redeemReceipt(db,
                        "INSERT INTO receipts(market, receipt_hash, account_id, product_id, redeemed_at) "
                        "VALUES(?, ?, ?, ?, ?)"),
          finishPurchase(db,
                         "UPDATE receipts SET finished_at = ?, consumed = ? WHERE rowid = ("
                         "SELECT rowid FROM receipts WHERE account_id = ? AND market = ? AND product_id = ? "
                         "AND finished_at IS NULL ORDER BY redeemed_at DESC, rowid DESC LIMIT 1)"),
          setAdPrepared(db, "INSERT OR REPLACE INTO ad_watches(account_id, prepared_at) VALUES(?, ?)"),
          findAdPrepared(db, "SELECT prepared_at FROM ad_watches WHERE account_id = ?"),
          deleteAdPrepared(db, "DELETE FROM ad_watches WHERE account_id = ?") {}

    Statement begin, commit, rollback;
    // One savepoint name is enough, as the mutex lets one request work at a time and each removes
    // its savepoint before the next sets one.
    Statement savepoint, release, rollbackRequest;
    Statement createAccount, tagExists, loadSnapshot, saveSnapshot;
    Statement addGuestToken, findGuestToken;
    Statement addLoginToken, findLoginToken, deleteLoginTokens;
    Statement findPlayer, accountHasPlayer, linkPlayer;
    Statement useCode, deleteCodes;
    Statement redeemReceipt, finishPurchase;
    Statement setAdPrepared, findAdPrepared, deleteAdPrepared;
};

namespace {

// The database holds every account's tokens: the file and the journal files SQLite makes beside it
// (which take the file's mode) are 0600, and a directory made for them 0700. A directory that
// already exists is left as it is: it may be anything, the current one included.
void PrepareDatabaseFile(const std::filesystem::path& file) {
    // Reads errno, so it has to follow the failed call directly.
    const auto fail = [&](const std::string& what, const std::filesystem::path& path) {
        throw std::runtime_error("AccountStore: cannot " + what + " " + path.string() + ": " + std::strerror(errno));
    };
    const auto directory = file.parent_path();
    std::error_code ec;
    if (!directory.empty() && !std::filesystem::exists(directory, ec)) {
        std::filesystem::path made;
        // Builds the path part by part and restricts only what it makes: for a/b/file with a
        // already there, only a/b is created and set to 0700.
        for (const auto& part : directory) {
            made /= part;
            if (std::filesystem::exists(made, ec)) continue;
            // EEXIST is accepted because another process may make the directory between the check
            // and this call.
            if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) fail("create", made);
            // The umask can take bits away from mkdir's mode; chmod sets it exactly.
            if (::chmod(made.c_str(), 0700) != 0) fail("restrict", made);
        }
    }
    // The file is created here, before SQLite opens it, so that it has the narrow mode from its
    // first moment; fchmod then narrows one that existed already.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) fail("open", file);
    const bool restricted = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    if (!restricted) fail("restrict", file);
    // Companion files left by an earlier run keep the mode they had, so they are narrowed as well.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::filesystem::path companion = file.string() + suffix;
        if (std::filesystem::exists(companion, ec) && ::chmod(companion.c_str(), 0600) != 0)
            fail("restrict", companion);
    }
}

}  // namespace

AccountStore::AccountStore(const std::filesystem::path& file) {
    PrepareDatabaseFile(file);
    // NOMUTEX turns off SQLite's own locking of the connection; the store's mutex takes its place.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &_db, flags, nullptr) != SQLITE_OK) {
        const std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
        // A failed open usually still yields a handle, which holds the message and must be closed.
        // Closing null does nothing.
        sqlite3_close(_db);
        throw std::runtime_error("AccountStore: cannot open " + file.string() + ": " + message);
    }
    try {
        sqlite3_extended_result_codes(_db, 1);
        // Another process holding the file (a server that is still stopping) is waited for.
        sqlite3_busy_timeout(_db, 5000);
        Execute(_db, "PRAGMA journal_mode=WAL");
        // In WAL mode FULL syncs the log at every commit, so a request reported as kept survives a
        // power loss. That sync is the cost a batch shares.
        Execute(_db, "PRAGMA synchronous=FULL");
        Execute(_db, "PRAGMA foreign_keys=ON");
        // Takes the write lock before the version is read, so two processes opening a new file
        // cannot both set it up. Tables and version are committed together: a crash in between
        // leaves neither.
        Execute(_db, "BEGIN IMMEDIATE");
        Statement version(_db, "PRAGMA user_version");
        const int64_t found = version.Use().Int().value_or(0);
        if (found != 0 && found != kSchemaVersion)
            throw std::runtime_error("AccountStore: " + file.string() + " has schema version " + std::to_string(found) +
                                     ", this server knows " + std::to_string(kSchemaVersion));
        Execute(_db, kSchema);
        Execute(_db, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
        Execute(_db, "COMMIT");
        _statements = std::make_unique<Statements>(_db);
    } catch (const std::exception& e) {
        // The destructor does not run for a constructor that throws, so the cleanup is done here.
        // Closing also rolls back a transaction still open.
        _statements.reset();
        sqlite3_close(_db);
        _db = nullptr;
        const std::string text = e.what();
        throw std::runtime_error(
            text.starts_with("AccountStore: " + file.string()) ? text : text + " (" + file.string() + ")");
    }
}

AccountStore::~AccountStore() {
    // Statements go first: sqlite3_close refuses a connection that still has unfinalized ones.
    _statements.reset();
    sqlite3_close(_db);
}

// Blocks until no other request holds the store. The result must be committed, or its writes are
// undone when it is destroyed.
AccountStore::Transaction AccountStore::Begin() {
    return Transaction(*this);
}

// Needs the mutex held and a batch open. A failed commit loses the writes of every request in the
// batch, so its number is noted for each of them to find in EndTurn.
void AccountStore::CommitBatch() {
    try {
        _statements->commit.Use().Run();
    } catch (const std::exception&) {
        try {
            _statements->rollback.Use().Run();
        } catch (...) {
            // SQLite rolls back on its own when the next statement runs.
        }
        _lostBatches.insert(_batch);
    }
    _batchOpen = false;
    // This marks the batch as settled, whether it was kept or lost; the waiters tell the two apart
    // by _lostBatches.
    _committedBatch = _batch;
    _batchCommitted.notify_all();
}

// Ends a request's work in the batch and returns false if the batch was lost. With A, B and C
// queued, A sees two waiting and sleeps, B sees one and sleeps, and C sees none, commits for all
// three and wakes them.
bool AccountStore::EndTurn(std::unique_lock<std::mutex>& lock, uint64_t batch) {
    // Without a limit, a steady stream of requests would put the commit off forever; the 64th
    // request commits even when others wait.
    constexpr int kMaxBatch = 64;
    if (_batchOpen) {
        ++_batchRequests;
        // Whoever holds the store last commits for everybody before it; a request that finds
        // others waiting leaves the commit to them.
        if (_waiting.load() == 0 || _batchRequests >= kMaxBatch) CommitBatch();
    }
    if (batch == 0) return true;
    // Waiting releases the mutex, which lets the next request in to join the batch. The test is >=
    // because later batches may be settled before this thread wakes.
    _batchCommitted.wait(lock, [&] { return _committedBatch >= batch; });
    return !_lostBatches.contains(batch);
}

AccountStore::Transaction::Transaction(AccountStore& store) : _store(&store) {
    // Counted before the lock is taken, so that the request now holding the store can see this one
    // behind it and leave the commit to it.
    ++store._waiting;
    _lock = std::unique_lock(store._mutex);
    --store._waiting;
    try {
        // The first request after a commit opens the next batch; later ones only add a savepoint,
        // so each can be undone without touching the others.
        if (!store._batchOpen) {
            store._statements->begin.Use().Run();
            store._batchOpen = true;
            ++store._batch;
            store._batchRequests = 0;
        }
        _batch = store._batch;
        store._statements->savepoint.Use().Run();
        _open = true;
    } catch (...) {
        // The holder before may have left its commit to this request, so the turn must be ended
        // even though the destructor will not run.
        store.EndTurn(_lock, _batch);
        throw;
    }
}

// The source gives up the lock, so its destructor returns at once and the turn is ended only once.
AccountStore::Transaction::Transaction(Transaction&& other) noexcept
    : _store(other._store),
      _lock(std::move(other._lock)),
      _batch(std::exchange(other._batch, 0)),
      _open(std::exchange(other._open, false)) {}

AccountStore::Transaction::~Transaction() {
    // No lock means that Commit has finished or the object was moved from.
    if (!_lock.owns_lock()) return;
    if (_open) {
        try {
            // ROLLBACK TO undoes the writes but leaves the savepoint in place; RELEASE removes it.
            _store->_statements->rollbackRequest.Use().Run();
            _store->_statements->release.Use().Run();
        } catch (...) {
            // The batch's commit or rollback settles it.
        }
    }
    // A refused request read what the batch holds: its answer waits for the batch like any other.
    _store->EndTurn(_lock, _batch);
}

// Releasing the savepoint only merges the writes into the batch. They are on disk when EndTurn
// returns true, so no answer may go out before Commit returns.
void AccountStore::Transaction::Commit() {
    _store->_statements->release.Use().Run();
    _open = false;
    const bool kept = _store->EndTurn(_lock, _batch);
    // Unlocked before the throw, so that the destructor does not end the turn a second time.
    _lock.unlock();
    if (!kept) throw std::runtime_error("AccountStore: the commit failed; the request was not kept");
}

int64_t AccountStore::Transaction::CreateAccount(std::string_view tag, std::span<const uint8_t> snapshot,
                                                 int64_t nowUnix) {
    _store->_statements->createAccount.Use().Bind(tag).Bind(snapshot).Bind(nowUnix).Bind(nowUnix).Run();
    // id is the table's rowid, so this is the new account. The value belongs to the connection;
    // the mutex keeps another insert from coming between.
    return sqlite3_last_insert_rowid(_store->_db);
}

bool AccountStore::Transaction::TagExists(std::string_view tag) {
    return _store->_statements->tagExists.Use().Bind(tag).Exists();
}

std::optional<std::vector<uint8_t>> AccountStore::Transaction::LoadSnapshot(int64_t account) {
    return _store->_statements->loadSnapshot.Use().Bind(account).Blob();
}

void AccountStore::Transaction::SaveSnapshot(int64_t account, std::span<const uint8_t> snapshot, int64_t nowUnix) {
    Statement& statement = _store->_statements->saveSnapshot.Use().Bind(snapshot).Bind(nowUnix).Bind(account);
    statement.Run();
    // An UPDATE that matches no row succeeds in SQLite, so a missing account shows only in the
    // count.
    if (statement.Changes() != 1) throw std::runtime_error("AccountStore: no account " + std::to_string(account));
}

void AccountStore::Transaction::AddGuestToken(const TokenHash& token, int64_t account) {
    _store->_statements->addGuestToken.Use().Bind(token).Bind(account).Run();
}

std::optional<int64_t> AccountStore::Transaction::FindGuestToken(const TokenHash& token) {
    return _store->_statements->findGuestToken.Use().Bind(token).Int();
}

void AccountStore::Transaction::AddLoginToken(const TokenHash& token, int64_t account, int64_t expiresUnix) {
    _store->_statements->addLoginToken.Use().Bind(token).Bind(account).Bind(expiresUnix).Run();
}

// A token expiring at 1000 is found at 999 but not at 1000, the moment from which
// DeleteExpiredLoginTokens removes it.
std::optional<int64_t> AccountStore::Transaction::FindLoginToken(const TokenHash& token, int64_t nowUnix) {
    return _store->_statements->findLoginToken.Use().Bind(token).Bind(nowUnix).Int();
}

void AccountStore::Transaction::DeleteExpiredLoginTokens(int64_t nowUnix) {
    _store->_statements->deleteLoginTokens.Use().Bind(nowUnix).Run();
}

std::optional<int64_t> AccountStore::Transaction::FindPlatformPlayer(std::string_view player) {
    return _store->_statements->findPlayer.Use().Bind(player).Int();
}

bool AccountStore::Transaction::AccountHasPlatformPlayer(int64_t account) {
    return _store->_statements->accountHasPlayer.Use().Bind(account).Exists();
}

// Player and account are each unique in the table, so linking either a second time throws.
void AccountStore::Transaction::LinkPlatformPlayer(std::string_view player, int64_t account) {
    _store->_statements->linkPlayer.Use().Bind(player).Bind(account).Run();
}

// The insert is itself the test, so there is no gap between checking a code and marking it used.
// False means it was used before and its row is still kept.
bool AccountStore::Transaction::UseSignInCode(const TokenHash& code, int64_t expiresUnix) {
    return _store->_statements->useCode.Use().Bind(code).Bind(expiresUnix).StepUnique();
}

void AccountStore::Transaction::DeleteExpiredSignInCodes(int64_t nowUnix) {
    _store->_statements->deleteCodes.Use().Bind(nowUnix).Run();
}

// False when this market's receipt is already stored, whichever account redeemed it. An unknown
// account throws instead.
bool AccountStore::Transaction::RedeemReceipt(int32_t market, const TokenHash& receipt, int64_t account,
                                              int32_t product, int64_t nowUnix) {
    return _store->_statements->redeemReceipt.Use()
        .Bind(market)
        .Bind(receipt)
        .Bind(account)
        .Bind(product)
        .Bind(nowUnix)
        .StepUnique();
}

// Closes the newest open receipt for the product. With two redeemed at 100 and 200, the first call
// closes the one from 200, the second the one from 100, and a third returns false.
bool AccountStore::Transaction::FinishPurchase(int64_t account, int32_t market, int32_t product, bool consumed,
                                               int64_t nowUnix) {
    Statement& statement = _store->_statements->finishPurchase.Use()
                               .Bind(nowUnix)
                               .Bind(consumed ? 1 : 0)
                               .Bind(account)
                               .Bind(market)
                               .Bind(product);
    statement.Run();
    return statement.Changes() == 1;
}

// An account has one row, so preparing again replaces the earlier time.
void AccountStore::Transaction::SetAdPrepared(int64_t account, int64_t nowUnix) {
    _store->_statements->setAdPrepared.Use().Bind(account).Bind(nowUnix).Run();
}

// Reading and deleting share the request's savepoint: a prepared ad is taken once, but is there
// again if the request is undone.
std::optional<int64_t> AccountStore::Transaction::TakeAdPrepared(int64_t account) {
    const std::optional<int64_t> prepared = _store->_statements->findAdPrepared.Use().Bind(account).Int();
    if (prepared) _store->_statements->deleteAdPrepared.Use().Bind(account).Run();
    return prepared;
}

}  // namespace qel::server
