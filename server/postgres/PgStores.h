// The PostgreSQL engine's stores, one per module, each on the connection that owns it.
#pragma once
#include <memory>

namespace server {

// Declares one factory per storage interface, each returning an owning pointer, so callers never
// name the concrete PostgreSQL classes. The interfaces are only forward declared, so code that
// uses or destroys a returned store must include that interface's own header.
class Database;
class PgConnection;
class AccountStorage;
class SessionStorage;
class BackupStorage;
class PurchaseStorage;
class TitleStorage;
class ReplyStorage;
class MigrationStorage;
class StatisticStorage;

std::unique_ptr<AccountStorage> MakePgAccounts(PgConnection& conn);
std::unique_ptr<SessionStorage> MakePgSessions(PgConnection& conn);
std::unique_ptr<BackupStorage> MakePgBackups(PgConnection& conn);
std::unique_ptr<PurchaseStorage> MakePgPurchases(PgConnection& conn);
std::unique_ptr<TitleStorage> MakePgTitle(PgConnection& conn);
std::unique_ptr<ReplyStorage> MakePgReplies(PgConnection& conn);
std::unique_ptr<MigrationStorage> MakePgMigrationRows(PgConnection& conn);
// Takes the Database as well, because the StatisticStorage base class is constructed with it.
std::unique_ptr<StatisticStorage> MakePgStatistics(const Database& db, PgConnection& conn);

}  // namespace server
