#include "server/Accounts.h"

#include <algorithm>
#include <cctype>

#include "server/Database.h"
#include "server/Secrets.h"

namespace server {

namespace {
bool IsPrintableSubject(std::string_view subject, size_t maxLength) {
    if (subject.empty() || subject.size() > maxLength) return false;
    return std::none_of(subject.begin(), subject.end(), [](unsigned char c) { return c < 0x21 || c == 0x7f; });
}
}  // namespace

std::optional<Identity> IdentityFromToken(std::string_view provider, std::string_view token) {
    std::string prefix = std::string(provider) + ":";
    if (token.size() <= prefix.size() || token.substr(0, prefix.size()) != prefix) return std::nullopt;
    std::string_view subject = token.substr(prefix.size());
    if (!IsPrintableSubject(subject, 128)) return std::nullopt;
    return Identity{std::string(provider), std::string(subject)};
}

std::optional<Identity> DeviceIdentity(std::string_view customId) {
    if (!IsPrintableSubject(customId, 100)) return std::nullopt;
    return Identity{"custom", std::string(customId)};
}

namespace {
constexpr const char* kAccountColumns = "a.id, a.player_id, a.display_name, a.banned, a.created_at, a.last_login";

Account ReadAccount(const Query& q) {
    Account a;
    a.id = q.Int(0);
    a.playerId = q.Text(1);
    if (!q.IsNull(2)) a.displayName = q.Text(2);
    a.banned = q.Int(3) != 0;
    a.createdAt = q.Int(4);
    a.lastLogin = q.Int(5);
    return a;
}

// Counts UTF-8 code points; false for malformed text or control characters.
bool IsAcceptableName(std::string_view name) {
    size_t count = 0;
    for (size_t i = 0; i < name.size();) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > name.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(name[i + k]) >> 6) != 2) return false;
        if (length == 1 && (c < 0x20 || c == 0x7f)) return false;
        i += length;
        ++count;
    }
    return count >= 1 && count <= 25;
}
}  // namespace

std::optional<Account> Accounts::FindByIdentity(const Identity& identity) const {
    auto q = mDb.Prepare(std::string("SELECT ") + kAccountColumns +
                         " FROM identities i JOIN accounts a ON a.id = i.account_id"
                         " WHERE i.provider = ? AND i.subject = ?");
    q.Bind(1, identity.provider).Bind(2, identity.subject);
    if (!q.Step()) return std::nullopt;
    return ReadAccount(q);
}

std::optional<Account> Accounts::FindById(int64_t id) const {
    auto q = mDb.Prepare(std::string("SELECT ") + kAccountColumns + " FROM accounts a WHERE a.id = ?");
    q.Bind(1, id);
    if (!q.Step()) return std::nullopt;
    return ReadAccount(q);
}

std::optional<Account> Accounts::FindByPlayerId(std::string_view playerId) const {
    auto q = mDb.Prepare(std::string("SELECT ") + kAccountColumns + " FROM accounts a WHERE a.player_id = ?");
    q.Bind(1, playerId);
    if (!q.Step()) return std::nullopt;
    return ReadAccount(q);
}

Account Accounts::Create(const Identity& identity, int64_t now) {
    Account account;
    for (;;) {
        account.playerId = RandomHex(8);
        std::transform(account.playerId.begin(), account.playerId.end(), account.playerId.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        if (!FindByPlayerId(account.playerId)) break;
    }
    mDb.Prepare("INSERT INTO accounts (player_id, created_at, last_login) VALUES (?, ?, ?)")
        .Bind(1, account.playerId)
        .Bind(2, now)
        .Bind(3, now)
        .Run();
    account.id = mDb.LastInsertId();
    account.createdAt = account.lastLogin = now;
    mDb.Prepare("INSERT INTO identities (provider, subject, account_id) VALUES (?, ?, ?)")
        .Bind(1, identity.provider)
        .Bind(2, identity.subject)
        .Bind(3, account.id)
        .Run();
    return account;
}

std::optional<Account> Accounts::CreateWithoutLogin(std::string_view playerId, int64_t now) {
    if (playerId.empty() || FindByPlayerId(playerId)) return std::nullopt;
    mDb.Prepare("INSERT INTO accounts (player_id, created_at, last_login) VALUES (?, ?, ?)")
        .Bind(1, playerId)
        .Bind(2, now)
        .Bind(3, now)
        .Run();
    Account account;
    account.id = mDb.LastInsertId();
    account.playerId = std::string(playerId);
    account.createdAt = account.lastLogin = now;
    return account;
}

void Accounts::TouchLogin(int64_t accountId, int64_t now) {
    mDb.Prepare("UPDATE accounts SET last_login = ? WHERE id = ?").Bind(1, now).Bind(2, accountId).Run();
}

std::vector<Identity> Accounts::IdentitiesOf(int64_t accountId) const {
    std::vector<Identity> all;
    auto q = mDb.Prepare("SELECT provider, subject FROM identities WHERE account_id = ? ORDER BY provider");
    q.Bind(1, accountId);
    while (q.Step()) all.push_back({q.Text(0), q.Text(1)});
    return all;
}

NameResult Accounts::SetDisplayName(int64_t accountId, std::string_view name) {
    if (!IsAcceptableName(name)) return NameResult::Invalid;
    {
        auto q = mDb.Prepare("SELECT id FROM accounts WHERE display_name = ? AND id <> ?");
        q.Bind(1, name).Bind(2, accountId);
        if (q.Step()) return NameResult::Taken;
    }
    mDb.Prepare("UPDATE accounts SET display_name = ? WHERE id = ?").Bind(1, name).Bind(2, accountId).Run();
    return NameResult::Set;
}

LinkResult Accounts::Link(int64_t accountId, const Identity& identity, bool force) {
    std::optional<int64_t> holder;
    {
        auto q = mDb.Prepare("SELECT account_id FROM identities WHERE provider = ? AND subject = ?");
        q.Bind(1, identity.provider).Bind(2, identity.subject);
        if (q.Step()) holder = q.Int(0);
    }
    if (holder == accountId) return LinkResult::AlreadyLinked;
    {
        auto q = mDb.Prepare("SELECT subject FROM identities WHERE account_id = ? AND provider = ?");
        q.Bind(1, accountId).Bind(2, identity.provider);
        if (q.Step()) return LinkResult::AccountHasOther;
    }
    if (holder) {
        if (!force) return LinkResult::ClaimedElsewhere;
        if (IdentitiesOf(*holder).size() < 2) return LinkResult::LastLoginElsewhere;
        mDb.Prepare("UPDATE identities SET account_id = ? WHERE provider = ? AND subject = ?")
            .Bind(1, accountId)
            .Bind(2, identity.provider)
            .Bind(3, identity.subject)
            .Run();
        return LinkResult::Linked;
    }
    mDb.Prepare("INSERT INTO identities (provider, subject, account_id) VALUES (?, ?, ?)")
        .Bind(1, identity.provider)
        .Bind(2, identity.subject)
        .Bind(3, accountId)
        .Run();
    return LinkResult::Linked;
}

bool Accounts::SetBanned(std::string_view playerId, bool banned) {
    mDb.Prepare("UPDATE accounts SET banned = ? WHERE player_id = ?").Bind(1, banned ? 1 : 0).Bind(2, playerId).Run();
    return mDb.Changes() > 0;
}

}  // namespace server
