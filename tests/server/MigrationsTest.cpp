// The ordered migrations on each engine (a temporary SQLite file, a PostgreSQL schema): each runs
// once, in order, recorded by number and name; a failure keeps nothing; two processes starting at
// once run each exactly once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "SqliteTestSql.h"
#include "StorageEngines.h"
#include "engine/Log.h"
#include "postgres/PgTestSql.h"
#include "server/MigrationStorage.h"
#include "server/Migrations.h"
#include "server/postgres/PgDatabase.h"

namespace {

using enginetest::Engine;
using server::Database;
using server::Migration;
using server::TitleConfig;

// Each migration adds its number to the "ran" table, so a test sees what ran and in what order.
void Note(Database& db, int number) {
    // The two engines need different SQL for the note, so the concrete type of the connection
    // picks the helper.
    if (auto* pg = dynamic_cast<server::PgDatabase*>(&db))
        pgtest::NoteRan(*pg, number);
    else
        sqlite_test::NoteRan(db, number);
}
// Each function notes a fixed number of its own, which need not be the number its migration has in
// a list.
void First(Database& db, const TitleConfig&, int64_t) { Note(db, 1); }
void Second(Database& db, const TitleConfig&, int64_t) { Note(db, 2); }
void Third(Database& db, const TitleConfig&, int64_t) { Note(db, 3); }
// Notes its number before it throws, so the rollback has a write to undo and a leftover 99 would
// show.
void Fails(Database& db, const TitleConfig&, int64_t) {
    Note(db, 99);
    throw std::runtime_error("a migration failed");
}
// Slow enough that a second process starts while the first still holds the lock.
void Slow(Database& db, const TitleConfig&, int64_t) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Note(db, 1);
}

// Gives each test an empty database on the engine under test. The helpers open a new connection
// for each step, so nothing passes from one run to the next except what was stored.
class MigrationsTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        engine::Log::SetEchoLevel(99);
        if (GetParam() == Engine::Postgres) {
            mPg = std::make_unique<pgtest::PgTestDatabase>();
            if (!mPg->Available()) GTEST_SKIP() << mPg->WhyNot();
            return;
        }
        // The process id keeps test programs running side by side apart, and the counter does so
        // for the tests within one program.
        static std::atomic<int> counter{0};
        mPath = std::filesystem::temp_directory_path() /
                ("brackmoor-migrations-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".db");
        // A process id can come round again, so a file left by an earlier run is removed before
        // use.
        Clear();
    }
    void TearDown() override { Clear(); }
    void Clear() {
        // On PostgreSQL the path is never set. Without this return the loop would build names such
        // as "-wal" and remove them from the working directory.
        if (mPath.empty()) return;
        // SQLite may keep a write-ahead log and a shared-memory file beside the database. Removing
        // a file that does not exist is no error.
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(mPath.string() + suffix);
    }
    std::string Target() const { return mPg ? mPg->Url() : mPath.string(); }
    // A connection of its own, as a process has.
    std::unique_ptr<Database> Open() const { return server::OpenDatabase(Target()); }

    // Each call acts as one start of the server, on a fresh connection. The 1000 is the time
    // recorded for whatever runs.
    std::vector<int> Run(std::initializer_list<Migration> list) {
        auto db = Open();
        return server::RunMigrations(*db, mConfig, std::vector<Migration>(list), 1000);
    }
    std::vector<int> Ran() { return mPg ? pgtest::RanNotes(Target()) : sqlite_test::RanNotes(Target()); }
    // Joins number, name and time into one text per row, such as "1 first 1000", so the whole
    // ledger compares in one line.
    std::vector<std::string> Recorded() {
        auto db = Open();
        std::vector<std::string> rows;
        for (const auto& recorded : db->MigrationRows().Recorded())
            rows.push_back(std::to_string(recorded.number) + " " + recorded.name + " " + std::to_string(recorded.appliedAt));
        return rows;
    }

    std::filesystem::path mPath;
    // Null on SQLite. Target() and Ran() choose the engine by it.
    std::unique_ptr<pgtest::PgTestDatabase> mPg;
    TitleConfig mConfig = TitleConfig::Defaults();
};
INSTANTIATE_TEST_SUITE_P(Engines, MigrationsTest, ::testing::Values(Engine::Sqlite, Engine::Postgres), enginetest::EngineName);

}  // namespace

TEST_P(MigrationsTest, EachMigrationRunsOnceInOrderAndIsRecorded) {
    EXPECT_EQ(Run({{1, "first", First}, {2, "second", Second}}), (std::vector<int>{1, 2}));
    EXPECT_EQ(Run({{1, "first", First}, {2, "second", Second}}), std::vector<int>{}) << "a restart runs none";
    // Numbers may leave gaps: only 5 is new, so only 5 runs.
    EXPECT_EQ(Run({{1, "first", First}, {2, "second", Second}, {5, "third", Third}}), (std::vector<int>{5}));
    // The last note is 3 because Third writes 3, although the ledger knows that migration as 5.
    EXPECT_EQ(Ran(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"1 first 1000", "2 second 1000", "5 third 1000"}));
}

TEST_P(MigrationsTest, AFailedMigrationKeepsNothingOfItsRun) {
    // The first migration succeeds before the second throws, which makes it possible to see
    // whether the run is kept as a whole or in parts.
    EXPECT_THROW(Run({{1, "first", First}, {2, "fails", Fails}}), std::runtime_error);
    EXPECT_EQ(Ran(), std::vector<int>{}) << "the migration before it is rolled back too";
    EXPECT_TRUE(Recorded().empty());
    // After the failure the same numbers are still free, so a corrected list runs from the start.
    EXPECT_EQ(Run({{1, "first", First}, {2, "second", Second}}), (std::vector<int>{1, 2}));
}

TEST_P(MigrationsTest, AListThatDisagreesWithTheLedgerIsRefused) {
    Run({{1, "first", First}});
    EXPECT_THROW(Run({{1, "renamed", First}}), server::DatabaseError) << "a number recorded under another name";
    EXPECT_THROW(Run({{2, "second", Second}, {1, "first", First}}), server::DatabaseError) << "out of order";
    // That 2 still runs here also shows that the refused out-of-order list above had not applied
    // it.
    EXPECT_EQ(Run({{2, "second", Second}}), (std::vector<int>{2})) << "a number the list lacks is left alone";
    EXPECT_EQ(Ran(), (std::vector<int>{1, 2}));
}

TEST_P(MigrationsTest, TwoProcessesStartingAtOnceRunEachMigrationOnce) {
    // A starting gate: each thread counts itself in and waits for the other, so both open the
    // database at nearly the same moment.
    std::atomic<int> ready{0};
    std::vector<std::vector<int>> ran(2);
    std::vector<std::string> failures(2);
    std::vector<std::thread> starts;
    for (int i = 0; i < 2; ++i)
        starts.emplace_back([&, i] {
            ++ready;
            while (ready < 2) std::this_thread::yield();
            // An exception must not leave the thread, or the program would end. Its text is
            // compared with an empty one after the join.
            try {
                // A connection of its own, as another process would have.
                auto db = Open();
                // The slow migration comes first, so the run that holds the lock keeps it long
                // enough for the other to meet it.
                const Migration list[] = {{1, "slow", Slow}, {2, "second", Second}};
                ran[i] = server::RunMigrations(*db, mConfig, list, 1000);
            } catch (const std::exception& e) {
                failures[i] = e.what();
            }
        });
    for (auto& start : starts) start.join();
    EXPECT_EQ(failures, (std::vector<std::string>{"", ""})) << "the second start waits for the first";
    EXPECT_EQ(ran[0].size() + ran[1].size(), 2u) << "one start ran both, the other none";
    // The notes come from the database itself, so a migration run twice would show here whatever
    // the two calls returned.
    EXPECT_EQ(Ran(), (std::vector<int>{1, 2}));
}
