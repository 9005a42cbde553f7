#include "server/ReplyCache.h"

#include "server/Database.h"

namespace server {

bool ReplyCache::Find(int64_t accountId, std::string_view callId, CachedReply& out) const {
    auto q = mDb.Prepare("SELECT kind, name, reply FROM reply_cache WHERE account_id = ? AND call_id = ?");
    q.Bind(1, accountId).Bind(2, callId);
    if (!q.Step()) return false;
    out = {q.Text(0), q.Text(1), q.Text(2)};
    return true;
}

void ReplyCache::Store(int64_t accountId, std::string_view callId, const CachedReply& reply, int64_t now) {
    mDb.Prepare("INSERT INTO reply_cache (account_id, call_id, kind, name, reply, created_at) VALUES (?, ?, ?, ?, ?, ?)")
        .Bind(1, accountId)
        .Bind(2, callId)
        .Bind(3, reply.kind)
        .Bind(4, reply.name)
        .Bind(5, reply.reply)
        .Bind(6, now)
        .Run();
}

void ReplyCache::Prune(int64_t accountId, int64_t olderThan) {
    mDb.Prepare("DELETE FROM reply_cache WHERE account_id = ? AND created_at < ?")
        .Bind(1, accountId)
        .Bind(2, olderThan)
        .Run();
}

}  // namespace server
