// Answers to re-sent calls: the reply of each call that changed state, by account and call id,
// so that a call sent again (same id) is answered without running twice. Reads and refusals are
// not kept (they are answered afresh). A reply is kept for the re-send window: as long as the
// session a call came under may last, since a re-send under an expired ticket is refused anyway.
//
// The cache is bounded per account (replies and bytes) and in total (bytes). A reply inside the
// window is never dropped to make room: over a bound, a new state-changing call is refused until
// older replies leave the window, so no grant can happen twice.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace server {

class Database;
class ReplyStorage;
struct TitleConfig;

struct CachedReply {
    std::string kind;
    std::string name;
    std::string reply;
};

struct ReplyUsage {
    int64_t replies = 0;
    int64_t bytes = 0;
};

class ReplyCache {
public:
    explicit ReplyCache(Database& db);

    bool Find(int64_t accountId, std::string_view callId, CachedReply& out) const;
    // Keeps the reply; its size in bytes.
    int64_t Store(int64_t accountId, std::string_view callId, const CachedReply& reply, int64_t now);
    // The account's kept replies: those of the re-send window and any past it that the next prune
    // drops. Counted as they are kept and pruned, so that the check costs the same however many
    // calls the account made.
    ReplyUsage UsageOf(int64_t accountId) const;
    int64_t TotalBytes() const;
    // Drops up to `limit` replies made before `cut`; how many went.
    int64_t PruneBefore(int64_t cut, int64_t limit);

    // Throws CallRefused when a new state-changing call of the account would pass a bound.
    static void RequireRoom(const TitleConfig& config, const ReplyUsage& account, int64_t totalBytes);

private:
    ReplyStorage& mRows;
};

}  // namespace server
