/*
 * Opens a throwaway libpq connection, sends one trivial query and reports whether a row result
 * came back. A single deadline, fixed on entry, covers connecting, sending and receiving: each
 * wait polls the socket only for what is left of it. Failures return through one helper that hands
 * the caller a reason if it asked for one, and the connection is closed on every way out.
 */
#include "server/postgres/PgHealthCheck.h"

#include <libpq-fe.h>
#include <poll.h>

#include <memory>

namespace server {

namespace {

using Clock = std::chrono::steady_clock;

// Waits until the connection's socket is ready as asked, or the deadline passes.
bool WaitFor(PGconn* conn, bool forWriting, Clock::time_point deadline) {
    // Cut to whole milliseconds, so less than 1 ms left counts as passed. The check below also
    // keeps a negative number from poll, which would take it as no limit.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd fd{PQsocket(conn), static_cast<short>(forWriting ? POLLOUT : POLLIN), 0};
    return fd.fd >= 0 && poll(&fd, 1, static_cast<int>(left)) > 0;
}

bool Fail(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return false;
}

std::string Message(PGconn* conn) {
    // Copied into a string, since libpq owns the buffer and frees it with the connection.
    std::string text = PQerrorMessage(conn);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

bool ProbePostgres(const std::string& url, std::chrono::milliseconds timeout, std::string* why) {
    const auto deadline = Clock::now() + timeout;
    std::unique_ptr<PGconn, decltype(&PQfinish)> conn(PQconnectStart(url.c_str()), &PQfinish);
    if (!conn) return Fail(why, "out of memory");
    if (PQstatus(conn.get()) == CONNECTION_BAD) return Fail(why, Message(conn.get()));
    // The connection dance of libpq's non-blocking connect, each wait bounded by the deadline.
    for (PostgresPollingStatusType state = PGRES_POLLING_WRITING; state != PGRES_POLLING_OK;) {
        if (state == PGRES_POLLING_FAILED) return Fail(why, Message(conn.get()));
        if (!WaitFor(conn.get(), state == PGRES_POLLING_WRITING, deadline))
            return Fail(why, "no answer within " + std::to_string(timeout.count()) + " ms");
        state = PQconnectPoll(conn.get());
    }
    if (PQsetnonblocking(conn.get(), 1) != 0 || !PQsendQuery(conn.get(), "SELECT 1"))
        return Fail(why, Message(conn.get()));
    while (PQflush(conn.get()) == 1)
        if (!WaitFor(conn.get(), true, deadline)) return Fail(why, "no answer within the timeout");
    bool answered = false;
    for (;;) {
        if (PQconsumeInput(conn.get()) == 0) return Fail(why, Message(conn.get()));
        while (!PQisBusy(conn.get())) {
            PGresult* result = PQgetResult(conn.get());
            // A null result marks the end of the query, so success is answered only once a row
            // result was seen and nothing is left to read.
            if (!result) return answered ? true : Fail(why, "no result");
            const bool ok = PQresultStatus(result) == PGRES_TUPLES_OK;
            // Taken before PQclear, which frees the message with the result.
            std::string error = ok ? "" : PQresultErrorMessage(result);
            PQclear(result);
            if (!ok) return Fail(why, error);
            answered = true;
        }
        if (!WaitFor(conn.get(), false, deadline)) return Fail(why, "no answer within the timeout");
    }
}

}  // namespace server
