// The SQLite engine's connection: one sqlite3 handle, cached prepared statements, and the
// transactions of Database.h. Only the engine's own files (server/sqlite/) include this; every
// value reaches SQL through a bound parameter, no statement text is built from input.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "server/Database.h"

struct sqlite3;
struct sqlite3_stmt;

namespace server {

class SqliteDatabase;
class SqliteCheckpointer;

// One use of a cached statement: bind, step through the rows, and reset on destruction.
class Query {
public:
    Query(SqliteDatabase& db, sqlite3_stmt* statement);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Parameters are numbered from 1, as in SQL's "?".
    Query& Bind(int index, int64_t value);
    Query& Bind(int index, std::string_view value);
    Query& Bind(int index, const char* value) { return Bind(index, std::string_view(value)); }
    Query& Bind(int index, const std::string& value) { return Bind(index, std::string_view(value)); }
    Query& BindNull(int index);
    template <typename T>
    Query& Bind(int index, const std::optional<T>& value) {
        return value ? Bind(index, *value) : BindNull(index);
    }

    // Advances to the next row; false when there is none. Throws on a failed step.
    bool Step();
    // Runs a statement that returns no rows.
    void Run();

    int64_t Int(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;

private:
    SqliteDatabase& mDb;
    sqlite3_stmt* mStatement;
};

class SqliteDatabase final : public Database {
public:
    // Opens (creating) the file with WAL journalling; ":memory:" works for quick checks.
    explicit SqliteDatabase(const std::string& path);
    ~SqliteDatabase() override;

    // A fresh use of the statement for this SQL text, prepared once and kept.
    Query Prepare(std::string_view sql);
    // Runs fixed SQL text without parameters (schema, pragmas).
    void ExecuteScript(const char* sql);

    int64_t LastInsertId() const;
    int Changes() const;
    const char* LastError() const;

    void BeginTransaction(TransactionKind kind) override;
    void CommitTransaction() override;
    void RollbackTransaction() override;
    bool InTransaction() const override;
    void SetBusyTimeout(int milliseconds) override;
    std::unique_ptr<Database> OpenReader() const override;
    bool Reachable(std::chrono::milliseconds timeout, std::string* why) const override;

    AccountStorage& AccountRows() override;
    SessionStorage& SessionRows() override;
    MigrationStorage& MigrationRows() override;
    StatisticStorage& StatisticRows() override;
    BackupStorage& BackupRows() override;
    PurchaseStorage& PurchaseRows() override;
    TitleStorage& TitleRows() override;
    ReplyStorage& ReplyRows() override;
    std::unique_ptr<PlayerRecords> OpenPlayerRecords(int64_t accountId) override;

private:
    std::string mPath;
    sqlite3* mDb = nullptr;
    std::map<std::string, sqlite3_stmt*, std::less<>> mStatements;
    // Checkpoints of this connection's commits, apart from them (a file's connections only).
    std::unique_ptr<SqliteCheckpointer> mCheckpointer;
    // Each made on first use.
    std::unique_ptr<AccountStorage> mAccounts;
    std::unique_ptr<SessionStorage> mSessions;
    std::unique_ptr<MigrationStorage> mMigrations;
    std::unique_ptr<StatisticStorage> mStatistics;
    std::unique_ptr<BackupStorage> mBackups;
    std::unique_ptr<PurchaseStorage> mPurchases;
    std::unique_ptr<TitleStorage> mTitle;
    std::unique_ptr<ReplyStorage> mReplies;
};

// The SQLite connection behind `db`; throws when `db` is another engine's.
SqliteDatabase& SqliteOf(Database& db);

}  // namespace server
