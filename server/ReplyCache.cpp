#include "server/ReplyCache.h"

#include "server/CallRefused.h"
#include "server/Database.h"
#include "server/TitleConfig.h"

namespace server {

bool ReplyCache::Find(int64_t accountId, std::string_view callId, CachedReply& out) const {
    auto q = mDb.Prepare("SELECT kind, name, reply FROM reply_cache WHERE account_id = ? AND call_id = ?");
    q.Bind(1, accountId).Bind(2, callId);
    if (!q.Step()) return false;
    out = {q.Text(0), q.Text(1), q.Text(2)};
    return true;
}

int64_t ReplyCache::Store(int64_t accountId, std::string_view callId, const CachedReply& reply, int64_t now) {
    const auto size = static_cast<int64_t>(reply.kind.size() + reply.name.size() + reply.reply.size() + callId.size());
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
           "INSERT INTO reply_usage (account_id, replies, bytes) VALUES (?, 1, ?) "
           "ON CONFLICT (account_id) DO UPDATE SET replies = replies + 1, bytes = bytes + excluded.bytes")
        .Bind(1, accountId)
        .Bind(2, size)
        .Run();
    return size;
}

ReplyUsage ReplyCache::UsageOf(int64_t accountId) const {
    auto q = mDb.Prepare("SELECT replies, bytes FROM reply_usage WHERE account_id = ?");
    q.Bind(1, accountId);
    ReplyUsage usage;
    if (q.Step()) usage = {q.Int(0), q.Int(1)};
    return usage;
}

int64_t ReplyCache::TotalBytes() const {
    auto q = mDb.Prepare("SELECT COALESCE(SUM(size), 0) FROM reply_cache");
    return q.Step() ? q.Int(0) : 0;
}

int64_t ReplyCache::PruneBefore(int64_t cut, int64_t limit) {
    // The same rows as the delete below: the age index's first `limit` before the cut.
    mDb.Prepare(
           "UPDATE reply_usage SET replies = reply_usage.replies - gone.replies, bytes = reply_usage.bytes - gone.bytes "
           "FROM (SELECT account_id, COUNT(*) AS replies, SUM(size) AS bytes FROM reply_cache WHERE rowid IN "
           "(SELECT rowid FROM reply_cache WHERE created_at < ? LIMIT ?) GROUP BY account_id) AS gone "
           "WHERE reply_usage.account_id = gone.account_id")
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

void ReplyCache::RequireRoom(const TitleConfig& config, const ReplyUsage& account, int64_t totalBytes) {
    if (account.replies >= config.replyCacheAccountReplies || account.bytes >= config.replyCacheAccountBytes)
        throw CallRefused("TooManyRecentCalls",
                          "This account made too many calls in a short time; try again later");
    if (totalBytes >= config.replyCacheTotalBytes)
        throw CallRefused("TooManyRecentCalls", "The backend is holding too many recent answers; try again later");
}

void CreateReplyUsage(Database& db) {
    db.ExecuteScript(R"sql(
CREATE TABLE IF NOT EXISTS reply_usage (
  account_id INTEGER PRIMARY KEY,
  replies BIGINT NOT NULL,
  bytes BIGINT NOT NULL
);
)sql");
}

void CountKeptReplies(Database& db) {
    CreateReplyUsage(db);
    db.ExecuteScript(R"sql(
INSERT INTO reply_usage (account_id, replies, bytes)
  SELECT account_id, COUNT(*), COALESCE(SUM(size), 0) FROM reply_cache WHERE true GROUP BY account_id
  ON CONFLICT (account_id) DO UPDATE SET replies = excluded.replies, bytes = excluded.bytes;
)sql");
}

}  // namespace server
