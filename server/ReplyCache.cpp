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
    return size;
}

ReplyUsage ReplyCache::UsageOf(int64_t accountId, int64_t since) const {
    auto q = mDb.Prepare(
        "SELECT COUNT(*), COALESCE(SUM(size), 0) FROM reply_cache WHERE account_id = ? AND created_at >= ?");
    q.Bind(1, accountId).Bind(2, since);
    ReplyUsage usage;
    if (q.Step()) usage = {q.Int(0), q.Int(1)};
    return usage;
}

int64_t ReplyCache::TotalBytes() const {
    auto q = mDb.Prepare("SELECT COALESCE(SUM(size), 0) FROM reply_cache");
    return q.Step() ? q.Int(0) : 0;
}

int64_t ReplyCache::PruneBefore(int64_t cut, int64_t limit) {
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

}  // namespace server
