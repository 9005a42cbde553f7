#include "server/Migrations.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/Log.h"
#include "server/Database.h"
#include "server/TransactionRetry.h"
#include "server/MigrationStorage.h"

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
    for (RecordedMigration& recorded : db.MigrationRows().Recorded()) done[recorded.number] = std::move(recorded.name);
    return done;
}

}  // namespace

std::vector<int> RunMigrations(Database& db, const TitleConfig& config, std::span<const Migration> list, int64_t now) {
    for (size_t i = 1; i < list.size(); ++i)
        if (list[i].number <= list[i - 1].number)
            throw DatabaseError("migration " + std::to_string(list[i].number) + " is listed out of order");

    LongLockWait wait(db);
    // Run again when the transaction lost to another process's migrations (an engine whose lock
    // wait leaves the transaction on an older snapshot gives it up that way).
    return RunTransaction(db, TransactionKind::Write, [&](Transaction&) {
        // The lock is taken here, before the ledger is read (see the header).
        MigrationStorage& ledger = db.MigrationRows();
        ledger.LockForMigrations();
        ledger.CreateLedger();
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
            ledger.Record(migration.number, migration.name, now);
            ran.push_back(migration.number);
        }
        return ran;
    });
}

int SchemaVersion(Database& db) {
    int version = 0;
    for (const RecordedMigration& recorded : db.MigrationRows().Recorded()) version = std::max(version, recorded.number);
    return version;
}

}  // namespace server
