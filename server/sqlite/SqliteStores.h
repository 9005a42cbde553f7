// The SQLite engine's stores, one per module, each on the connection that owns it.
#pragma once
#include <cstdint>
#include <memory>

namespace server {

class SqliteDatabase;
class AccountStorage;
class SessionStorage;
class MigrationStorage;
class StatisticStorage;
class BackupStorage;
class PurchaseStorage;
class TitleStorage;
class ReplyStorage;
class PlayerRecords;

std::unique_ptr<AccountStorage> MakeSqliteAccounts(SqliteDatabase& db);
std::unique_ptr<SessionStorage> MakeSqliteSessions(SqliteDatabase& db);
std::unique_ptr<ReplyStorage> MakeSqliteReplies(SqliteDatabase& db);
std::unique_ptr<TitleStorage> MakeSqliteTitle(SqliteDatabase& db);
std::unique_ptr<PurchaseStorage> MakeSqlitePurchases(SqliteDatabase& db);
std::unique_ptr<BackupStorage> MakeSqliteBackups(SqliteDatabase& db);
std::unique_ptr<StatisticStorage> MakeSqliteStatistics(SqliteDatabase& db);
std::unique_ptr<MigrationStorage> MakeSqliteMigrations(SqliteDatabase& db);

// The schema (MigrationStorage::CreateSchema), and parts of it that migrations make too.
void CreateSqliteSchema(SqliteDatabase& db);
// The one row of counters per account that each call bumps (the user-data version, the reply
// usage), and the move of a file's older tables of them into it (migration 5).
void CreateSqliteAccountCounters(SqliteDatabase& db);
void GatherSqliteAccountCounters(SqliteDatabase& db);
// Each account's reply usage (count, bytes, oldest) counted afresh from its kept replies.
void CountSqliteReplyUsage(SqliteDatabase& db);

std::unique_ptr<PlayerRecords> MakeSqlitePlayerRecords(SqliteDatabase& db, int64_t accountId);

}  // namespace server
