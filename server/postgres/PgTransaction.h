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
#include <type_traits>

#include "server/TransactionRetry.h"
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

namespace detail {
void PgReconnectIfGone(PgConnection& conn);
}  // namespace detail

// RunTransaction (TransactionRetry.h) on a bare connection: body(tx) in a transaction of `kind`,
// committed, run again while it loses to another; a connection the server dropped is opened
// again first.
template <typename Body>
decltype(auto) RunPgTransaction(PgConnection& conn, PgTransaction::Kind kind, Body&& body) {
    for (int attempt = 1;; ++attempt) {
        detail::PgReconnectIfGone(conn);
        try {
            PgTransaction tx(conn, kind);
            return detail::CommitAfter(tx, body);
        } catch (const PgConflict& conflict) {
            detail::AfterConflict(attempt, conflict);
        }
    }
}

}  // namespace server
