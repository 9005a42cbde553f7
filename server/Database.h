// A small SQLite layer: one connection, cached prepared statements, scoped transactions.
// Every value reaches SQL through a bound parameter; no statement text is built from input.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

class DatabaseError : public std::runtime_error {
public:
    // Each one raised is counted (StorageCounters.h).
    explicit DatabaseError(const std::string& what);
};

class Database;

// One use of a cached statement: bind, step through the rows, and reset on destruction.
class Query {
public:
    Query(Database& db, sqlite3_stmt* statement);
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
    Database& mDb;
    sqlite3_stmt* mStatement;
};

// A statement's wait for another connection's lock, unless set otherwise.
inline constexpr int kBusyTimeoutMs = 5000;

class Database {
public:
    // Opens (creating) the file with WAL journalling; ":memory:" works for quick checks.
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // A fresh use of the statement for this SQL text, prepared once and kept.
    Query Prepare(std::string_view sql);
    // Runs fixed SQL text without parameters (schema, pragmas).
    void ExecuteScript(const char* sql);

    // How long a statement waits for another connection's lock before it fails as busy.
    void SetBusyTimeout(int milliseconds);

    int64_t LastInsertId() const;
    int Changes() const;
    const char* LastError() const;
    bool InTransaction() const;

private:
    sqlite3* mDb = nullptr;
    std::map<std::string, sqlite3_stmt*, std::less<>> mStatements;
};

// BEGIN IMMEDIATE on creation (a writer, holding the write lock from the start), or a deferred
// read beside the writer on a snapshot of its own; rolls back unless Commit() was called.
class Transaction {
public:
    enum class Kind { Write, Read };
    explicit Transaction(Database& db, Kind kind = Kind::Write);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();
    void Rollback();
    Database& Db() { return mDb; }

private:
    Database& mDb;
    bool mOpen = true;
};

}  // namespace server
