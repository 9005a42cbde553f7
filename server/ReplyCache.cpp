/*
 * Hands lookups, counts and pruning to the storage engine's rows, and adds two things of its own:
 * the size each reply is charged at and the check against the configured bounds.
 */
#include "server/ReplyCache.h"

#include "server/CallRefused.h"
#include "server/Database.h"
#include "server/ReplyStorage.h"
#include "server/TitleConfig.h"

namespace server {

ReplyCache::ReplyCache(Database& db) : mRows(db.ReplyRows()) {}

bool ReplyCache::Find(int64_t accountId, std::string_view callId, CachedReply& out) const {
    std::optional<CachedReply> found = mRows.Find(accountId, callId);
    if (!found) return false;
    out = std::move(*found);
    return true;
}

int64_t ReplyCache::Store(int64_t accountId, std::string_view callId, const CachedReply& reply, int64_t now) {
    // The charge covers the texts and the call id: a kind of 8 bytes, a name of 12, a reply of 200
    // and an id of 36 count as 256.
    const auto size = static_cast<int64_t>(reply.kind.size() + reply.name.size() + reply.reply.size() + callId.size());
    mRows.Keep(accountId, callId, reply, now, size);
    return size;
}

ReplyUsage ReplyCache::UsageOf(int64_t accountId) const { return mRows.UsageOf(accountId); }

int64_t ReplyCache::TotalBytes() const { return mRows.TotalBytes(); }

int64_t ReplyCache::PruneBefore(int64_t cut, int64_t limit) { return mRows.PruneBefore(cut, limit); }

void ReplyCache::RequireRoom(const TitleConfig& config, const ReplyUsage& account, int64_t totalBytes) {
    // Usage equal to a bound already refuses: with a limit of 100 replies, a call arriving at 99
    // passes and one arriving at 100 throws.
    if (account.replies >= config.replyCacheAccountReplies || account.bytes >= config.replyCacheAccountBytes)
        throw CallRefused("TooManyRecentCalls",
                          "This account made too many calls in a short time; try again later");
    if (totalBytes >= config.replyCacheTotalBytes)
        throw CallRefused("TooManyRecentCalls", "The backend is holding too many recent answers; try again later");
}

}  // namespace server
