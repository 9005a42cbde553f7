/*
 * Runs the numbered schema steps a database has not recorded yet, and records each in the same
 * transaction as the step's own changes. RunPgMigrations checks the list, takes a session lock,
 * opens a transaction, compares the list with the ledger, runs what is missing and commits. Two
 * guard objects clean up when an exception leaves early. PgSchemaVersion reads the same ledger
 * without taking the lock.
 */
#include "server/postgres/PgMigrations.h"

#include <map>
#include <string>

#include "engine/Log.h"
#include "server/Migrations.h"
#include "server/postgres/PgConnection.h"
#include "server/postgres/PgSchema.h"

namespace server {

namespace {

// Holds the database's migration lock for as long as it lives (the server drops it with the
// session too, should the process die).
class MigrationLock {
public:
    explicit MigrationLock(PgConnection& conn) : mConn(conn) {
        mConn.Run("SELECT pg_advisory_lock($1::bigint # hashtext(current_schema()))", kMigrationLockKey);
    }
    // Often runs while another exception unwinds, where a second one would end the process, so
    // errors are swallowed.
    ~MigrationLock() {
        try {
            if (mConn.Healthy())
                mConn.Run("SELECT pg_advisory_unlock($1::bigint # hashtext(current_schema()))", kMigrationLockKey);
        } catch (...) {
        }
    }
    MigrationLock(const MigrationLock&) = delete;
    MigrationLock& operator=(const MigrationLock&) = delete;

private:
    PgConnection& mConn;
};

class ScriptTransaction {
public:
    explicit ScriptTransaction(PgConnection& conn) : mConn(conn) { mConn.Script("BEGIN"); }
    ~ScriptTransaction() {
        try {
            if (mOpen && mConn.Healthy()) mConn.Script("ROLLBACK");
        } catch (...) {
        }
    }
    void Commit() {
        // Cleared before COMMIT goes out, so a COMMIT that throws is not followed by a ROLLBACK
        // from the destructor.
        mOpen = false;
        mConn.Script("COMMIT");
    }
    ScriptTransaction(const ScriptTransaction&) = delete;
    ScriptTransaction& operator=(const ScriptTransaction&) = delete;

private:
    PgConnection& mConn;
    bool mOpen = true;
};

}  // namespace

std::vector<int> RunPgMigrations(PgConnection& conn, std::span<const PgMigration> list, int64_t now) {
    // Numbers must strictly rise: 1, 3, 2 throws at the 2, and so does 1, 2, 2. Checked ahead of
    // the lock, so a bad list leaves the database untouched.
    for (size_t i = 1; i < list.size(); ++i)
        if (list[i].number <= list[i - 1].number)
            throw DatabaseError("migration " + std::to_string(list[i].number) + " is listed out of order");

    // Must stay declared before the transaction. Locals are destroyed in reverse order, so a
    // rollback finishes before the unlock; the other way round, the next process could read the
    // ledger while this one's steps were still open.
    MigrationLock lock(conn);
    // Read committed: under the lock nothing runs beside, and each statement sees what the
    // processes before us committed.
    ScriptTransaction tx(conn);
    conn.Script(R"sql(
CREATE TABLE IF NOT EXISTS engine_migrations (
  number INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  applied_at BIGINT NOT NULL
);
)sql");
    std::map<int, std::string> done;
    {
        auto rows = conn.Run("SELECT number, name FROM engine_migrations");
        for (int r = 0; r < rows.Rows(); ++r) done[static_cast<int>(rows.Int(r, 0))] = rows.Text(r, 1);
    }
    std::vector<int> ran;
    for (const PgMigration& migration : list) {
        // With steps 1 and 2 listed and 1 recorded under the same name, 1 is skipped, 2 runs and
        // the answer is {2}. A recorded number that the list lacks is ignored.
        if (auto it = done.find(migration.number); it != done.end()) {
            if (it->second != migration.name)
                throw DatabaseError("migration " + std::to_string(migration.number) + " was recorded as \"" +
                                    it->second + "\", not \"" + migration.name + "\"");
            continue;
        }
        engine::Log::Message("PostgreSQL schema step " + std::to_string(migration.number) + ": " + migration.name);
        migration.run(conn, now);
        conn.Run("INSERT INTO engine_migrations (number, name, applied_at) VALUES ($1, $2, $3)", migration.number,
                 migration.name, now);
        ran.push_back(migration.number);
    }
    tx.Commit();
    return ran;
}

int PgSchemaVersion(PgConnection& conn) {
    auto ledger = conn.Run("SELECT to_regclass('engine_migrations') IS NOT NULL");
    // to_regclass gives null for a table that does not exist, so a new database answers 0 instead
    // of failing on the query below.
    if (ledger.Int(0, 0) == 0) return 0;
    auto rows = conn.Run("SELECT COALESCE(MAX(number), 0) FROM engine_migrations");
    return static_cast<int>(rows.Int(0, 0));
}

std::span<const PgMigration> PgBackendMigrations() {
    // Static, because the span returned only points at the array.
    static const PgMigration kList[] = {
        {1, "tables", [](PgConnection& conn, int64_t) { CreatePgTables(conn); }},
    };
    return kList;
}

std::vector<int> PreparePgStorage(PgConnection& conn, int64_t now) {
    return RunPgMigrations(conn, PgBackendMigrations(), now);
}

}  // namespace server
