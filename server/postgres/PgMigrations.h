// The PostgreSQL engine's schema: numbered steps, each run once per database and recorded in
// "engine_migrations" with its name, in a list of the engine's own (step 1 creates the tables).
// The backend's migrations of stored data (server/Migrations.h) keep their ledger apart, in
// "schema_migrations", as on SQLite.
//
// Server processes starting together queue on a session advisory lock (pg_advisory_lock), taken
// before the migrations' transaction begins and given back after it ends: the first runs the
// list, the others then read the ledger it committed and run nothing. The lock's key is the
// migration key mixed with the schema's name, so servers on other schemas of the database (each
// its own set of players) never wait for it.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace server {

class PgConnection;

struct PgMigration {
    int number = 0;
    const char* name = "";
    void (*run)(PgConnection& conn, int64_t now) = nullptr;
};

// Runs the migrations of `list` the database has not recorded, in order, in one transaction, and
// answers their numbers. Throws when the list is out of order, when the database recorded a number
// under another name, or when a migration throws; nothing is then kept.
std::vector<int> RunPgMigrations(PgConnection& conn, std::span<const PgMigration> list, int64_t now);

// The highest step the database records (0 before any ran).
int PgSchemaVersion(PgConnection& conn);

// The engine's own list.
std::span<const PgMigration> PgBackendMigrations();

// Brings a database to the engine's schema; what a server process runs at start-up.
std::vector<int> PreparePgStorage(PgConnection& conn, int64_t now);

}  // namespace server
