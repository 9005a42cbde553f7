// The PostgreSQL engine's connection: the transactions of Database.h on one libpq connection,
// and each module's rows on it. A write transaction is SERIALIZABLE, a read REPEATABLE READ READ
// ONLY (PgTransaction.h says why); a write that loses to another process fails with
// TransactionConflict, which the server answers by running the call again (TransactionRetry.h).
// The engine's schema is made by PreparePgStorage (PgMigrations.h).
#pragma once
#include <memory>
#include <string>

#include "server/Database.h"
#include "server/postgres/PgConnection.h"

namespace server {

class PgDatabase final : public Database {
public:
    explicit PgDatabase(std::string url);
    ~PgDatabase() override;

    PgConnection& Conn() { return mConn; }

    void BeginTransaction(TransactionKind kind) override;
    void CommitTransaction() override;
    void RollbackTransaction() override;
    bool InTransaction() const override;
    void SetBusyTimeout(int milliseconds) override;
    std::unique_ptr<Database> OpenReader() const override;
    std::unique_ptr<Database> OpenWriter() const override;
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
    // A fresh connection in place of one the server dropped.
    void Reopen();

    PgConnection mConn;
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

// The PostgreSQL connection behind `db`, or none when `db` is another engine's.
PgDatabase* PgOf(Database& db);

}  // namespace server
