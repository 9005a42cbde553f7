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

void PgReconnectIfGone(PgConnection& conn) {
    if (!conn.Healthy()) conn.Reconnect();
}

}  // namespace detail

}  // namespace server
