// What the tests do to a PostgreSQL schema behind the storage interface's back, as
// SqliteTestSql.h does to a SQLite file: read every row, or take a table away. Each opens a
// connection of its own on the test's URL (PgTestDatabase::Url()).
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {
class PgDatabase;
}

namespace pgtest {

// Every row of every table of the schema, each as PostgreSQL's text of the row, sorted, by table.
std::map<std::string, std::vector<std::string>> AllRows(const std::string& url);
// The schema's tables with their indexes and toast, in bytes.
uintmax_t SchemaBytes(const std::string& url);

// How many session rows are kept under exactly this text as their ticket hash.
int64_t SessionsStoredAs(const std::string& url, std::string_view text);
// Takes the session table away, so that the next login fails on storage.
void DropSessions(const std::string& url);

// Statistics and migrations as a server of before them left the schema.
void DeleteStatistics(const std::string& url, std::string_view namePattern);   // SQL LIKE pattern
void DeleteStatisticBases(const std::string& url, std::string_view name);
void SetStatisticEverywhere(const std::string& url, std::string_view name, int64_t value);
// All of the migration ledger's records, or the one of a number.
void ForgetMigrations(const std::string& url, std::optional<int> number = std::nullopt);

// A table of the test's own recording the order things ran in (the migration runner's tests).
void NoteRan(server::PgDatabase& db, int number);
std::vector<int> RanNotes(const std::string& url);

}  // namespace pgtest
