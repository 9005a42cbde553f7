#include "server/Sessions.h"

#include "server/AccountStorage.h"
#include "server/Database.h"
#include "server/Secrets.h"

namespace server {

Sessions::Sessions(Database& db) : mRows(db.SessionRows()) {}

std::string Sessions::Issue(int64_t accountId, int64_t now, int64_t lifetimeSeconds) {
    mRows.DropExpired(accountId, now);
    std::string ticket = RandomHex(32);
    mRows.Insert(Sha256Hex(ticket), accountId, now, now + lifetimeSeconds);
    return ticket;
}

SessionLookup Sessions::Find(std::string_view ticket, int64_t now) const {
    SessionLookup found;
    if (ticket.empty()) return found;
    const std::optional<StoredSession> stored = mRows.Find(Sha256Hex(ticket));
    if (!stored) return found;
    found.accountId = stored->accountId;
    found.status = now < stored->expiresAt ? SessionStatus::Valid : SessionStatus::Expired;
    return found;
}

}  // namespace server
