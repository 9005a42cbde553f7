/*
 * Wraps one sqlite3 handle for the engine's stores. Prepare looks the SQL text up in a cache of
 * compiled statements and lends the statement out as a Query; the caller binds, steps and reads
 * it, and the Query's destructor resets it for the next use. Stores are made on first request and
 * handed this connection, so they share its transaction. Neither the cache nor the making of
 * stores is locked, so calls on one connection must not overlap.
 */
#include "server/sqlite/SqliteDatabase.h"

#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "server/AccountStorage.h"
#include "server/ReplyStorage.h"
#include "server/MigrationStorage.h"
#include "server/StatisticStorage.h"
#include "server/TitleStorage.h"
#include "server/PlayerRecords.h"
#include "server/sqlite/SqliteCheckpointer.h"
#include "server/sqlite/SqliteHealthCheck.h"
#include "server/sqlite/SqliteStores.h"

namespace server {

namespace {
[[noreturn]] void Fail(sqlite3* db, std::string_view what) {
    throw DatabaseError(std::string(what) + ": " + sqlite3_errmsg(db));
}
// A fresh file is switched to write-ahead logging by its first connection, which holds the lock
// for it; another process opening the file at that moment is answered "busy" at once, without the
// busy handler, and waits here as it would for any lock.
void UseWriteAheadLog(sqlite3* db) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    for (;;) {
        char* error = nullptr;
        const int rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, &error);
        sqlite3_free(error);
        if (rc == SQLITE_OK) return;
        if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || std::chrono::steady_clock::now() >= deadline)
            Fail(db, "cannot switch to write-ahead logging");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
}  // namespace

Query::Query(SqliteDatabase& db, sqlite3_stmt* statement) : mDb(db), mStatement(statement) {}

Query::~Query() {
    sqlite3_reset(mStatement);
    // Reset keeps bound values, so without this a parameter the next user leaves unbound would
    // carry this use's value instead of NULL.
    sqlite3_clear_bindings(mStatement);
}

Query& Query::Bind(int index, int64_t value) {
    if (sqlite3_bind_int64(mStatement, index, value) != SQLITE_OK) throw DatabaseError("bind failed");
    return *this;
}

Query& Query::Bind(int index, std::string_view value) {
    // SQLITE_TRANSIENT has SQLite copy the bytes, so the view may point at a temporary that is
    // gone before Step.
    if (sqlite3_bind_text(mStatement, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        throw DatabaseError("bind failed");
    return *this;
}

Query& Query::BindNull(int index) {
    if (sqlite3_bind_null(mStatement, index) != SQLITE_OK) throw DatabaseError("bind failed");
    return *this;
}

bool Query::Step() {
    int rc = sqlite3_step(mStatement);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw DatabaseError(std::string("step failed: ") + mDb.LastError());
}

void Query::Run() {
    while (Step()) {
    }
}

int64_t Query::Int(int column) const { return sqlite3_column_int64(mStatement, column); }

std::string Query::Text(int column) const {
    const unsigned char* text = sqlite3_column_text(mStatement, column);
    if (!text) return {};
    // The text is fetched before its length, since the fetch may convert the value and change its
    // size; the explicit length keeps embedded zero bytes.
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(mStatement, column)));
}

bool Query::IsNull(int column) const { return sqlite3_column_type(mStatement, column) == SQLITE_NULL; }

SqliteDatabase::SqliteDatabase(const std::string& path) : mPath(path) {
    if (sqlite3_open_v2(path.c_str(), &mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open still yields a handle, unless memory ran out. The handle holds the
        // message, so the text is copied before the close.
        std::string message = mDb ? sqlite3_errmsg(mDb) : "out of memory";
        sqlite3_close(mDb);
        throw DatabaseError("cannot open database '" + path + "': " + message);
    }
    sqlite3_busy_timeout(mDb, kBusyTimeoutMs);
    try {
        UseWriteAheadLog(mDb);
        // Both settings belong to the connection, not the file, so each open sets them again;
        // without foreign_keys SQLite does not enforce the schema's REFERENCES.
        ExecuteScript("PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
        if (!path.empty() && path != ":memory:" && path.rfind("file:", 0) != 0)
            mCheckpointer = std::make_unique<SqliteCheckpointer>(mDb, path);
    } catch (...) {
        // A file that is not a database fails here; the destructor will not run to close it.
        sqlite3_close(mDb);
        throw;
    }
}

SqliteDatabase::~SqliteDatabase() {
    // The order matters: the checkpointer was given this handle, and sqlite3_close refuses with
    // SQLITE_BUSY while a statement is unfinalized. The stores are destroyed after this body, so
    // their destructors must not use the database.
    mCheckpointer.reset();
    for (auto& [sql, statement] : mStatements) sqlite3_finalize(statement);
    sqlite3_close(mDb);
}

// Equal SQL text gives the same sqlite3_stmt, so two Query objects for one text must not be alive
// together: the second would disturb the first's cursor, and its end would reset it. An entry
// stays until the connection closes. Only the first statement of the text is compiled; scripts go
// through ExecuteScript.
Query SqliteDatabase::Prepare(std::string_view sql) {
    auto it = mStatements.find(sql);
    if (it == mStatements.end()) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(mDb, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                               nullptr) != SQLITE_OK)
            Fail(mDb, "prepare failed");
        it = mStatements.emplace(std::string(sql), statement).first;
    }
    return Query(*this, it->second);
}

// Outside a transaction each statement of the script commits by itself, so a failure midway leaves
// the earlier ones applied.
void SqliteDatabase::ExecuteScript(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(mDb, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError("script failed: " + message);
    }
}

void SqliteDatabase::SetBusyTimeout(int milliseconds) { sqlite3_busy_timeout(mDb, milliseconds); }

int64_t SqliteDatabase::LastInsertId() const { return sqlite3_last_insert_rowid(mDb); }
int SqliteDatabase::Changes() const { return sqlite3_changes(mDb); }
const char* SqliteDatabase::LastError() const { return sqlite3_errmsg(mDb); }
bool SqliteDatabase::InTransaction() const { return sqlite3_get_autocommit(mDb) == 0; }

void SqliteDatabase::BeginTransaction(TransactionKind kind) {
    // IMMEDIATE takes the write lock at the start, where the busy timeout applies; a deferred
    // transaction that reads first and writes later can be refused as busy at once, when another
    // connection has committed in between.
    Prepare(kind == TransactionKind::Write ? "BEGIN IMMEDIATE" : "BEGIN DEFERRED").Run();
}

void SqliteDatabase::CommitTransaction() { Prepare("COMMIT").Run(); }

void SqliteDatabase::RollbackTransaction() {
    // SQLite ends the transaction itself after some errors, such as a full disk, and a ROLLBACK
    // then would fail in its turn.
    if (InTransaction()) Prepare("ROLLBACK").Run();
}

std::unique_ptr<Database> SqliteDatabase::OpenReader() const {
    // A database in memory (or named by a URI) is this connection's alone.
    if (mPath.empty() || mPath == ":memory:" || mPath.rfind("file:", 0) == 0) return nullptr;
    return std::make_unique<SqliteDatabase>(mPath);
}

bool SqliteDatabase::Reachable(std::chrono::milliseconds timeout, std::string* why) const {
    return ProbeSqliteFile(mPath, timeout, why);
}

AccountStorage& SqliteDatabase::AccountRows() {
    if (!mAccounts) mAccounts = MakeSqliteAccounts(*this);
    return *mAccounts;
}

SessionStorage& SqliteDatabase::SessionRows() {
    if (!mSessions) mSessions = MakeSqliteSessions(*this);
    return *mSessions;
}

ReplyStorage& SqliteDatabase::ReplyRows() {
    if (!mReplies) mReplies = MakeSqliteReplies(*this);
    return *mReplies;
}

// Made anew for each call and owned by the caller, unlike the stores; it keeps a reference to this
// connection and must not outlive it.
std::unique_ptr<PlayerRecords> SqliteDatabase::OpenPlayerRecords(int64_t accountId) {
    return MakeSqlitePlayerRecords(*this, accountId);
}

TitleStorage& SqliteDatabase::TitleRows() {
    if (!mTitle) mTitle = MakeSqliteTitle(*this);
    return *mTitle;
}

PurchaseStorage& SqliteDatabase::PurchaseRows() {
    if (!mPurchases) mPurchases = MakeSqlitePurchases(*this);
    return *mPurchases;
}

BackupStorage& SqliteDatabase::BackupRows() {
    if (!mBackups) mBackups = MakeSqliteBackups(*this);
    return *mBackups;
}

StatisticStorage& SqliteDatabase::StatisticRows() {
    if (!mStatistics) mStatistics = MakeSqliteStatistics(*this);
    return *mStatistics;
}

MigrationStorage& SqliteDatabase::MigrationRows() {
    if (!mMigrations) mMigrations = MakeSqliteMigrations(*this);
    return *mMigrations;
}

SqliteDatabase& SqliteOf(Database& db) {
    auto* sqlite = dynamic_cast<SqliteDatabase*>(&db);
    if (!sqlite) throw DatabaseError("the SQLite engine was handed another engine's connection");
    return *sqlite;
}

}  // namespace server
