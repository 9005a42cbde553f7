// Ordered, numbered changes to stored data (a backfill, a new value derived from old records),
// each run exactly once per database. At start-up RunMigrations opens one transaction, takes the
// migration lock first, reads which numbers the ledger table "schema_migrations" records as done,
// runs the others in number order and records each; everything commits together, or nothing does.
// Server processes starting at once queue on the lock: the first runs the list, the others then
// find it recorded and run nothing.
//
// The lock: MigrationStorage::LockForMigrations, the transaction's first step. Under SQLite the
// transaction's BEGIN IMMEDIATE has taken the database's write lock already (the wait for it is
// long: a backfill may take a while); a PostgreSQL engine takes an advisory transaction lock on
// kMigrationLockKey mixed with the schema (PgMigrations.h), which holds until that transaction
// ends, and gives the transaction up as a conflict when it had to wait (its snapshot predates the
// other's commit), so that the runner runs it again on a fresh one. Migrations reach storage through the
// engine-neutral interfaces, as calls do.
//
//   const Migration kList[] = {{1, "stage ranking statistics", BackfillStageStatistics}, ...};
//   RunMigrations(db, config, kList, now);
// Numbers are never reused or renumbered: a database records what it ran by number and name.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "server/TitleConfig.h"

namespace server {

class Database;

inline constexpr int64_t kMigrationLockKey = 0x6272'6163'6b6d;   // "brackm"

struct Migration {
    int number = 0;
    const char* name = "";
    void (*run)(Database& db, const TitleConfig& config, int64_t now) = nullptr;
};

// Runs the migrations of `list` the database has not recorded, in the list's order (numbers must
// rise along it), and answers their numbers. Throws when the list is out of order, when the
// database recorded a number under another name, or when a migration throws; nothing is then kept.
// A number the database records and the list lacks (a newer server's) is left alone.
std::vector<int> RunMigrations(Database& db, const TitleConfig& config, std::span<const Migration> list, int64_t now);

// The database's schema version: the highest migration number it records (0 before any ran).
int SchemaVersion(Database& db);

}  // namespace server
