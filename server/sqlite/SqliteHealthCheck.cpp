/*
 * Tests whether a database file can be opened and read, through a short-lived handle that is
 * closed on success and failure alike.
 */
#include "server/sqlite/SqliteHealthCheck.h"

#include <sqlite3.h>

namespace server {

bool ProbeSqliteFile(const std::string& path, std::chrono::milliseconds timeout, std::string* why) {
    if (path.empty() || path == ":memory:") return true;
    sqlite3* db = nullptr;
    // Read-write without create: a missing file is unreachable, not made afresh.
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, static_cast<int>(timeout.count()));
        // SQLite opens lazily, so a good open proves little; the count makes it read the file's
        // header and schema.
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK && why) *why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

}  // namespace server
