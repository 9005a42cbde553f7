// The PostgreSQL engine's reply cache: the replies by account and call id, and each account's
// running count of them ("reply_usage").
#include "server/ReplyStorage.h"
#include "server/postgres/PgConnection.h"
#include "server/postgres/PgStores.h"

namespace server {

namespace {

// Keeps reply_usage in step with reply_cache, so that the totals come from one small row per
// account instead of a scan of the replies. Nothing here begins or commits a transaction; the two
// statements of Keep hold together only inside the caller's.
class PgReplies final : public ReplyStorage {
public:
    explicit PgReplies(PgConnection& conn) : mConn(conn) {}

    std::optional<CachedReply> Find(int64_t accountId, std::string_view callId) override {
        auto rows = mConn.Run("SELECT kind, name, reply FROM reply_cache WHERE account_id = $1 AND call_id = $2",
                              accountId, callId);
        if (rows.Empty()) return std::nullopt;
        return CachedReply{rows.Text(0, 0), rows.Text(0, 1), rows.Text(0, 2)};
    }

    void Keep(int64_t accountId, std::string_view callId, const CachedReply& reply, int64_t now,
              int64_t size) override {
        // The insert has no conflict clause, so a call id already kept raises an error instead of
        // being overwritten, and the count below is not reached.
        try {
            mConn.Run(
                "INSERT INTO reply_cache (account_id, call_id, kind, name, reply, created_at, size) "
                "VALUES ($1, $2, $3, $4, $5, $6, $7)",
                accountId, callId, reply.kind, reply.name, reply.reply, now, size);
        } catch (const PgError& e) {
            // Another process answered the same call id first: this call's transaction loses and
            // runs again, and the run again answers from that process's kept reply.
            if (e.SqlState() == kPgUniqueViolation) throw PgConflict(e.what());
            throw;
        }
        // The first reply creates the row with 1 and its size; later ones add to it. An account at
        // 3 replies and 500 bytes that keeps one of 120 goes to 4 and 620.
        mConn.Send(
            "INSERT INTO reply_usage (account_id, replies, bytes) VALUES ($1, 1, $2) "
            "ON CONFLICT (account_id) DO UPDATE SET replies = reply_usage.replies + 1, "
            "bytes = reply_usage.bytes + excluded.bytes",
            accountId, size);
    }

    ReplyUsage UsageOf(int64_t accountId) override {
        auto rows = mConn.Run("SELECT replies, bytes FROM reply_usage WHERE account_id = $1", accountId);
        if (rows.Empty()) return {};
        return ReplyUsage{rows.Int(0, 0), rows.Int(0, 1)};
    }

    // SUM over no rows is null, which COALESCE turns into 0.
    int64_t TotalBytes() override { return mConn.Run("SELECT COALESCE(SUM(bytes), 0) FROM reply_usage").Int(0, 0); }

    // Deletes at most `limit` replies, oldest first; one created exactly at `cut` stays. If the
    // batch holds 10 and 20 bytes of one account and 30 of another, their usage drops by 2 replies
    // and 30 bytes, and by 1 and 30, and the answer is 3. PostgreSQL runs the UPDATE although the
    // final SELECT does not read from it.
    int64_t PruneBefore(int64_t cut, int64_t limit) override {
        // One statement: the rows deleted are the rows taken off their accounts' usage.
        auto rows = mConn.Run(
            "WITH gone AS (DELETE FROM reply_cache WHERE ctid IN "
            "  (SELECT ctid FROM reply_cache WHERE created_at < $1 ORDER BY created_at LIMIT $2) "
            "  RETURNING account_id, size), "
            "per AS (SELECT account_id, COUNT(*) AS replies, SUM(size) AS bytes FROM gone GROUP BY account_id), "
            "used AS (UPDATE reply_usage SET replies = reply_usage.replies - per.replies, "
            "  bytes = reply_usage.bytes - per.bytes FROM per WHERE reply_usage.account_id = per.account_id) "
            "SELECT COALESCE(SUM(replies), 0) FROM per",
            cut, limit);
        return rows.Int(0, 0);
    }

    // Counts afresh from the replies and replaces the totals rather than adding to them, so
    // running it twice gives the same numbers.
    void CountUsage() override {
        mConn.Script(R"sql(
INSERT INTO reply_usage (account_id, replies, bytes)
  SELECT account_id, COUNT(*), COALESCE(SUM(size), 0) FROM reply_cache GROUP BY account_id
  ON CONFLICT (account_id) DO UPDATE SET replies = excluded.replies, bytes = excluded.bytes;
)sql");
    }

private:
    PgConnection& mConn;
};

}  // namespace

std::unique_ptr<ReplyStorage> MakePgReplies(PgConnection& conn) { return std::make_unique<PgReplies>(conn); }

}  // namespace server
