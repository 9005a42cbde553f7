// One call's transaction, run again while it loses to another (TransactionConflict): on an engine
// with optimistic transactions two processes serving one player may both read a balance, and
// the one that commits second must not write on what it read. The body may run more than once
// and must keep nothing of a failed attempt; each run again is counted in the storage retries
// counter, and after kMaxTransactionAttempts the conflict surfaces as a storage error.
#pragma once
#include <type_traits>

#include "server/Database.h"

namespace server {

inline constexpr int kMaxTransactionAttempts = 30;

namespace detail {
// Counts the retry and waits a short random while, growing with the attempts, so that two losers
// do not meet again at once; throws DatabaseError once the attempts are spent.
void AfterConflict(int attempt, const TransactionConflict& conflict);

// Runs body(tx), commits tx and answers what body answered.
template <typename Tx, typename Body>
decltype(auto) CommitAfter(Tx& tx, Body& body) {
    if constexpr (std::is_void_v<decltype(body(tx))>) {
        body(tx);
        tx.Commit();
    } else {
        decltype(auto) result = body(tx);
        tx.Commit();
        return result;
    }
}

}  // namespace detail

// Runs body(tx) in a transaction of `kind` and commits it.
template <typename Body>
decltype(auto) RunTransaction(Database& db, TransactionKind kind, Body&& body) {
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction tx(db, kind);
            return detail::CommitAfter(tx, body);
        } catch (const TransactionConflict& conflict) {
            detail::AfterConflict(attempt, conflict);
        }
    }
}

}  // namespace server
