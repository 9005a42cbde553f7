// The SQLite engine's schema and its ledger of migrations ("schema_migrations").
#include "server/MigrationStorage.h"
#include "server/sqlite/SqliteDatabase.h"
#include "server/sqlite/SqliteStores.h"

namespace server {

namespace {

class SqliteMigrations final : public MigrationStorage {
public:
    explicit SqliteMigrations(SqliteDatabase& db) : mDb(db) {}

    void CreateSchema() override { CreateSqliteSchema(mDb); }
    // The versions (and the reply usage) live in the counters of each account.
    void AddUserDataVersions() override { CreateSqliteAccountCounters(mDb); }
    void GatherCallCounters() override { GatherSqliteAccountCounters(mDb); }
    void PruneRepliesByAccount() override {
        CountSqliteReplyUsage(mDb);
        mDb.ExecuteScript("DROP INDEX IF EXISTS reply_cache_by_age;");
    }

    // BEGIN IMMEDIATE took the write lock, which every other connection's writer waits for.
    void LockForMigrations() override {}

    void CreateLedger() override {
        mDb.ExecuteScript(R"sql(
CREATE TABLE IF NOT EXISTS schema_migrations (
  number INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  applied_at BIGINT NOT NULL
);
)sql");
    }

    std::vector<RecordedMigration> Recorded() override {
        std::vector<RecordedMigration> recorded;
        auto ledger = mDb.Prepare("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'schema_migrations'");
        if (!ledger.Step() || ledger.Int(0) == 0) return recorded;
        auto q = mDb.Prepare("SELECT number, name, applied_at FROM schema_migrations ORDER BY number");
        while (q.Step()) recorded.push_back({static_cast<int>(q.Int(0)), q.Text(1), q.Int(2)});
        return recorded;
    }

    void Record(int number, const std::string& name, int64_t now) override {
        mDb.Prepare("INSERT INTO schema_migrations (number, name, applied_at) VALUES (?, ?, ?)")
            .Bind(1, static_cast<int64_t>(number))
            .Bind(2, name)
            .Bind(3, now)
            .Run();
    }

private:
    SqliteDatabase& mDb;
};

}  // namespace

std::unique_ptr<MigrationStorage> MakeSqliteMigrations(SqliteDatabase& db) {
    return std::make_unique<SqliteMigrations>(db);
}

}  // namespace server
