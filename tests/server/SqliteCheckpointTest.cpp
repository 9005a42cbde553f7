// A SQLite file's write-ahead log is copied back into the file apart from the commits that fill
// it, so that no call waits for a checkpoint: the log must still be kept from growing.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>

#include <chrono>
#include <filesystem>
#include <thread>

#include "server/Database.h"
#include "server/Schema.h"
#include "server/TitleStore.h"
#include "server/TransactionRetry.h"
#include "server/sqlite/SqliteCheckpointer.h"

namespace {

TEST(SqliteCheckpointTest, ALogPastItsCheckpointSizeIsCopiedBackAndStartsOver) {
    const auto dir = std::filesystem::temp_directory_path() / ("brackmoor-checkpoint-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "backend.db").string();
    int last = 0;
    {
        auto db = server::OpenDatabase(path);
        server::CreateSchema(*db);
        const auto write = [&](int value) {
            server::RunTransaction(*db, server::TransactionKind::Write, [&](server::Transaction&) {
                server::TitleStore(*db).SetTitleData("Count", std::to_string(value));
            });
        };
        int value = 0;
        for (; value < 1500; ++value) write(value);   // past the checkpoint size
        // Once a checkpoint copied the whole log back, the next commit writes the log from its
        // start again: commits stop growing the file. With no checkpoint every one grows it.
        int steady = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (steady < 5 && std::chrono::steady_clock::now() < deadline) {
            const auto before = std::filesystem::file_size(path + "-wal");
            write(value++);
            steady = std::filesystem::file_size(path + "-wal") == before ? steady + 1 : 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(steady, 5) << "the log kept growing: no checkpoint ran";
        last = value - 1;
    }
    auto reopened = server::OpenDatabase(path);
    server::TitleStore title(*reopened);
    EXPECT_EQ(title.TitleData({"Count"}).at("Count"), std::to_string(last)) << "every commit kept";
    reopened.reset();
    std::filesystem::remove_all(dir);
}

// A passive checkpoint never copies the frames that commits add while it runs: with writes back
// to back the log would never start over and grow for as long as they came.
TEST(SqliteCheckpointTest, WritesBackToBackKeepTheLogWithinItsRestartSize) {
    const auto dir = std::filesystem::temp_directory_path() / ("brackmoor-restart-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "log.db").string();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, server::kBusyTimeoutMs);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; CREATE TABLE rows(x BLOB)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    constexpr int kRestartPages = 200;
    uintmax_t most = 0;
    int failed = 0;
    {
        // The commit past the size checkpoints itself; no thread's checkpoint runs beside to time.
        server::SqliteCheckpointer checkpointer(db, path, {.checkpointPages = kRestartPages, .restartPages = kRestartPages});
        for (int i = 0; i < 4000; ++i) {
            if (sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT INTO rows VALUES (zeroblob(3000)); COMMIT", nullptr, nullptr,
                             nullptr) != SQLITE_OK) {
                ++failed;
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            }
            most = std::max(most, std::filesystem::file_size(path + "-wal"));
        }
    }
    sqlite3_close(db);
    EXPECT_EQ(failed, 0);
    // Each commit here writes two or three pages of 4 KB: unbounded, the log would pass 30 MB.
    EXPECT_LT(most, uintmax_t{2} * kRestartPages * 4200) << "the log grew past its restart size";
    std::filesystem::remove_all(dir);
}

}  // namespace
