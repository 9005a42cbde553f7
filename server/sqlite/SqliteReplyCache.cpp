// The SQLite engine's reply cache: the replies by account and call id, and each account's running
// count of them (in its row of "account_counters").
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
        mDb.Prepare(
               "INSERT INTO account_counters (account_id, replies, reply_bytes) VALUES (?, 1, ?) "
               "ON CONFLICT (account_id) DO UPDATE SET replies = replies + 1, "
               "reply_bytes = reply_bytes + excluded.reply_bytes")
            .Bind(1, accountId)
            .Bind(2, size)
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
        // The same rows as the delete below: the age index's first `limit` before the cut.
        mDb.Prepare(
               "UPDATE account_counters SET replies = account_counters.replies - gone.replies, "
               "reply_bytes = account_counters.reply_bytes - gone.bytes "
               "FROM (SELECT account_id, COUNT(*) AS replies, SUM(size) AS bytes FROM reply_cache WHERE rowid IN "
               "(SELECT rowid FROM reply_cache WHERE created_at < ? LIMIT ?) GROUP BY account_id) AS gone "
               "WHERE account_counters.account_id = gone.account_id")
            .Bind(1, cut)
            .Bind(2, limit)
            .Run();
        mDb.Prepare(
               "DELETE FROM reply_cache WHERE rowid IN "
               "(SELECT rowid FROM reply_cache WHERE created_at < ? LIMIT ?)")
            .Bind(1, cut)
            .Bind(2, limit)
            .Run();
        return mDb.Changes();
    }

    void CountUsage() override {
        CreateSqliteAccountCounters(mDb);
        mDb.ExecuteScript(R"sql(
INSERT INTO account_counters (account_id, replies, reply_bytes)
  SELECT account_id, COUNT(*), COALESCE(SUM(size), 0) FROM reply_cache WHERE true GROUP BY account_id
  ON CONFLICT (account_id) DO UPDATE SET replies = excluded.replies, reply_bytes = excluded.reply_bytes;
)sql");
    }

private:
    SqliteDatabase& mDb;
};

}  // namespace

std::unique_ptr<ReplyStorage> MakeSqliteReplies(SqliteDatabase& db) { return std::make_unique<SqliteReplies>(db); }

}  // namespace server
