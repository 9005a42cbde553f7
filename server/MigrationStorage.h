// Where a database keeps its schema and the ledger of migrations run on it (Migrations.h): the
// interface each storage engine implements (Database::MigrationRows).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace server {

struct RecordedMigration {
    int number = 0;
    std::string name;
    int64_t appliedAt = 0;
};

class MigrationStorage {
public:
    virtual ~MigrationStorage() = default;

    // Creates the tables, indexes and whatever else the engine keeps that are missing, and brings
    // an older layout's columns up to date; outside any transaction (it opens its own where it
    // needs one). Safe to run again.
    virtual void CreateSchema() = 0;
    // The table of user-data versions (PlayerRecords.h), for a file made before it.
    virtual void AddUserDataVersions() = 0;
    // What each call bumps (the user-data version, the reply usage), moved out of the tables a
    // file kept them in into the layout the engine keeps them in now; nothing where that is the
    // same. In the migrations' transaction.
    virtual void GatherCallCounters() = 0;
    // The reply cache pruned by each account's oldest kept reply, where the engine keeps it so:
    // each account's oldest counted, and the index of every reply's age dropped.
    virtual void PruneRepliesByAccount() = 0;

    // The following run inside the migrations' one write transaction.
    // Holds off every other process's migrations until this transaction ends: first thing in it.
    virtual void LockForMigrations() = 0;
    // Creates the ledger when missing.
    virtual void CreateLedger() = 0;
    // By number; none when the database has no ledger yet. Reads in any transaction.
    virtual std::vector<RecordedMigration> Recorded() = 0;
    virtual void Record(int number, const std::string& name, int64_t now) = 0;
};

}  // namespace server
