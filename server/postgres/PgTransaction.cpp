#include "server/postgres/PgTransaction.h"

namespace server {

PgTransaction::PgTransaction(PgConnection& conn, Kind kind) : mConn(conn) {
    mConn.Script(kind == Kind::Write ? "BEGIN ISOLATION LEVEL SERIALIZABLE"
                                     : "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
}

PgTransaction::~PgTransaction() {
    if (mOpen) {
        try {
            Rollback();
        } catch (...) {
        }
    }
}

void PgTransaction::Commit() {
    mOpen = false;
    // A failed COMMIT (a serialization failure found at the end) has ended the transaction too.
    mConn.Script("COMMIT");
}

void PgTransaction::Rollback() {
    mOpen = false;
    if (mConn.Healthy() && mConn.InTransaction()) mConn.Script("ROLLBACK");
}

namespace detail {

void PgBackOff(int attempt) {
    // Random, so that two losers do not meet again at once; growing, so a busy row gets room.
    thread_local std::minstd_rand random(std::random_device{}());
    const int ceiling = 1 << std::min(attempt, 6);   // up to 64 ms
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, ceiling * 1000)(random)));
}

void PgGaveUp(const PgConflict& last) {
    throw DatabaseError(std::string("the transaction kept conflicting with others: ") + last.what());
}

void PgReconnectIfGone(PgConnection& conn) {
    if (!conn.Healthy()) conn.Reconnect();
}

}  // namespace detail

}  // namespace server
