#include "server/Migrations.h"

#include <map>
#include <string>

#include "engine/Log.h"
#include "server/sqlite/SqliteDatabase.h"

namespace server {

namespace {

// Long enough for another process's migrations to finish: its start-up is waited for, not failed.
constexpr int kMigrationWaitMs = 10 * 60 * 1000;

// Restores the usual wait for locks when the migrations end, however they end.
class LongLockWait {
public:
    explicit LongLockWait(Database& db) : mDb(db) { mDb.SetBusyTimeout(kMigrationWaitMs); }
    ~LongLockWait() { mDb.SetBusyTimeout(kBusyTimeoutMs); }
    LongLockWait(const LongLockWait&) = delete;
    LongLockWait& operator=(const LongLockWait&) = delete;

private:
    Database& mDb;
};

std::map<int, std::string> Recorded(Database& db) {
    std::map<int, std::string> done;
    auto q = SqliteOf(db).Prepare("SELECT number, name FROM schema_migrations");
    while (q.Step()) done[static_cast<int>(q.Int(0))] = q.Text(1);
    return done;
}

}  // namespace

std::vector<int> RunMigrations(Database& db, const TitleConfig& config, std::span<const Migration> list, int64_t now) {
    for (size_t i = 1; i < list.size(); ++i)
        if (list[i].number <= list[i - 1].number)
            throw DatabaseError("migration " + std::to_string(list[i].number) + " is listed out of order");

    LongLockWait wait(db);
    // The write lock is taken here, before the ledger is read (see the header for PostgreSQL).
    Transaction tx(db);
    SqliteOf(db).ExecuteScript(R"sql(
CREATE TABLE IF NOT EXISTS schema_migrations (
  number INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  applied_at BIGINT NOT NULL
);
)sql");
    const std::map<int, std::string> done = Recorded(db);
    std::vector<int> ran;
    for (const Migration& migration : list) {
        if (auto it = done.find(migration.number); it != done.end()) {
            if (it->second != migration.name)
                throw DatabaseError("migration " + std::to_string(migration.number) + " was recorded as \"" +
                                    it->second + "\", not \"" + migration.name + "\"");
            continue;
        }
        engine::Log::Message("Backend migration " + std::to_string(migration.number) + ": " + migration.name);
        migration.run(db, config, now);
        SqliteOf(db).Prepare("INSERT INTO schema_migrations (number, name, applied_at) VALUES (?, ?, ?)")
            .Bind(1, static_cast<int64_t>(migration.number))
            .Bind(2, migration.name)
            .Bind(3, now)
            .Run();
        ran.push_back(migration.number);
    }
    tx.Commit();
    return ran;
}

int SchemaVersion(Database& db) {
    auto ledger = SqliteOf(db).Prepare("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'schema_migrations'");
    if (!ledger.Step() || ledger.Int(0) == 0) return 0;
    auto q = SqliteOf(db).Prepare("SELECT COALESCE(MAX(number), 0) FROM schema_migrations");
    return q.Step() ? static_cast<int>(q.Int(0)) : 0;
}

}  // namespace server
