#include "database_peek.h"

#include <sqlite3.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace qel::test {
namespace {

sqlite3* Open(const std::filesystem::path& database) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + database.string());
    }
    sqlite3_busy_timeout(db, 5000);
    return db;
}

}  // namespace

// Runs the query and hands its first row (if any) to read.
template <class Read>
void QueryFirst(const std::filesystem::path& database, const std::string& sql, Read read) {
    sqlite3* db = Open(database);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        const std::string error = sqlite3_errmsg(db);
        sqlite3_close(db);
        throw std::runtime_error(error);
    }
    if (sqlite3_step(statement) == SQLITE_ROW) read(statement);
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

int64_t QueryInt(const std::filesystem::path& database, const std::string& sql) {
    int64_t value = 0;
    QueryFirst(database, sql, [&](sqlite3_stmt* row) { value = sqlite3_column_int64(row, 0); });
    return value;
}

std::string QueryText(const std::filesystem::path& database, const std::string& sql) {
    std::string value;
    QueryFirst(database, sql, [&](sqlite3_stmt* row) {
        if (const auto* text = sqlite3_column_text(row, 0)) value = reinterpret_cast<const char*>(text);
    });
    return value;
}

std::vector<uint8_t> QueryBlob(const std::filesystem::path& database, const std::string& sql) {
    std::vector<uint8_t> value;
    QueryFirst(database, sql, [&](sqlite3_stmt* row) {
        const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(row, 0));
        if (data) value.assign(data, data + sqlite3_column_bytes(row, 0));
    });
    return value;
}

void ExecuteWithBlob(const std::filesystem::path& database, const std::string& sql, const std::vector<uint8_t>& blob) {
    sqlite3* db = Open(database);
    sqlite3_stmt* statement = nullptr;
    int result = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    if (result == SQLITE_OK) {
        sqlite3_bind_blob(statement, 1, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
        result = sqlite3_step(statement) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
    }
    const std::string error = sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    if (result != SQLITE_OK) throw std::runtime_error(error);
}

void Execute(const std::filesystem::path& database, const std::string& sql) {
    sqlite3* db = Open(database);
    char* message = nullptr;
    const int result = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    const std::string error = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    if (result != SQLITE_OK) throw std::runtime_error(error);
}

std::string DatabaseBytes(const std::filesystem::path& database) {
    std::string bytes;
    for (const auto& file : {database, std::filesystem::path(database.string() + "-wal")}) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        bytes += text.str();
    }
    return bytes;
}

}  // namespace qel::test
