// Session tickets: random, issued at login, valid for a fixed time, kept only as a hash.
#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace server {

class Database;
class SessionStorage;

enum class SessionStatus { Valid, Unknown, Expired };

struct SessionLookup {
    SessionStatus status = SessionStatus::Unknown;
    int64_t accountId = 0;
};

// Tickets already looked up, by hash, kept between calls. A ticket's row is written once, at
// login, and only dropped once expired, so a ticket seen valid stays valid until the expiry it was
// stored with, whichever process issued it; one that looks expired here is read again (a tool may
// have extended it). Thread-safe.
class SessionCache {
public:
    explicit SessionCache(size_t maxTickets = 100'000) : mMax(maxTickets) {}
    // The account and expiry of a ticket hash seen before.
    bool Find(const std::string& ticketHash, int64_t& accountId, int64_t& expiresAt) const;
    void Keep(const std::string& ticketHash, int64_t accountId, int64_t expiresAt);

private:
    struct Kept {
        int64_t accountId = 0;
        int64_t expiresAt = 0;
    };
    mutable std::mutex mMutex;
    std::unordered_map<std::string, Kept> mTickets;
    size_t mMax;
};

class Sessions {
public:
    // With a cache, a ticket already seen valid is not read from storage again.
    explicit Sessions(Database& db, SessionCache* cache = nullptr);

    // A new ticket for the account; its expired tickets are dropped.
    std::string Issue(int64_t accountId, int64_t now, int64_t lifetimeSeconds);
    SessionLookup Find(std::string_view ticket, int64_t now) const;

private:
    SessionStorage& mRows;
    SessionCache* mCache;
};

}  // namespace server
