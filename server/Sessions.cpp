/*
 * Issues session tickets and looks them up, by hash, first in an optional shared cache and then in
 * storage. The caller gets the plain ticket once, from Issue; rows and cache hold its hash.
 */
#include "server/Sessions.h"

#include "server/AccountStorage.h"
#include "server/Database.h"
#include "server/Secrets.h"

namespace server {

// Reports what was kept without judging the expiry; Sessions::Find compares it with the time.
bool SessionCache::Find(const std::string& ticketHash, int64_t& accountId, int64_t& expiresAt) const {
    std::lock_guard lock(mMutex);
    auto it = mTickets.find(ticketHash);
    if (it == mTickets.end()) return false;
    accountId = it->second.accountId;
    expiresAt = it->second.expiresAt;
    return true;
}

void SessionCache::Keep(const std::string& ticketHash, int64_t accountId, int64_t expiresAt) {
    std::lock_guard lock(mMutex);
    // Full: start again; each ticket is read from storage once more at its next call.
    if (mTickets.size() >= mMax) mTickets.clear();
    mTickets.insert_or_assign(ticketHash, Kept{accountId, expiresAt});
}

// Keeps a reference into the database and a bare pointer to the cache, so both must outlive this
// object.
Sessions::Sessions(Database& db, SessionCache* cache) : mRows(db.SessionRows()), mCache(cache) {}

std::string Sessions::Issue(int64_t accountId, int64_t now, int64_t lifetimeSeconds) {
    mRows.DropExpired(accountId, now);
    std::string ticket = RandomHex(32);
    mRows.Insert(Sha256Hex(ticket), accountId, now, now + lifetimeSeconds);
    return ticket;
}

SessionLookup Sessions::Find(std::string_view ticket, int64_t now) const {
    SessionLookup found;
    if (ticket.empty()) return found;
    const std::string hash = Sha256Hex(ticket);
    int64_t accountId = 0, expiresAt = 0;
    // The expiry second itself is outside: issued at 100 for 60 seconds, a ticket is valid at 159
    // and not at 160.
    if (mCache && mCache->Find(hash, accountId, expiresAt) && now < expiresAt)
        return {SessionStatus::Valid, accountId};
    const std::optional<StoredSession> stored = mRows.Find(hash);
    // Still holds the defaults here: Unknown and account 0.
    if (!stored) return found;
    found.accountId = stored->accountId;
    found.status = now < stored->expiresAt ? SessionStatus::Valid : SessionStatus::Expired;
    if (mCache && found.status == SessionStatus::Valid) mCache->Keep(hash, stored->accountId, stored->expiresAt);
    return found;
}

}  // namespace server
