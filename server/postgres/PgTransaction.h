// Transactions on PostgreSQL, and the retry that keeps their conflicts from the caller.
//
// A write is SERIALIZABLE: two calls of one player on two processes that read a balance, a chest
// or a grant record and then write it cannot both commit on what they read; the one that loses
// fails with 40001 (or 40P01 on a deadlock) and RunPgTransaction runs its whole body again on
// fresh data. Row locks under REPEATABLE READ would do for the reads we know of, but every read a
// call makes would have to remember its FOR UPDATE; serializable needs no such care, and a
// conflict costs a retry, which the counter shows. A read is REPEATABLE READ READ ONLY: one
// snapshot for the whole call, never a conflict, never a write.
#pragma once
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <thread>
#include <type_traits>
#include <utility>

#include "server/StorageCounters.h"
#include "server/postgres/PgConnection.h"

namespace server {

class PgTransaction {
public:
    enum class Kind { Write, Read };
    PgTransaction(PgConnection& conn, Kind kind);
    ~PgTransaction();
    PgTransaction(const PgTransaction&) = delete;
    PgTransaction& operator=(const PgTransaction&) = delete;

    void Commit();
    void Rollback();
    PgConnection& Conn() { return mConn; }

private:
    PgConnection& mConn;
    bool mOpen = true;
};

// How often a conflicting transaction is run again before the call fails as a storage error.
inline constexpr int kPgMaxAttempts = 30;

namespace detail {
void PgBackOff(int attempt);
[[noreturn]] void PgGaveUp(const PgConflict& last);
void PgReconnectIfGone(PgConnection& conn);
}  // namespace detail

// Runs body(tx) in a transaction of `kind` and commits it, running it again from the start (with
// a short random wait) while it loses to another transaction. The body may run more than once: it
// must keep nothing of a failed attempt (each retry is counted in the storage retries counter).
// Any other exception rolls back and propagates.
template <typename Body>
decltype(auto) RunPgTransaction(PgConnection& conn, PgTransaction::Kind kind, Body&& body) {
    for (int attempt = 1;; ++attempt) {
        detail::PgReconnectIfGone(conn);
        try {
            PgTransaction tx(conn, kind);
            if constexpr (std::is_void_v<decltype(body(tx))>) {
                body(tx);
                tx.Commit();
                return;
            } else {
                decltype(auto) result = body(tx);
                tx.Commit();
                return result;
            }
        } catch (const PgConflict& conflict) {
            if (attempt >= kPgMaxAttempts) detail::PgGaveUp(conflict);
            ProcessStorageCounters().retries.fetch_add(1, std::memory_order_relaxed);
            detail::PgBackOff(attempt);
        }
    }
}

}  // namespace server
