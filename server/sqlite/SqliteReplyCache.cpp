// The SQLite engine's reply cache: the replies by account and call id, and each account's running
// count of them and its oldest (in its row of "account_counters"). The prune goes account by
// account, oldest first, so that a kept reply writes no index of ages.
#include "server/ReplyStorage.h"
#include "server/sqlite/SqliteDatabase.h"
#include "server/sqlite/SqliteStores.h"

namespace server {

namespace {

class SqliteReplies final : public ReplyStorage {
public:
    explicit SqliteReplies(SqliteDatabase& db) : mDb(db) {}

    std::optional<CachedReply> Find(int64_t accountId, std::string_view callId) override {
        auto q = mDb.Prepare("SELECT kind, name, reply FROM reply_cache WHERE account_id = ? AND call_id = ?");
        q.Bind(1, accountId).Bind(2, callId);
        if (!q.Step()) return std::nullopt;
        return CachedReply{q.Text(0), q.Text(1), q.Text(2)};
    }

    void Keep(int64_t accountId, std::string_view callId, const CachedReply& reply, int64_t now,
              int64_t size) override {
        mDb.Prepare(
               "INSERT INTO reply_cache (account_id, call_id, kind, name, reply, created_at, size) "
               "VALUES (?, ?, ?, ?, ?, ?, ?)")
            .Bind(1, accountId)
            .Bind(2, callId)
            .Bind(3, reply.kind)
            .Bind(4, reply.name)
            .Bind(5, reply.reply)
            .Bind(6, now)
            .Bind(7, size)
            .Run();
        bool oldestMoves = false;
        {
            auto q = mDb.Prepare(
                "INSERT INTO account_counters (account_id, replies, reply_bytes, oldest_reply) VALUES (?, 1, ?, ?) "
                "ON CONFLICT (account_id) DO UPDATE SET replies = replies + 1, "
                "reply_bytes = reply_bytes + excluded.reply_bytes RETURNING oldest_reply");
            q.Bind(1, accountId).Bind(2, size).Bind(3, now);
            if (!q.Step()) throw DatabaseError("the reply usage was not counted");
            oldestMoves = q.IsNull(0) || q.Int(0) > now;
        }
        // Apart from the counts, so that the oldest's index is written only when it moves: the
        // account's first reply after none, or a clock set back.
        if (oldestMoves)
            mDb.Prepare("UPDATE account_counters SET oldest_reply = ? WHERE account_id = ?")
                .Bind(1, now)
                .Bind(2, accountId)
                .Run();
    }

    ReplyUsage UsageOf(int64_t accountId) override {
        auto q = mDb.Prepare("SELECT replies, reply_bytes FROM account_counters WHERE account_id = ?");
        q.Bind(1, accountId);
        ReplyUsage usage;
        if (q.Step()) usage = {q.Int(0), q.Int(1)};
        return usage;
    }

    int64_t TotalBytes() override {
        auto q = mDb.Prepare("SELECT COALESCE(SUM(reply_bytes), 0) FROM account_counters");
        return q.Step() ? q.Int(0) : 0;
    }

    int64_t PruneBefore(int64_t cut, int64_t limit) override {
        int64_t dropped = 0;
        while (dropped < limit) {
            // The account whose oldest reply is oldest, while that is before the cut.
            std::optional<int64_t> account;
            {
                auto q = mDb.Prepare(
                    "SELECT account_id FROM account_counters WHERE oldest_reply < ? ORDER BY oldest_reply LIMIT 1");
                q.Bind(1, cut);
                if (q.Step()) account = q.Int(0);
            }
            if (!account) break;
            int64_t replies = 0, bytes = 0;
            {
                auto q = mDb.Prepare(
                    "DELETE FROM reply_cache WHERE rowid IN (SELECT rowid FROM reply_cache "
                    "WHERE account_id = ? AND created_at < ? LIMIT ?) RETURNING size");
                q.Bind(1, *account).Bind(2, cut).Bind(3, limit - dropped);
                while (q.Step()) {
                    ++replies;
                    bytes += q.Int(0);
                }
            }
            // Its oldest is read again from what is left (none: null), so that an account whose
            // oldest was off (a tool's write) is set right rather than visited again.
            mDb.Prepare(
                   "UPDATE account_counters SET replies = replies - ?2, reply_bytes = reply_bytes - ?3, "
                   "oldest_reply = (SELECT MIN(created_at) FROM reply_cache WHERE account_id = ?1) WHERE account_id = ?1")
                .Bind(1, *account)
                .Bind(2, replies)
                .Bind(3, bytes)
                .Run();
            dropped += replies;
        }
        return dropped;
    }

    void CountUsage() override { CountSqliteReplyUsage(mDb); }
private:
    SqliteDatabase& mDb;
};

}  // namespace

std::unique_ptr<ReplyStorage> MakeSqliteReplies(SqliteDatabase& db) { return std::make_unique<SqliteReplies>(db); }

void CountSqliteReplyUsage(SqliteDatabase& db) {
    CreateSqliteAccountCounters(db);
    db.ExecuteScript(R"sql(
INSERT INTO account_counters (account_id, replies, reply_bytes, oldest_reply)
  SELECT account_id, COUNT(*), COALESCE(SUM(size), 0), MIN(created_at) FROM reply_cache WHERE true GROUP BY account_id
  ON CONFLICT (account_id) DO UPDATE SET replies = excluded.replies, reply_bytes = excluded.reply_bytes,
    oldest_reply = excluded.oldest_reply;
UPDATE account_counters SET replies = 0, reply_bytes = 0, oldest_reply = NULL
  WHERE account_id NOT IN (SELECT account_id FROM reply_cache);
)sql");
}

}  // namespace server
