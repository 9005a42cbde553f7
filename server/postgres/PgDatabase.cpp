#include "server/postgres/PgDatabase.h"

#include "server/AccountStorage.h"
#include "server/MigrationStorage.h"
#include "server/StatisticStorage.h"
#include "server/ReplyStorage.h"
#include "server/TitleStorage.h"
#include "server/PlayerRecords.h"
#include "server/postgres/PgHealthCheck.h"
#include "server/postgres/PgPlayerRecords.h"
#include "server/postgres/PgStores.h"

namespace server {

PgDatabase::PgDatabase(std::string url) : mConn(std::move(url)) {
    SetBusyTimeout(kBusyTimeoutMs);
    // A serializable transaction that scans a whole table conflicts with every write to it; the
    // planner picks such scans for small tables (a new database), where calls side by side then
    // kept running again. An index read conflicts only with writes near what it read.
    mConn.Run("SELECT set_config('enable_seqscan', 'off', false)");
}

PgDatabase::~PgDatabase() = default;

void PgDatabase::BeginTransaction(TransactionKind kind) {
    // A connection the server dropped (a restart, a fail-over) is opened again between calls. One
    // dropped while idle shows only when the transaction's first statements go out; nothing of it
    // ran, and the call runs again from the start on a fresh one (PgConnectionLost).
    if (!mConn.Healthy()) Reopen();
    mConn.Begin(kind == TransactionKind::Write);
}

void PgDatabase::Reopen() {
    mConn.Reconnect();
    SetBusyTimeout(kBusyTimeoutMs);
}

// A COMMIT that fails (a serialization failure found at the end) has ended the transaction too.
void PgDatabase::CommitTransaction() { mConn.Commit(); }

void PgDatabase::RollbackTransaction() { mConn.Rollback(); }

bool PgDatabase::InTransaction() const { return mConn.InTransaction(); }

void PgDatabase::SetBusyTimeout(int milliseconds) {
    mConn.Run("SELECT set_config('lock_timeout', $1, false)", std::to_string(milliseconds) + "ms");
}

std::unique_ptr<Database> PgDatabase::OpenReader() const { return std::make_unique<PgDatabase>(mConn.Url()); }

// Serializable transactions judge calls written side by side; one that loses runs again.
std::unique_ptr<Database> PgDatabase::OpenWriter() const { return std::make_unique<PgDatabase>(mConn.Url()); }

bool PgDatabase::Reachable(std::chrono::milliseconds timeout, std::string* why) const {
    return ProbePostgres(mConn.Url(), timeout, why);
}

AccountStorage& PgDatabase::AccountRows() {
    if (!mAccounts) mAccounts = MakePgAccounts(mConn);
    return *mAccounts;
}

SessionStorage& PgDatabase::SessionRows() {
    if (!mSessions) mSessions = MakePgSessions(mConn);
    return *mSessions;
}

MigrationStorage& PgDatabase::MigrationRows() {
    if (!mMigrations) mMigrations = MakePgMigrationRows(mConn);
    return *mMigrations;
}

StatisticStorage& PgDatabase::StatisticRows() {
    if (!mStatistics) mStatistics = MakePgStatistics(*this, mConn);
    return *mStatistics;
}

BackupStorage& PgDatabase::BackupRows() {
    if (!mBackups) mBackups = MakePgBackups(mConn);
    return *mBackups;
}

PurchaseStorage& PgDatabase::PurchaseRows() {
    if (!mPurchases) mPurchases = MakePgPurchases(mConn);
    return *mPurchases;
}

TitleStorage& PgDatabase::TitleRows() {
    if (!mTitle) mTitle = MakePgTitle(mConn);
    return *mTitle;
}

ReplyStorage& PgDatabase::ReplyRows() {
    if (!mReplies) mReplies = MakePgReplies(mConn);
    return *mReplies;
}

std::unique_ptr<PlayerRecords> PgDatabase::OpenPlayerRecords(int64_t accountId) {
    return OpenPgPlayerRecords(mConn, accountId);
}

PgDatabase* PgOf(Database& db) { return dynamic_cast<PgDatabase*>(&db); }

}  // namespace server
