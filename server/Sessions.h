// Session tickets: random, issued at login, valid for a fixed time, kept only as a hash.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace server {

class Database;
class SessionStorage;

enum class SessionStatus { Valid, Unknown, Expired };

struct SessionLookup {
    SessionStatus status = SessionStatus::Unknown;
    int64_t accountId = 0;
};

class Sessions {
public:
    explicit Sessions(Database& db);

    // A new ticket for the account; its expired tickets are dropped.
    std::string Issue(int64_t accountId, int64_t now, int64_t lifetimeSeconds);
    SessionLookup Find(std::string_view ticket, int64_t now) const;

private:
    SessionStorage& mRows;
};

}  // namespace server
