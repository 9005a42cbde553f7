/*
 * Runs plain SQL on backend files to read rows, fake older layouts and write values without the
 * storage's own classes. Functions that take a path open their own connection for the call; those
 * that take a Database use the caller's connection through SqliteOf, so their writes belong to
 * whatever transaction is open on it. Placeholders are bound from 1, while result columns are read
 * from 0.
 */
#include "SqliteTestSql.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "server/sqlite/SqliteCheckpointer.h"
#include "server/sqlite/SqliteDatabase.h"

namespace sqlite_test {

using server::SqliteDatabase;
using server::SqliteOf;

namespace {
// The connection is a temporary that lives until the script has run, so the file is free again for
// the next opener.
void OnFile(const std::string& path, const char* sql) { SqliteDatabase(path).ExecuteScript(sql); }
}  // namespace

std::map<std::string, std::vector<std::string>> AllRows(const std::string& path) {
    std::map<std::string, std::vector<std::string>> rows;
    sqlite3* db = nullptr;
    // Without the create flag a missing file is an error, not a new empty database. SQLite can
    // hand out a handle even when opening fails, so it is closed on that path too.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot read " + path);
    }
    // The names are gathered first because the same statement variable then serves each table's
    // rows.
    std::vector<std::string> tables;
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &q, nullptr);
    while (sqlite3_step(q) == SQLITE_ROW) tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
    sqlite3_finalize(q);
    for (const auto& table : tables) {
        // Makes the entry before any row is read, so an empty table is still in the map and a
        // count of its name tells whether the table exists.
        auto& lines = rows[table];
        sqlite3_prepare_v2(db, ("SELECT * FROM \"" + table + "\"").c_str(), -1, &q, nullptr);
        while (sqlite3_step(q) == SQLITE_ROW) {
            std::string line;
            for (int c = 0; c < sqlite3_column_count(q); ++c) {
                const unsigned char* text = sqlite3_column_text(q, c);
                // SQLite returns a null pointer for an SQL NULL. A row of 1 and NULL becomes
                // "1|NULL|", the same line as one holding the text NULL.
                line += (text ? reinterpret_cast<const char*>(text) : "NULL") + std::string("|");
            }
            lines.push_back(std::move(line));
        }
        sqlite3_finalize(q);
        // A SELECT without ORDER BY promises no order; sorting makes two reads comparable. The
        // order is that of text, so "10|" comes before "9|".
        std::sort(lines.begin(), lines.end());
    }
    sqlite3_close(db);
    return rows;
}

// The text is compared as given, without hashing, so passing a ticket finds only rows that hold it
// in clear. COUNT gives a row even when nothing matches; -1 means that no row came back at all.
int64_t SessionsStoredAs(const std::string& path, std::string_view text) {
    SqliteDatabase db(path);
    auto q = db.Prepare("SELECT COUNT(*) FROM sessions WHERE ticket_hash = ?");
    q.Bind(1, text);
    return q.Step() ? q.Int(0) : -1;
}

void DropSessions(const std::string& path) { OnFile(path, "DROP TABLE sessions"); }

// The table has no column for a reply's size and no reference to accounts, so its one row can
// stand in a file without other tables.
void WriteUnsizedReplyCache(const std::string& path) {
    OnFile(path,
           "CREATE TABLE reply_cache (account_id INTEGER NOT NULL, call_id TEXT NOT NULL, kind TEXT NOT NULL, "
           "name TEXT NOT NULL, reply TEXT NOT NULL, created_at INTEGER NOT NULL, PRIMARY KEY (account_id, call_id));"
           "INSERT INTO reply_cache VALUES (1, 'c1', 'cloud', 'GrantGold', '{\"ok\":true}', 1700000000);");
}

// The values are copied out before account_counters is dropped. Zero counts get no row: an account
// with version 4 and no replies appears in user_data_versions alone. Deleting the records from 5
// up makes the next server start run those migrations again and merge the tables.
void SplitAccountCounters(const std::string& path) {
    OnFile(path,
           "CREATE TABLE user_data_versions (account_id INTEGER PRIMARY KEY REFERENCES accounts(id), "
           "version BIGINT NOT NULL);"
           "CREATE TABLE reply_usage (account_id INTEGER PRIMARY KEY, replies BIGINT NOT NULL, bytes BIGINT NOT NULL);"
           "INSERT INTO user_data_versions SELECT account_id, data_version FROM account_counters WHERE data_version > 0;"
           "INSERT INTO reply_usage SELECT account_id, replies, reply_bytes FROM account_counters WHERE replies > 0;"
           "DROP TABLE account_counters;"
           "DELETE FROM schema_migrations WHERE number >= 5;");
}

// SQLite refuses to drop a column that an index still uses, so the index goes before oldest_reply.
// Record 5 stays, because account_counters itself is kept.
void IndexReplyAges(const std::string& path) {
    OnFile(path,
           "CREATE INDEX reply_cache_by_age ON reply_cache(created_at);"
           "DROP INDEX account_counters_by_oldest_reply;"
           "ALTER TABLE account_counters DROP COLUMN oldest_reply;"
           "DELETE FROM schema_migrations WHERE number >= 6;");
}

bool HasIndex(const std::string& path, std::string_view name) {
    SqliteDatabase db(path);
    auto q = db.Prepare("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?");
    q.Bind(1, name);
    return q.Step();
}

// In a LIKE pattern an underscore matches any one character and ASCII case is ignored, so "PVP_1"
// also deletes "pvpx1".
void DeleteStatistics(const std::string& path, std::string_view namePattern) {
    SqliteDatabase db(path);
    db.Prepare("DELETE FROM statistics WHERE name LIKE ?").Bind(1, namePattern).Run();
}

void DeleteStatisticBases(const std::string& path, std::string_view name) {
    SqliteDatabase db(path);
    db.Prepare("DELETE FROM statistic_bases WHERE name = ?").Bind(1, name).Run();
}

void SetStatisticEverywhere(const std::string& path, std::string_view name, int64_t value) {
    SqliteDatabase db(path);
    db.Prepare("UPDATE statistics SET value = ? WHERE name = ?").Bind(1, value).Bind(2, name).Run();
}

// Without a number the whole ledger is emptied. Only the records go; the tables that the
// migrations made stay as they are.
void ForgetMigrations(const std::string& path, std::optional<int> number) {
    SqliteDatabase db(path);
    if (number)
        db.Prepare("DELETE FROM schema_migrations WHERE number = ?").Bind(1, int64_t{*number}).Run();
    else
        db.ExecuteScript("DELETE FROM schema_migrations");
}

void AddAccountWithId(server::Database& db, int64_t id, std::string_view playerId,
                      std::optional<std::string_view> displayName) {
    SqliteOf(db)
        .Prepare("INSERT INTO accounts (id, player_id, display_name, created_at, last_login) VALUES (?, ?, ?, 0, 0)")
        .Bind(1, id)
        .Bind(2, playerId)
        .Bind(3, displayName)
        .Run();
}

void DeleteStatistic(server::Database& db, int64_t accountId, std::string_view name) {
    SqliteOf(db).Prepare("DELETE FROM statistics WHERE account_id = ? AND name = ?").Bind(1, accountId).Bind(2, name).Run();
}

// The test and the raise are one statement, with no read in between. With below at 10, a value of
// 9 becomes 10 and then stays there; an account without the statistic gets no row.
void RaiseStatisticInPlace(server::Database& db, int64_t accountId, std::string_view name, int64_t below) {
    SqliteOf(db)
        .Prepare("UPDATE statistics SET value = value + 1 WHERE account_id = ? AND name = ? AND value < ?")
        .Bind(1, accountId)
        .Bind(2, name)
        .Bind(3, below)
        .Run();
}

// An account has one row per name, so the update fails if an account already holds the new name.
// The new name is bound first.
void RenameStatistic(server::Database& db, std::string_view from, std::string_view to) {
    SqliteOf(db).Prepare("UPDATE statistics SET name = ? WHERE name = ?").Bind(1, to).Bind(2, from).Run();
}

// There is no IF EXISTS, so all of these must be present. The migration ledger is left alone,
// unlike in the layout changes above.
void DropRankCounts(server::Database& db) {
    SqliteOf(db).ExecuteScript(
        "DROP TRIGGER statistic_ranks_insert; DROP TRIGGER statistic_ranks_delete; DROP TRIGGER statistic_ranks_value;"
        "DROP TRIGGER statistic_ranks_moved;"
        "DROP TABLE statistic_ranks; DROP INDEX statistic_archive_by_rank;");
}

// SQLite numbers seq upwards as rows are added, which records the order. The note shares the
// caller's transaction and vanishes if that rolls back.
void NoteRan(server::Database& db, int number) {
    SqliteOf(db).ExecuteScript("CREATE TABLE IF NOT EXISTS ran (seq INTEGER PRIMARY KEY, number INTEGER NOT NULL)");
    SqliteOf(db).Prepare("INSERT INTO ran (number) VALUES (?)").Bind(1, static_cast<int64_t>(number)).Run();
}

std::vector<int> RanNotes(const std::string& path) {
    SqliteDatabase db(path);
    // Creates the table here as well, so a file in which nothing was noted gives an empty list
    // instead of a failing query.
    db.ExecuteScript("CREATE TABLE IF NOT EXISTS ran (seq INTEGER PRIMARY KEY, number INTEGER NOT NULL)");
    std::vector<int> numbers;
    auto q = db.Prepare("SELECT number FROM ran ORDER BY seq");
    while (q.Step()) numbers.push_back(static_cast<int>(q.Int(0)));
    return numbers;
}

double RawCommitRate(const std::string& path, int commits) {
    SqliteDatabase db(path);
    db.ExecuteScript("CREATE TABLE IF NOT EXISTS bench (id INTEGER PRIMARY KEY, value INTEGER NOT NULL)");
    // Timing starts after the file is open and the table exists, so only the commits count: 500 in
    // 0.25 seconds give 2000.
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < commits; ++i) {
        server::Transaction tx(db);
        // The first pass may insert row 1 and later ones overwrite it, so the table stays at one
        // row however many commits are asked for.
        db.Prepare("INSERT INTO bench (id, value) VALUES (1, ?) ON CONFLICT (id) DO UPDATE SET value = excluded.value")
            .Bind(1, int64_t{i})
            .Run();
        tx.Commit();
    }
    return commits / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The totals run for the whole process, so callers subtract an earlier reading. The two are loaded
// one after the other, not as a pair, so take a reading while nothing commits.
LogWrites CommittedLogWrites() {
    const server::SqliteLogWrites& writes = server::ProcessSqliteLogWrites();
    return {writes.commits.load(), writes.pages.load()};
}

// The recursion counts from 1 to count, and i = 42 gives BENCH00000042 and Ranked000042. Its first
// row is unconditional, so a count of 0 still adds one account.
void RankBenchAccounts(server::Database& db, int64_t count, int64_t now) {
    SqliteOf(db)
        .Prepare(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO accounts (player_id, display_name, created_at, last_login) "
            "SELECT printf('BENCH%08d', i), printf('Ranked%06d', i), ?, ? FROM n")
        .Bind(1, count)
        .Bind(2, now)
        .Bind(3, now)
        .Run();
}

// 7919 shares no factor with 50000, so 50000 consecutive ids get 50000 different values in
// scattered order; id 7 gets 55433 % 50000 = 5433. On a second run the values are replaced but
// updated_at keeps its old time.
void RankBenchValues(server::Database& db, int64_t now) {
    SqliteOf(db)
        .Prepare(
            "INSERT INTO statistics (account_id, name, value, updated_at) "
            "SELECT id, 'PVP', (id * 7919) % 50000, ? FROM accounts WHERE player_id LIKE 'BENCH%' "
            "ON CONFLICT (account_id, name) DO UPDATE SET value = excluded.value")
        .Bind(1, now)
        .Run();
}

// The account is looked up by the SELECT, so an unknown player id adds nothing and raises no
// error.
void RankBenchPlayer(server::Database& db, std::string_view playerId, int64_t value, int64_t now) {
    SqliteOf(db)
        .Prepare(
            "INSERT INTO statistics (account_id, name, value, updated_at) "
            "SELECT id, 'PVP', ?, ? FROM accounts WHERE player_id = ? "
            "ON CONFLICT (account_id, name) DO UPDATE SET value = excluded.value")
        .Bind(1, value)
        .Bind(2, now)
        .Bind(3, playerId)
        .Run();
}

void ExtendSessions(server::Database& db) { SqliteOf(db).ExecuteScript("UPDATE sessions SET expires_at = 9000000000"); }

// A removed key can keep its row with the removed flag set; without that condition such accounts
// would be counted as holding it.
int64_t AccountsWithUserData(server::Database& db, std::string_view key) {
    auto q = SqliteOf(db).Prepare("SELECT COUNT(*) FROM user_data WHERE key = ? AND removed = 0");
    q.Bind(1, key);
    return q.Step() ? q.Int(0) : 0;
}

int64_t ArchivedValues(server::Database& db, std::string_view statistic) {
    auto q = SqliteOf(db).Prepare("SELECT COUNT(*) FROM statistic_archive WHERE name = ?");
    q.Bind(1, statistic);
    return q.Step() ? q.Int(0) : 0;
}

}  // namespace sqlite_test
