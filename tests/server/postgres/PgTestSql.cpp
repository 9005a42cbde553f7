/*
 * Reads and alters a test schema directly with SQL. The functions that take a URL open their own
 * connection for the length of the call, and since table names are unqualified, the search path in
 * that URL decides which schema they touch. NoteRan instead writes through the connection of the
 * database it is given, so its row shares the fate of a transaction open there; RanNotes reads the
 * notes back over a separate connection.
 */
#include "PgTestSql.h"

#include <algorithm>

#include "server/postgres/PgConnection.h"
#include "server/postgres/PgDatabase.h"

namespace pgtest {

namespace {
// The type filter leaves views out.
constexpr const char* kTables =
    "SELECT table_name FROM information_schema.tables "
    "WHERE table_schema = current_schema() AND table_type = 'BASE TABLE'";
}  // namespace

std::map<std::string, std::vector<std::string>> AllRows(const std::string& url) {
    server::PgConnection conn(url);
    std::map<std::string, std::vector<std::string>> rows;
    auto tables = conn.Run(kTables);
    for (int t = 0; t < tables.Rows(); ++t) {
        const std::string table = tables.Text(t, 0);
        // Indexing creates the entry before any row is read, so an empty table still appears, with
        // no lines.
        auto& lines = rows[table];
        // Table names come from the catalogue, not from input; quote_ident keeps them whole.
        auto quoted = conn.Run("SELECT quote_ident($1)", table);
        auto result = conn.Run("SELECT r::text FROM " + quoted.Text(0, 0) + " r");
        for (int r = 0; r < result.Rows(); ++r) lines.push_back(result.Text(r, 0));
        // The query has no ORDER BY, so sorting is what makes two equal tables compare equal.
        std::sort(lines.begin(), lines.end());
    }
    return rows;
}

uintmax_t SchemaBytes(const std::string& url) {
    server::PgConnection conn(url);
    // SUM over no tables is NULL and SUM of bigint is numeric, hence the COALESCE and the cast.
    auto rows = conn.Run(
        "SELECT COALESCE(SUM(pg_total_relation_size(c.oid)), 0)::bigint FROM pg_class c "
        "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = current_schema() AND c.relkind = 'r'");
    return static_cast<uintmax_t>(rows.Int(0, 0));
}

int64_t SessionsStoredAs(const std::string& url, std::string_view text) {
    server::PgConnection conn(url);
    return conn.Run("SELECT COUNT(*) FROM sessions WHERE ticket_hash = $1", text).Int(0, 0);
}

void DropSessions(const std::string& url) { server::PgConnection(url).Script("DROP TABLE sessions"); }

void DeleteStatistics(const std::string& url, std::string_view namePattern) {
    server::PgConnection(url).Run("DELETE FROM statistics WHERE name LIKE $1", namePattern);
}

void DeleteStatisticBases(const std::string& url, std::string_view name) {
    server::PgConnection(url).Run("DELETE FROM statistic_bases WHERE name = $1", name);
}

void SetStatisticEverywhere(const std::string& url, std::string_view name, int64_t value) {
    server::PgConnection(url).Run("UPDATE statistics SET value = $1 WHERE name = $2", value, name);
}

void ForgetMigrations(const std::string& url, std::optional<int> number) {
    server::PgConnection conn(url);
    if (number)
        conn.Run("DELETE FROM schema_migrations WHERE number = $1", *number);
    else
        conn.Run("DELETE FROM schema_migrations");
}

namespace {
// The sequence keeps insertion order, which the numbers themselves need not follow.
constexpr const char* kRan = "CREATE TABLE IF NOT EXISTS ran (seq BIGSERIAL PRIMARY KEY, number INTEGER NOT NULL)";
}  // namespace

void NoteRan(server::PgDatabase& db, int number) {
    db.Conn().Script(kRan);
    db.Conn().Run("INSERT INTO ran (number) VALUES ($1)", number);
}

std::vector<int> RanNotes(const std::string& url) {
    server::PgConnection conn(url);
    // Without this, reading before the first note would fail instead of giving an empty list.
    conn.Script(kRan);
    std::vector<int> numbers;
    auto rows = conn.Run("SELECT number FROM ran ORDER BY seq");
    for (int r = 0; r < rows.Rows(); ++r) numbers.push_back(static_cast<int>(rows.Int(r, 0)));
    return numbers;
}

}  // namespace pgtest
