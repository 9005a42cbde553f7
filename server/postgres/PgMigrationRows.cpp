// The PostgreSQL engine's schema and the ledger of the backend's migrations ("schema_migrations").
#include "server/MigrationStorage.h"
#include "server/Migrations.h"
#include "server/postgres/PgConnection.h"
#include "server/postgres/PgMigrations.h"
#include "server/postgres/PgStores.h"

namespace server {

namespace {

class PgMigrationRows final : public MigrationStorage {
public:
    explicit PgMigrationRows(PgConnection& conn) : mConn(conn) {}

    // The engine's own steps, under the same lock (PgMigrations.h).
    void CreateSchema() override { PreparePgStorage(mConn, 0); }
    void AddUserDataVersions() override {}   // made with the engine's own tables
    // Its user-data versions and reply usage stay in a table each.
    void GatherCallCounters() override {}
    // Its reply cache is pruned by its index of ages.
    void PruneRepliesByAccount() override {}

    // The transaction's snapshot was taken as this statement began: one that had to wait for the
    // lock may predate the commit of the process it waited for, and would read the ledger as it
    // was. It gives its transaction up, and the runner's next one starts after that commit.
    void LockForMigrations() override {
        if (mConn.Run("SELECT pg_try_advisory_xact_lock($1::bigint # hashtext(current_schema()))", kMigrationLockKey)
                .Int(0, 0))
            return;
        mConn.Run("SELECT pg_advisory_xact_lock($1::bigint # hashtext(current_schema()))", kMigrationLockKey);
        throw PgConflict("another process ran the migrations while this one waited for them");
    }

    void CreateLedger() override {
        if (!mConn.Run("SELECT to_regclass('schema_migrations') IS NULL").Int(0, 0)) return;
        mConn.Script(R"sql(
CREATE TABLE schema_migrations (
  number INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  applied_at BIGINT NOT NULL
);
)sql");
    }

    std::vector<RecordedMigration> Recorded() override {
        std::vector<RecordedMigration> recorded;
        if (mConn.Run("SELECT to_regclass('schema_migrations') IS NULL").Int(0, 0)) return recorded;
        auto rows = mConn.Run("SELECT number, name, applied_at FROM schema_migrations ORDER BY number");
        for (int r = 0; r < rows.Rows(); ++r)
            recorded.push_back({static_cast<int>(rows.Int(r, 0)), rows.Text(r, 1), rows.Int(r, 2)});
        return recorded;
    }

    void Record(int number, const std::string& name, int64_t now) override {
        try {
            mConn.Run("INSERT INTO schema_migrations (number, name, applied_at) VALUES ($1, $2, $3)", number, name, now);
        } catch (const PgError& e) {
            // Recorded by a process whose commit this transaction's snapshot missed: run again.
            if (e.SqlState() == kPgUniqueViolation) throw PgConflict(e.what());
            throw;
        }
    }

private:
    PgConnection& mConn;
};

}  // namespace

std::unique_ptr<MigrationStorage> MakePgMigrationRows(PgConnection& conn) {
    return std::make_unique<PgMigrationRows>(conn);
}

}  // namespace server
