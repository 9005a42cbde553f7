// What server_bench does to a PostgreSQL database behind the storage interface's back: its
// raw-commit yardstick, the same one-row upsert per transaction it measures on SQLite.
#pragma once
#include <chrono>
#include <string>

#include "server/postgres/PgConnection.h"
#include "server/postgres/PgTransaction.h"

namespace pgtest {

// Commits per second of one-row transactions on a connection of its own to `url`.
inline double RawCommitRate(const std::string& url, int commits) {
    server::PgConnection conn(url);
    conn.Script("CREATE TABLE IF NOT EXISTS bench (id BIGINT PRIMARY KEY, value BIGINT NOT NULL)");
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < commits; ++i) {
        server::PgTransaction tx(conn, server::PgTransaction::Kind::Write);
        conn.Run("INSERT INTO bench (id, value) VALUES (1, $1) ON CONFLICT (id) DO UPDATE SET value = excluded.value",
                 int64_t{i});
        tx.Commit();
    }
    return commits / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace pgtest
