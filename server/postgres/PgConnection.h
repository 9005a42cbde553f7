// A small libpq layer for the PostgreSQL engine: one connection with its statements prepared once
// per text, results owned by RAII. Every value reaches SQL as a bound parameter ($1, $2, …); no
// statement text is built from input.
//
// Round trips are what a call pays for on PostgreSQL, so statements that need no answer wait and
// go out with the next one that does (libpq's pipeline mode): a transaction's BEGIN travels with
// its first statement, a write sent by Send() with the next read or the COMMIT, a statement's
// preparation with its first run. An error of a waiting statement is thrown by the call that
// sends it, still inside the same transaction, which then fails as a whole.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "server/Database.h"

struct pg_conn;
struct pg_result;

namespace server {

// A storage error on PostgreSQL (counted like every DatabaseError), with its SQLSTATE code.
class PgError : public DatabaseError {
public:
    PgError(std::string sqlState, const std::string& what);
    const std::string& SqlState() const { return mSqlState; }

private:
    std::string mSqlState;
};

// A serialization failure (40001) or a deadlock (40P01).
class PgConflict : public TransactionConflict {
public:
    using TransactionConflict::TransactionConflict;
};

// The connection went away before the transaction's COMMIT was sent: nothing of it was kept, so
// it runs again, like a conflict, on a connection opened afresh.
class PgConnectionLost : public PgConflict {
public:
    using PgConflict::PgConflict;
};

inline constexpr const char* kPgUniqueViolation = "23505";

// The rows of one statement.
class PgResult {
public:
    explicit PgResult(pg_result* result) : mResult(result) {}
    ~PgResult();
    PgResult(PgResult&& other) noexcept : mResult(other.mResult) { other.mResult = nullptr; }
    PgResult& operator=(PgResult&&) = delete;
    PgResult(const PgResult&) = delete;

    int Rows() const;
    bool Empty() const { return Rows() == 0; }
    int64_t Int(int row, int column) const;
    std::string Text(int row, int column) const;
    bool IsNull(int row, int column) const;
    // Rows an INSERT, UPDATE or DELETE touched.
    int64_t Affected() const;
    const pg_result* Raw() const { return mResult; }

private:
    pg_result* mResult;
};

// A statement's parameters as text, in order; nullopt is SQL NULL.
class PgParams {
public:
    PgParams& Add(int64_t value) { return AddText(std::to_string(value)); }
    PgParams& Add(int value) { return Add(static_cast<int64_t>(value)); }
    PgParams& Add(std::string_view value) { return AddText(std::string(value)); }
    PgParams& Add(const char* value) { return Add(std::string_view(value)); }
    PgParams& Add(const std::string& value) { return Add(std::string_view(value)); }
    template <typename T>
    PgParams& Add(const std::optional<T>& value) {
        if (value) return Add(*value);
        mValues.emplace_back();
        return *this;
    }
    const std::vector<std::optional<std::string>>& Values() const { return mValues; }

private:
    PgParams& AddText(std::string text) {
        mValues.emplace_back(std::move(text));
        return *this;
    }
    std::vector<std::optional<std::string>> mValues;
};

class PgConnection {
public:
    // `url`: "postgresql://user@host:port/database?…" (libpq's connection URI). Throws PgError when
    // the server cannot be reached.
    explicit PgConnection(std::string url);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // Runs one statement, prepared on this connection the first time its text is seen.
    PgResult Run(std::string_view sql, const PgParams& params);
    template <typename... Args>
    PgResult Run(std::string_view sql, const Args&... args) {
        PgParams params;
        (params.Add(args), ...);
        return Run(sql, params);
    }
    // A SELECT of `table` alone, in a transaction of Begin(): answered from the transaction's own
    // earlier run of the same statement with the same values while no statement since wrote to
    // that table (its snapshot is fixed, so the server would answer the same). Elsewhere as Run().
    PgResult Read(std::string_view table, std::string_view sql, const PgParams& params);
    template <typename... Args>
    PgResult Read(std::string_view table, std::string_view sql, const Args&... args) {
        PgParams params;
        (params.Add(args), ...);
        return Read(table, sql, params);
    }
    // Queues a statement whose rows and count nobody reads (a write): it goes to the server with
    // the next Run() or Commit(), and its error is thrown there.
    void Send(std::string_view sql, const PgParams& params);
    template <typename... Args>
    void Send(std::string_view sql, const Args&... args) {
        PgParams params;
        (params.Add(args), ...);
        Send(sql, params);
    }
    // Runs fixed text without parameters, several statements at once (schema, migrations).
    void Script(const char* sql);

    // A transaction: its BEGIN waits for the first statement. A COMMIT that fails has ended the
    // transaction (rolled back); Rollback() ends one in whatever state it is.
    void Begin(bool write);
    void Commit();
    void Rollback();

    // False once the server went away; Reconnect() then tries again with the same URL.
    bool Healthy() const;
    void Reconnect();
    bool InTransaction() const;
    const std::string& Url() const { return mUrl; }

private:
    void Connect();
    // Puts a statement (prepared, with `params`) or a fixed command (`params` null) in the pipeline.
    void Queue(std::string_view sql, const PgParams* params);
    // Sends everything queued and reads every answer; answers the last statement's rows when
    // `keepLast`, and throws the first error met.
    pg_result* Flush(bool keepLast);
    // Drops the kept reads a statement may change: those of the table it writes, or all.
    void ForgetReadsOf(std::string_view sql);
    void ForgetReads();

    std::string mUrl;
    pg_conn* mConn = nullptr;
    std::map<std::string, std::string, std::less<>> mPrepared;   // text -> statement name
    int mNamed = 0;
    // What the pipeline holds, in order: a preparation (its text, forgotten if it fails) or a statement.
    struct Queued {
        bool preparation = false;
        std::string text;
        bool commit = false;
    };
    std::vector<Queued> mQueued;
    bool mBeginQueued = false;   // a transaction's BEGIN waits in mQueued
    bool mSnapshot = false;      // in a transaction of Begin(), on one snapshot
    std::map<std::string, pg_result*> mReads;   // table, text and values -> rows, this transaction's
};

// Whether `path` names a PostgreSQL database rather than a SQLite file.
bool IsPostgresUrl(std::string_view path);

}  // namespace server
