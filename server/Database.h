// The backend's storage, engine-neutral: a connection to one database (a SQLite file, or another
// engine's server), its transactions, and the stores of each module on it. Modules reach their
// rows only through the interfaces this connection hands out; statement text lives in the
// engine's own files (server/sqlite/), so a second engine sits behind the same calls.
//
// One connection serves one thread at a time. Every call of the backend runs in one Transaction:
// a writer (holding the write lock from the start) or a read beside the writer on a snapshot of
// its own. The stores' methods run inside the caller's open transaction; none opens its own
// unless its comment says so.
//
//   auto db = OpenDatabase("backend.db");   // or a "postgresql://" address
//   Transaction tx(*db);
//   ...
//   tx.Commit();
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace server {

class AccountStorage;
class SessionStorage;
class MigrationStorage;
class StatisticStorage;
class BackupStorage;
class PurchaseStorage;
class TitleStorage;
class ReplyStorage;
class PlayerRecords;

class DatabaseError : public std::runtime_error {
public:
    // Each one raised is counted (StorageCounters.h).
    explicit DatabaseError(const std::string& what);
};

// A transaction that lost to another one running beside (an engine with optimistic transactions:
// a serialization failure or a deadlock). Nothing of it is kept; the server runs the call again
// (TransactionRetry.h). Not a storage error, so it is not counted as one.
class TransactionConflict : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A statement's wait for another connection's lock, unless set otherwise.
inline constexpr int kBusyTimeoutMs = 5000;

enum class TransactionKind { Write, Read };

class Database {
public:
    virtual ~Database() = default;
    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Transactions; Transaction below is how calls use them.
    virtual void BeginTransaction(TransactionKind kind) = 0;
    virtual void CommitTransaction() = 0;
    virtual void RollbackTransaction() = 0;
    virtual bool InTransaction() const = 0;

    // How long a statement waits for another connection's lock before it fails as busy.
    virtual void SetBusyTimeout(int milliseconds) = 0;

    // Another connection to the same database, for reads beside this one's writes; none when
    // the database cannot be shared (a SQLite database in memory).
    virtual std::unique_ptr<Database> OpenReader() const = 0;
    // Another connection whose writes may run beside this one's (an engine that locks rows, not
    // the whole database); none where writers take turns anyway (SQLite), which keep one.
    virtual std::unique_ptr<Database> OpenWriter() const { return nullptr; }
    // Whether the database can be reached now, on a connection of the probe's own (GET /health).
    virtual bool Reachable(std::chrono::milliseconds timeout, std::string* why) const = 0;

    // Each module's rows on this connection (AccountStorage.h, ...), owned by it.
    virtual AccountStorage& AccountRows() = 0;
    virtual SessionStorage& SessionRows() = 0;
    virtual MigrationStorage& MigrationRows() = 0;
    virtual StatisticStorage& StatisticRows() = 0;
    virtual BackupStorage& BackupRows() = 0;
    virtual PurchaseStorage& PurchaseRows() = 0;
    virtual TitleStorage& TitleRows() = 0;
    virtual ReplyStorage& ReplyRows() = 0;
    // One account's records, on the open transaction (PlayerRecords.h).
    virtual std::unique_ptr<PlayerRecords> OpenPlayerRecords(int64_t accountId) = 0;

    // Raised by each Transaction begun on this connection: what a store keeps for one
    // transaction (the statistic versions it read) is known stale in the next.
    uint64_t TransactionSerial() const { return mTransactionSerial; }

private:
    friend class Transaction;
    uint64_t mTransactionSerial = 0;
};

// The connection named by a --db target: a "postgresql://" (or "postgres://") address for a
// PostgreSQL server, anything else a SQLite file path (":memory:" for one in memory).
std::unique_ptr<Database> OpenDatabase(const std::string& target);

// Begins on creation and rolls back unless Commit() was called.
class Transaction {
public:
    using Kind = TransactionKind;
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
