#include "server/Sessions.h"

#include "server/Database.h"
#include "server/Secrets.h"

namespace server {

std::string Sessions::Issue(int64_t accountId, int64_t now, int64_t lifetimeSeconds) {
    mDb.Prepare("DELETE FROM sessions WHERE account_id = ? AND expires_at <= ?").Bind(1, accountId).Bind(2, now).Run();
    std::string ticket = RandomHex(32);
    mDb.Prepare("INSERT INTO sessions (ticket_hash, account_id, issued_at, expires_at) VALUES (?, ?, ?, ?)")
        .Bind(1, Sha256Hex(ticket))
        .Bind(2, accountId)
        .Bind(3, now)
        .Bind(4, now + lifetimeSeconds)
        .Run();
    return ticket;
}

SessionLookup Sessions::Find(std::string_view ticket, int64_t now) const {
    SessionLookup found;
    if (ticket.empty()) return found;
    auto q = mDb.Prepare("SELECT account_id, expires_at FROM sessions WHERE ticket_hash = ?");
    q.Bind(1, Sha256Hex(ticket));
    if (!q.Step()) return found;
    found.accountId = q.Int(0);
    found.status = now < q.Int(1) ? SessionStatus::Valid : SessionStatus::Expired;
    return found;
}

}  // namespace server
