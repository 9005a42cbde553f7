// The ordered migrations on a temporary SQLite file: each runs once, in order, recorded by number
// and name; a failure keeps nothing; two processes starting at once run each exactly once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "SqliteTestSql.h"
#include "engine/Log.h"
#include "server/MigrationStorage.h"
#include "server/sqlite/SqliteDatabase.h"
#include "server/Migrations.h"

namespace {

using server::Database;
using server::SqliteDatabase;
using server::Migration;
using server::TitleConfig;

// Each migration adds its number to the "ran" table, so a test sees what ran and in what order.
void Note(Database& db, int number) { sqlite_test::NoteRan(db, number); }
void First(Database& db, const TitleConfig&, int64_t) { Note(db, 1); }
void Second(Database& db, const TitleConfig&, int64_t) { Note(db, 2); }
void Third(Database& db, const TitleConfig&, int64_t) { Note(db, 3); }
void Fails(Database& db, const TitleConfig&, int64_t) {
    Note(db, 99);
    throw std::runtime_error("a migration failed");
}
// Slow enough that a second process starts while the first still holds the lock.
void Slow(Database& db, const TitleConfig&, int64_t) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Note(db, 1);
}

class MigrationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEchoLevel(99);
        static std::atomic<int> counter{0};
        mPath = std::filesystem::temp_directory_path() /
                ("brackmoor-migrations-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".db");
        Clear();
    }
    void TearDown() override { Clear(); }
    void Clear() {
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(mPath.string() + suffix);
    }

    std::vector<int> Run(std::initializer_list<Migration> list) {
        SqliteDatabase db(mPath.string());
        return server::RunMigrations(db, mConfig, std::vector<Migration>(list), 1000);
    }
    std::vector<int> Ran() { return sqlite_test::RanNotes(mPath.string()); }
    std::vector<std::string> Recorded() {
        SqliteDatabase db(mPath.string());
        std::vector<std::string> rows;
        for (const auto& recorded : db.MigrationRows().Recorded())
            rows.push_back(std::to_string(recorded.number) + " " + recorded.name + " " + std::to_string(recorded.appliedAt));
        return rows;
    }

    std::filesystem::path mPath;
    TitleConfig mConfig = TitleConfig::Defaults();
};

}  // namespace

TEST_F(MigrationsTest, EachMigrationRunsOnceInOrderAndIsRecorded) {
    EXPECT_EQ(Run({{1, "first", First}, {2, "second", Second}}), (std::vector<int>{1, 2}));
    EXPECT_EQ(Run({{1, "first", First}, {2, "second", Second}}), std::vector<int>{}) << "a restart runs none";
    EXPECT_EQ(Run({{1, "first", First}, {2, "second", Second}, {5, "third", Third}}), (std::vector<int>{5}));
    EXPECT_EQ(Ran(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"1 first 1000", "2 second 1000", "5 third 1000"}));
}

TEST_F(MigrationsTest, AFailedMigrationKeepsNothingOfItsRun) {
    EXPECT_THROW(Run({{1, "first", First}, {2, "fails", Fails}}), std::runtime_error);
    EXPECT_EQ(Ran(), std::vector<int>{}) << "the migration before it is rolled back too";
    EXPECT_TRUE(Recorded().empty());
    EXPECT_EQ(Run({{1, "first", First}, {2, "second", Second}}), (std::vector<int>{1, 2}));
}

TEST_F(MigrationsTest, AListThatDisagreesWithTheLedgerIsRefused) {
    Run({{1, "first", First}});
    EXPECT_THROW(Run({{1, "renamed", First}}), server::DatabaseError) << "a number recorded under another name";
    EXPECT_THROW(Run({{2, "second", Second}, {1, "first", First}}), server::DatabaseError) << "out of order";
    EXPECT_EQ(Run({{2, "second", Second}}), (std::vector<int>{2})) << "a number the list lacks is left alone";
    EXPECT_EQ(Ran(), (std::vector<int>{1, 2}));
}

TEST_F(MigrationsTest, TwoProcessesStartingAtOnceRunEachMigrationOnce) {
    std::atomic<int> ready{0};
    std::vector<std::vector<int>> ran(2);
    std::vector<std::string> failures(2);
    std::vector<std::thread> starts;
    for (int i = 0; i < 2; ++i)
        starts.emplace_back([&, i] {
            ++ready;
            while (ready < 2) std::this_thread::yield();
            try {
                // A connection of its own, as another process would have.
                SqliteDatabase db(mPath.string());
                const Migration list[] = {{1, "slow", Slow}, {2, "second", Second}};
                ran[i] = server::RunMigrations(db, mConfig, list, 1000);
            } catch (const std::exception& e) {
                failures[i] = e.what();
            }
        });
    for (auto& start : starts) start.join();
    EXPECT_EQ(failures, (std::vector<std::string>{"", ""})) << "the second start waits for the first";
    EXPECT_EQ(ran[0].size() + ran[1].size(), 2u) << "one start ran both, the other none";
    EXPECT_EQ(Ran(), (std::vector<int>{1, 2}));
}
