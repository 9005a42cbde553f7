/*
 * Runs SQL over one libpq connection, batching statements to save round trips. Queue puts a
 * statement in libpq's pipeline and notes it in mQueued; Flush sends the batch, pairs the answers
 * with those notes by position and turns a failure into an exception. Run queues and flushes at
 * once, while Send may leave its statement waiting during a transaction. Read keeps copies of
 * results in mReads for the length of a transaction, and Queue drops those a write may have
 * changed. Nothing here locks, so one connection must serve one thread at a time.
 */
#include "server/postgres/PgConnection.h"

#include <libpq-fe.h>

#include <charconv>

namespace server {

namespace {

std::string ErrorText(const PGresult* result, PGconn* conn) {
    const char* text = result ? PQresultErrorMessage(result) : PQerrorMessage(conn);
    std::string message = text && *text ? text : "unknown error";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    return message;
}

// Throws for a failed result (taking ownership of it); answers it otherwise.
PGresult* Checked(PGresult* result, PGconn* conn, std::string_view what) {
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY) return result;
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    std::string sqlState = state ? state : "";
    std::string message = std::string(what) + ": " + ErrorText(result, conn);
    // PQclear frees the memory that state and the error text point into, which is why both were
    // copied first.
    PQclear(result);
    if (sqlState == "40001" || sqlState == "40P01") throw PgConflict(message);
    throw PgError(std::move(sqlState), message);
}

}  // namespace

PgError::PgError(std::string sqlState, const std::string& what)
    : DatabaseError(what), mSqlState(std::move(sqlState)) {}

PgResult::~PgResult() { PQclear(mResult); }

int PgResult::Rows() const { return PQntuples(mResult); }

// The whole cell must parse: "12" gives 12, while "12a" stops before end and throws. NULL throws
// too, since libpq gives it as empty text.
int64_t PgResult::Int(int row, int column) const {
    const char* text = PQgetvalue(mResult, row, column);
    const char* end = text + PQgetlength(mResult, row, column);
    int64_t value = 0;
    if (*text == 't' || *text == 'f') return *text == 't';   // a boolean column
    auto [ptr, ec] = std::from_chars(text, end, value);
    if (ec != std::errc() || ptr != end) throw DatabaseError(std::string("not an integer: ") + text);
    return value;
}

std::string PgResult::Text(int row, int column) const {
    return std::string(PQgetvalue(mResult, row, column), static_cast<size_t>(PQgetlength(mResult, row, column)));
}

bool PgResult::IsNull(int row, int column) const { return PQgetisnull(mResult, row, column) != 0; }

int64_t PgResult::Affected() const {
    const char* text = PQcmdTuples(mResult);
    int64_t value = 0;
    std::from_chars(text, text + std::char_traits<char>::length(text), value);
    return value;
}

PgConnection::PgConnection(std::string url) : mUrl(std::move(url)) { Connect(); }

PgConnection::~PgConnection() {
    ForgetReads();
    PQfinish(mConn);
}

// Also serves Reconnect, so everything tied to the old session goes first: prepared statement
// names exist only in the session that made them. PQfinish accepts the null of a first call.
void PgConnection::Connect() {
    ForgetReads();
    mSnapshot = false;
    PQfinish(mConn);
    mPrepared.clear();
    mQueued.clear();
    mBeginQueued = false;
    mNamed = 0;
    mConn = PQconnectdb(mUrl.c_str());
    if (!mConn) throw PgError("", "cannot connect to PostgreSQL: out of memory");
    if (PQstatus(mConn) != CONNECTION_OK) {
        // The message names host and port, never the password. A failed connection is still
        // libpq's to free, and a throwing constructor runs no destructor.
        std::string why = "cannot connect to PostgreSQL: " + ErrorText(nullptr, mConn);
        PQfinish(mConn);
        // Null keeps the destructor or a later Connect from freeing it again.
        mConn = nullptr;
        throw PgError("08001", why);
    }
    // Notices (an IF NOT EXISTS that found the table) are not worth a line on stderr.
    PQsetNoticeProcessor(mConn, [](void*, const char*) {}, nullptr);
}

void PgConnection::Reconnect() { Connect(); }

bool PgConnection::Healthy() const { return mConn && PQstatus(mConn) == CONNECTION_OK; }

bool PgConnection::InTransaction() const { return !mQueued.empty() || PQtransactionStatus(mConn) != PQTRANS_IDLE; }

namespace {
// Statements a Send() may queue before they go out: the server's answers to them wait in its
// socket while we write, and an unbounded queue could fill both sides' buffers.
constexpr size_t kMostQueued = 64;
}  // namespace

void PgConnection::Queue(std::string_view sql, const PgParams* params) {
    // Dropped when the write is queued, not when it runs, so a Read right after a waiting write
    // goes to the server.
    ForgetReadsOf(sql);
    if (PQpipelineStatus(mConn) == PQ_PIPELINE_OFF && !PQenterPipelineMode(mConn))
        throw PgError("", "cannot send statements: " + ErrorText(nullptr, mConn));
    auto sendFailed = [this] { throw PgError("08006", "statement not sent: " + ErrorText(nullptr, mConn)); };
    if (!params) {
        const std::string text(sql);
        if (!PQsendQueryParams(mConn, text.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0)) sendFailed();
        mQueued.push_back({false, {}, text == "COMMIT"});
        return;
    }
    auto it = mPrepared.find(sql);
    if (it == mPrepared.end()) {
        // Names run s1, s2 and so on; the counter moves on even if a preparation fails, so no name
        // repeats within a session.
        std::string name = "s" + std::to_string(++mNamed);
        std::string text(sql);
        if (!PQsendPrepare(mConn, name.c_str(), text.c_str(), 0, nullptr)) sendFailed();
        mQueued.push_back({true, text});
        // Recorded before the server confirms it, so a repeat in the same batch reuses the name;
        // Flush erases the entry if the preparation fails or is skipped.
        it = mPrepared.emplace(std::move(text), std::move(name)).first;
    }
    std::vector<const char*> values;
    std::vector<int> lengths;
    values.reserve(params->Values().size());
    lengths.reserve(params->Values().size());
    for (const auto& value : params->Values()) {
        values.push_back(value ? value->c_str() : nullptr);
        lengths.push_back(value ? static_cast<int>(value->size()) : 0);
    }
    if (!PQsendQueryPrepared(mConn, it->second.c_str(), static_cast<int>(values.size()), values.data(), lengths.data(),
                             nullptr, 0))
        sendFailed();
    mQueued.push_back({false, {}});
}

PGresult* PgConnection::Flush(bool keepLast) {
    if (mQueued.empty()) return nullptr;
    bool commits = false;
    for (const Queued& queued : mQueued) commits = commits || queued.commit;
    PGresult* last = nullptr;
    PGresult* failure = nullptr;
    if (PQpipelineSync(mConn)) {
        // libpq ends each entry's results with a null, so i stays paired with mQueued[i] only
        // while every result is read up to that null, even after a failure.
        for (size_t i = 0; i < mQueued.size(); ++i) {
            bool answered = false;
            while (PGresult* result = PQgetResult(mConn)) {
                answered = true;
                const ExecStatusType status = PQresultStatus(result);
                if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY) {
                    // For a new SELECT behind a waiting BEGIN the entries are BEGIN, preparation
                    // and statement, so only i = 2 satisfies i + 1 == 3 and its rows are kept.
                    if (keepLast && i + 1 == mQueued.size()) {
                        PQclear(last);
                        last = result;
                    } else {
                        PQclear(result);
                    }
                } else if (status == PGRES_PIPELINE_ABORTED) {
                    // Skipped after an earlier error of this pipeline; a skipped preparation never ran.
                    if (mQueued[i].preparation) mPrepared.erase(mQueued[i].text);
                    PQclear(result);
                } else {
                    if (mQueued[i].preparation) mPrepared.erase(mQueued[i].text);
                    if (failure) PQclear(result);
                    else failure = result;
                }
            }
            if (!answered && PQstatus(mConn) == CONNECTION_BAD) break;
        }
        // The sync point's own answer ends the pipeline.
        while (PGresult* result = PQgetResult(mConn)) {
            const bool sync = PQresultStatus(result) == PGRES_PIPELINE_SYNC;
            PQclear(result);
            if (sync) break;
        }
    }
    mQueued.clear();
    mBeginQueued = false;
    // PQexec, which Script uses, is refused in pipeline mode.
    if (PQstatus(mConn) == CONNECTION_OK) PQexitPipelineMode(mConn);
    // Losing the connection before a COMMIT was queued means the server drops the transaction, so
    // the work can run again. With a COMMIT in the batch the outcome is unknown, and outside
    // Begin() a statement may already have committed, so those cases go on to Checked instead.
    if (PQstatus(mConn) != CONNECTION_OK && !commits && mSnapshot) {
        ForgetReads();
        PQclear(last);
        PQclear(failure);
        throw PgConnectionLost("the connection to PostgreSQL was lost: " + ErrorText(nullptr, mConn));
    }
    // failure is null when only the connection broke; Checked then treats it as fatal and takes
    // the text from the connection.
    if (failure || PQstatus(mConn) != CONNECTION_OK) {
        ForgetReads();
        PQclear(last);
        Checked(failure, mConn, "statement failed");   // throws
    }
    return last;
}

PgResult PgConnection::Run(std::string_view sql, const PgParams& params) {
    Queue(sql, &params);
    return PgResult(Flush(true));
}

void PgConnection::Send(std::string_view sql, const PgParams& params) {
    // Outside a transaction a statement commits on its own, so it must not wait for a later one.
    const bool inTransaction = mBeginQueued || !mQueued.empty() || PQtransactionStatus(mConn) != PQTRANS_IDLE;
    Queue(sql, &params);
    // A new text adds two entries, so the queue can go from 63 to 65 without ever being 64; hence
    // >= and not ==.
    if (!inTransaction || mQueued.size() >= kMostQueued) PQclear(Flush(false));
}

void PgConnection::Script(const char* sql) {
    PQclear(Flush(false));
    ForgetReads();
    mSnapshot = false;
    PQclear(Checked(PQexec(mConn, sql), mConn, "script failed"));
}

void PgConnection::Begin(bool write) {
    Queue(write ? "BEGIN ISOLATION LEVEL SERIALIZABLE" : "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY", nullptr);
    mBeginQueued = true;
    mSnapshot = true;
}

void PgConnection::Commit() {
    mSnapshot = false;
    Queue("COMMIT", nullptr);
    try {
        PQclear(Flush(false));
    } catch (...) {
        // A queued statement failed before the COMMIT ran: the transaction is still open, in error.
        if (Healthy() && PQtransactionStatus(mConn) != PQTRANS_IDLE) {
            // An error of the rollback is dropped so that the caller gets the first one, which
            // explains the failure.
            try {
                Script("ROLLBACK");
            } catch (...) {
            }
        }
        throw;
    }
}

void PgConnection::Rollback() {
    mSnapshot = false;
    ForgetReads();
    if (!Healthy()) return;
    if (!mQueued.empty()) {
        // Whatever was queued goes out with the ROLLBACK, and its errors no longer matter.
        try {
            Queue("ROLLBACK", nullptr);
            PQclear(Flush(false));
        } catch (...) {
        }
    }
    // An error earlier in the batch makes the server skip the queued ROLLBACK, which can leave the
    // transaction open; this one ends it.
    if (Healthy() && PQtransactionStatus(mConn) != PQTRANS_IDLE) Script("ROLLBACK");
}

PgResult PgConnection::Read(std::string_view table, std::string_view sql, const PgParams& params) {
    if (!mSnapshot) return Run(sql, params);
    // The table comes first and ends in a zero byte so that ForgetReadsOf can find its reads by
    // prefix. Values "a" and NULL add "1:a-1:".
    std::string key;
    key.append(table).push_back('\0');
    key.append(sql).push_back('\0');
    for (const auto& value : params.Values()) {
        // A length before each value keeps ("a", "bc") apart from ("ab", "c"); -1 is NULL.
        key += value ? std::to_string(value->size()) + ":" + *value : std::string("-1:");
    }
    // mReads and the PgResult handed out each clear their own result, so they must not share one.
    auto copy = [](const PGresult* rows) {
        PGresult* copied = PQcopyResult(rows, PG_COPYRES_ATTRS | PG_COPYRES_TUPLES);
        if (!copied) throw PgError("", "out of memory copying a result");
        return copied;
    };
    if (auto kept = mReads.find(key); kept != mReads.end()) return PgResult(copy(kept->second));
    PgResult rows = Run(sql, params);
    if (mSnapshot) mReads.emplace(std::move(key), copy(rows.Raw()));
    return rows;
}

void PgConnection::ForgetReadsOf(std::string_view sql) {
    if (mReads.empty() || sql.starts_with("SELECT ")) return;
    std::string_view table;
    for (std::string_view writes : {"INSERT INTO ", "UPDATE ", "DELETE FROM "})
        if (sql.starts_with(writes)) table = sql.substr(writes.size());
    table = table.substr(0, table.find_first_of(" (\n"));
    // BEGIN and COMMIT end up here too, so kept reads do not pass from one transaction to the
    // next.
    if (table.empty()) return ForgetReads();   // a statement of another form may write anything
    std::string from(table);
    from.push_back('\0');
    // The zero byte stops accounts from matching a longer table name that begins the same, and the
    // sorted map keeps one table's reads side by side.
    auto it = mReads.lower_bound(from);
    while (it != mReads.end() && it->first.starts_with(from)) {
        PQclear(it->second);
        it = mReads.erase(it);
    }
}

void PgConnection::ForgetReads() {
    for (auto& [key, rows] : mReads) PQclear(rows);
    mReads.clear();
}

bool IsPostgresUrl(std::string_view path) {
    return path.starts_with("postgresql://") || path.starts_with("postgres://");
}

}  // namespace server
