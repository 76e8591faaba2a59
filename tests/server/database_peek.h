#pragma once

// Reads and changes a running server's database from the test, the way an operator's sqlite3
// shell would (the store is in WAL mode, so both can use it at once).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qel::test {

// The first column of the first row as an integer (0 when there is none).
int64_t QueryInt(const std::filesystem::path& database, const std::string& sql);
std::string QueryText(const std::filesystem::path& database, const std::string& sql);
void Execute(const std::filesystem::path& database, const std::string& sql);
// The first column of the first row as bytes, and a statement with one blob parameter.
std::vector<uint8_t> QueryBlob(const std::filesystem::path& database, const std::string& sql);
void ExecuteWithBlob(const std::filesystem::path& database, const std::string& sql, const std::vector<uint8_t>& blob);
// The database file and its write-ahead log, byte for byte.
std::string DatabaseBytes(const std::filesystem::path& database);

}  // namespace qel::test
