// Moves a connection's write-ahead log back into the database file on a thread of its own, so
// that no commit waits for a checkpoint's writes and disk flushes. The connection's automatic
// checkpoint gives way to a commit hook: a commit that leaves the log at kCheckpointPages or more
// wakes the thread, which runs a passive checkpoint on a connection of its own (it never waits
// for a lock; what a reader still uses is copied by the next one).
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

class SqliteCheckpointer {
public:
    // The log's size, in pages, past which a checkpoint runs (SQLite's own default).
    static constexpr int kCheckpointPages = 1000;

    // Hooks the commits of `db`, a connection to the file at `path`; the thread starts on the
    // first checkpoint due.
    SqliteCheckpointer(sqlite3* db, std::string path);
    // Unhooks and stops the thread (a checkpoint running finishes first).
    ~SqliteCheckpointer();
    SqliteCheckpointer(const SqliteCheckpointer&) = delete;
    SqliteCheckpointer& operator=(const SqliteCheckpointer&) = delete;

private:
    static int OnCommit(void* self, sqlite3* db, const char* schema, int pages);
    void Run();

    sqlite3* mDb;
    std::string mPath;
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mDue = false;
    bool mStopping = false;
    std::thread mThread;
};

}  // namespace server
