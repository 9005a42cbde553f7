// Where the reply cache keeps its replies and each account's running usage: the interface each
// storage engine implements (Database::ReplyRows). Every method runs inside the caller's open
// transaction (reads in either kind, writes in a write one); none commits.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "server/ReplyCache.h"

namespace server {

class ReplyStorage {
public:
    virtual ~ReplyStorage() = default;

    virtual std::optional<CachedReply> Find(int64_t accountId, std::string_view callId) = 0;
    // Keeps a reply under a call id not kept yet, and adds it to the account's usage.
    virtual void Keep(int64_t accountId, std::string_view callId, const CachedReply& reply, int64_t now,
                      int64_t size) = 0;
    // Zero for an account without kept replies.
    virtual ReplyUsage UsageOf(int64_t accountId) = 0;
    virtual int64_t TotalBytes() = 0;
    // Drops up to `limit` replies made before `cut`, taking them off their accounts' usage; how
    // many went.
    virtual int64_t PruneBefore(int64_t cut, int64_t limit) = 0;
    // Every account's usage counted afresh from its kept replies (a database from before the
    // running counts).
    virtual void CountUsage() = 0;
};

}  // namespace server
