// Answers to re-sent calls: the reply of each call id, per account, so that a call sent
// again (same id) is answered without running twice.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace server {

class Database;

struct CachedReply {
    std::string kind;
    std::string name;
    std::string reply;
};

class ReplyCache {
public:
    explicit ReplyCache(Database& db) : mDb(db) {}

    bool Find(int64_t accountId, std::string_view callId, CachedReply& out) const;
    void Store(int64_t accountId, std::string_view callId, const CachedReply& reply, int64_t now);
    // Drops the account's replies older than the cut.
    void Prune(int64_t accountId, int64_t olderThan);

private:
    Database& mDb;
};

}  // namespace server
