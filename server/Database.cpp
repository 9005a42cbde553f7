/*
 * Opens the engine that a target string selects and ties a connection's begin, commit and rollback
 * to a scope, so work left without a commit is undone.
 */
#include "server/Database.h"

#include "server/MigrationStorage.h"
#include "server/Schema.h"
#include "server/StorageCounters.h"
#include "server/postgres/PgDatabase.h"
#include "server/sqlite/SqliteDatabase.h"

namespace server {

DatabaseError::DatabaseError(const std::string& what) : std::runtime_error(what) {
    ProcessStorageCounters().errors.fetch_add(1, std::memory_order_relaxed);
}

std::unique_ptr<Database> OpenDatabase(const std::string& target) {
    if (IsPostgresUrl(target)) return std::make_unique<PgDatabase>(target);
    return std::make_unique<SqliteDatabase>(target);
}

void CreateSchema(Database& db) { db.MigrationRows().CreateSchema(); }

Transaction::Transaction(Database& db, Kind kind) : mDb(db) {
    ++mDb.mTransactionSerial;
    mDb.BeginTransaction(kind);
}

Transaction::~Transaction() {
    if (mOpen) {
        try {
            Rollback();
        } catch (...) {
        }
    }
}

void Transaction::Commit() {
    mDb.CommitTransaction();
    mOpen = false;
}

void Transaction::Rollback() {
    // Cleared before the engine call, so a rollback that throws is not tried again by the
    // destructor. Commit clears it only after success, so a failed commit still gets rolled back.
    mOpen = false;
    mDb.RollbackTransaction();
}

}  // namespace server
