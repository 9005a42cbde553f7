#include "server/sqlite/SqliteCheckpointer.h"

#include <sqlite3.h>

#include "engine/Log.h"

namespace server {

SqliteCheckpointer::SqliteCheckpointer(sqlite3* db, std::string path, Sizes sizes)
    : mDb(db), mPath(std::move(path)), mSizes(sizes) {
    sqlite3_wal_hook(mDb, &SqliteCheckpointer::OnCommit, this);
}

SqliteCheckpointer::~SqliteCheckpointer() {
    sqlite3_wal_hook(mDb, nullptr, nullptr);
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mWake.notify_all();
    if (mThread.joinable()) mThread.join();
}

SqliteLogWrites& ProcessSqliteLogWrites() {
    static SqliteLogWrites writes;
    return writes;
}

int SqliteCheckpointer::OnCommit(void* self, sqlite3* db, const char* schema, int pages) {
    // The pages this commit appended to the log (the count since the last commit, reset here).
    int written = 0, highest = 0;
    if (sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_WRITE, &written, &highest, 1) == SQLITE_OK) {
        ProcessSqliteLogWrites().commits.fetch_add(1, std::memory_order_relaxed);
        ProcessSqliteLogWrites().pages.fetch_add(static_cast<uint64_t>(written), std::memory_order_relaxed);
    }
    auto* checkpointer = static_cast<SqliteCheckpointer*>(self);
    if (pages < checkpointer->mSizes.checkpointPages) return SQLITE_OK;
    if (pages >= checkpointer->mSizes.restartPages) {
        // What a reader still uses stays; the rest is copied before this connection writes again.
        sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        return SQLITE_OK;
    }
    {
        std::lock_guard lock(checkpointer->mMutex);
        checkpointer->mDue = true;
        if (!checkpointer->mThread.joinable()) checkpointer->mThread = std::thread([checkpointer] { checkpointer->Run(); });
    }
    checkpointer->mWake.notify_one();
    return SQLITE_OK;
}

void SqliteCheckpointer::Run() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(mPath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        engine::Log::Error("Backend: the checkpoint connection could not be opened: " +
                           std::string(db ? sqlite3_errmsg(db) : "out of memory"));
        sqlite3_close(db);
        // The log then grows until the last connection closes, which checkpoints it.
        return;
    }
    // The flushes of the writer's own setting: the log before the copy, the file after it.
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    std::unique_lock lock(mMutex);
    for (;;) {
        mWake.wait(lock, [this] { return mDue || mStopping; });
        if (mStopping) break;
        mDue = false;
        lock.unlock();
        const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (rc != SQLITE_OK && rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            engine::Log::Warning(std::string("Backend: a checkpoint failed: ") + sqlite3_errmsg(db));
        lock.lock();
    }
    lock.unlock();
    sqlite3_close(db);
}

}  // namespace server
