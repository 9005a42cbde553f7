#include "server/postgres/PgTransaction.h"

namespace server {

PgTransaction::PgTransaction(PgConnection& conn, Kind kind) : mConn(conn) {
    mConn.Begin(kind == Kind::Write);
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
    mConn.Commit();
}

void PgTransaction::Rollback() {
    mOpen = false;
    mConn.Rollback();
}

namespace detail {

void PgReconnectIfGone(PgConnection& conn) {
    if (!conn.Healthy()) conn.Reconnect();
}

}  // namespace detail

}  // namespace server
