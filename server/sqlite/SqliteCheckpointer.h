// Moves a connection's write-ahead log back into the database file on a thread of its own, so
// that no commit waits for a checkpoint's writes and disk flushes. The connection's automatic
// checkpoint gives way to a commit hook: a commit that leaves the log at kCheckpointPages or more
// wakes the thread, which runs a passive checkpoint on a connection of its own (it never waits
// for a lock; what a reader still uses is copied by the next one). Under writes back to back a
// passive checkpoint never copies the last frames before more come, so the log would never start
// over and grow without end: past restartPages the commit itself checkpoints, as SQLite's own
// automatic checkpoint does, so no frame comes meanwhile and the next commit starts the log over.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace server {

// What this process's commits to files wrote to their logs: commits, and the log pages (frames)
// they wrote, counted by the commit hook below. The bench reads it to tell what a call costs.
struct SqliteLogWrites {
    std::atomic<uint64_t> commits{0};
    std::atomic<uint64_t> pages{0};
};
SqliteLogWrites& ProcessSqliteLogWrites();

struct SqliteCheckpointSizes {
    int checkpointPages = 1000;   // the log's size, in pages, past which a checkpoint runs (SQLite's default)
    int restartPages = 10000;     // and past which the commit waits for it (~40 MB)
};

class SqliteCheckpointer {
public:
    using Sizes = SqliteCheckpointSizes;

    // Hooks the commits of `db`, a connection to the file at `path`; the thread starts on the
    // first checkpoint due.
    SqliteCheckpointer(sqlite3* db, std::string path, Sizes sizes = {});
    // Unhooks and stops the thread (a checkpoint running finishes first).
    ~SqliteCheckpointer();
    SqliteCheckpointer(const SqliteCheckpointer&) = delete;
    SqliteCheckpointer& operator=(const SqliteCheckpointer&) = delete;

private:
    static int OnCommit(void* self, sqlite3* db, const char* schema, int pages);
    void Run();

    sqlite3* mDb;
    std::string mPath;
    Sizes mSizes;
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mDue = false;
    bool mStopping = false;
    std::thread mThread;
};

}  // namespace server
