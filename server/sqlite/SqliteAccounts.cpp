// The SQLite engine's accounts, identities and session tickets.
#include <map>

#include "server/AccountStorage.h"
#include "server/sqlite/SqliteDatabase.h"
#include "server/sqlite/SqliteStores.h"

namespace server {

namespace {

// Reads and writes accounts, the identities that lead to them, and session tickets, through
// statements prepared on one borrowed SQLite connection. An identity, a provider with its subject,
// points at one account, so signing in goes from identity to account and then to a session row.
// The account lookups share one column list and one row reader. Nothing here opens a transaction,
// so steps that belong together, such as inserting an account and adding its identity, need one
// from the caller.
constexpr const char* kAccountColumns = "a.id, a.player_id, a.display_name, a.banned, a.created_at, a.last_login";

// Reads by position in the order of kAccountColumns, so the two change together, and a query using
// that list must give accounts the alias a. The query has to be standing on a row already. An
// account that never chose a name has NULL there and keeps displayName unset.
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

// Takes the single step that both runs the query and shows whether a row exists; further rows are
// not looked at.
std::optional<Account> FirstAccount(Query& q) {
    if (!q.Step()) return std::nullopt;
    return ReadAccount(q);
}

class SqliteAccounts final : public AccountStorage {
public:
    explicit SqliteAccounts(SqliteDatabase& db) : mDb(db) {}

    std::optional<Account> ByIdentity(const Identity& identity) override {
        auto q = mDb.Prepare(std::string("SELECT ") + kAccountColumns +
                             " FROM identities i JOIN accounts a ON a.id = i.account_id"
                             " WHERE i.provider = ? AND i.subject = ?");
        q.Bind(1, identity.provider).Bind(2, identity.subject);
        return FirstAccount(q);
    }

    std::optional<Account> ById(int64_t id) override {
        auto q = mDb.Prepare(std::string("SELECT ") + kAccountColumns + " FROM accounts a WHERE a.id = ?");
        q.Bind(1, id);
        return FirstAccount(q);
    }

    std::optional<Account> ByPlayerId(std::string_view playerId) override {
        auto q = mDb.Prepare(std::string("SELECT ") + kAccountColumns + " FROM accounts a WHERE a.player_id = ?");
        q.Bind(1, playerId);
        return FirstAccount(q);
    }

    // The new account counts as logged in at its creation, so both times are set to now.
    int64_t Insert(std::string_view playerId, int64_t now) override {
        mDb.Prepare("INSERT INTO accounts (player_id, created_at, last_login) VALUES (?, ?, ?)")
            .Bind(1, playerId)
            .Bind(2, now)
            .Bind(3, now)
            .Run();
        // SQLite keeps this id per connection, so it must be read before anything else is inserted
        // through the same one.
        return mDb.LastInsertId();
    }

    void SetLastLogin(int64_t accountId, int64_t now) override {
        mDb.Prepare("UPDATE accounts SET last_login = ? WHERE id = ?").Bind(1, now).Bind(2, accountId).Run();
    }

    // Leaves the account itself out, so a player can set their own name again or change just its
    // capitals.
    bool NameHeldByOther(std::string_view name, int64_t accountId) override {
        // The column's NOCASE collation ignores ASCII case.
        auto q = mDb.Prepare("SELECT id FROM accounts WHERE display_name = ? AND id <> ?");
        q.Bind(1, name).Bind(2, accountId);
        return q.Step();
    }

    void SetDisplayName(int64_t accountId, std::string_view name) override {
        mDb.Prepare("UPDATE accounts SET display_name = ? WHERE id = ?").Bind(1, name).Bind(2, accountId).Run();
    }

    bool SetBanned(std::string_view playerId, bool banned) override {
        mDb.Prepare("UPDATE accounts SET banned = ? WHERE player_id = ?")
            .Bind(1, int64_t{banned ? 1 : 0})
            .Bind(2, playerId)
            .Run();
        // SQLite counts a matched row as changed even if it already held that value, so banning a
        // banned player still returns true; false means no account has this player id.
        return mDb.Changes() > 0;
    }

    // Answers from the identities table alone, for callers that need just the id and not the
    // account that ByIdentity loads.
    std::optional<int64_t> HolderOf(const Identity& identity) override {
        auto q = mDb.Prepare("SELECT account_id FROM identities WHERE provider = ? AND subject = ?");
        q.Bind(1, identity.provider).Bind(2, identity.subject);
        if (!q.Step()) return std::nullopt;
        return q.Int(0);
    }

    std::vector<Identity> IdentitiesOf(int64_t accountId) override {
        std::vector<Identity> all;
        auto q = mDb.Prepare("SELECT provider, subject FROM identities WHERE account_id = ? ORDER BY provider");
        q.Bind(1, accountId);
        while (q.Step()) all.push_back({q.Text(0), q.Text(1)});
        return all;
    }

    bool HasProvider(int64_t accountId, std::string_view provider) override {
        auto q = mDb.Prepare("SELECT subject FROM identities WHERE account_id = ? AND provider = ?");
        q.Bind(1, accountId).Bind(2, provider);
        return q.Step();
    }

    // For an identity not linked yet. One that already belongs to an account is handed over with
    // MoveIdentity instead.
    void AddIdentity(const Identity& identity, int64_t accountId) override {
        mDb.Prepare("INSERT INTO identities (provider, subject, account_id) VALUES (?, ?, ?)")
            .Bind(1, identity.provider)
            .Bind(2, identity.subject)
            .Bind(3, accountId)
            .Run();
    }

    // Repoints an existing identity and leaves the account that held it in place, possibly with no
    // identity left. If the identity is not stored, no row matches and nothing happens.
    void MoveIdentity(const Identity& identity, int64_t accountId) override {
        mDb.Prepare("UPDATE identities SET account_id = ? WHERE provider = ? AND subject = ?")
            .Bind(1, accountId)
            .Bind(2, identity.provider)
            .Bind(3, identity.subject)
            .Run();
    }

    // Accounts with at least one identity, in ascending id order. DISTINCT lists an account linked
    // to two providers once.
    std::vector<int64_t> SignedIn() override {
        std::vector<int64_t> accounts;
        auto q = mDb.Prepare("SELECT DISTINCT account_id FROM identities ORDER BY account_id");
        while (q.Step()) accounts.push_back(q.Int(0));
        return accounts;
    }

    // Finds accounts holding at least one of the keys, leaving out data marked removed. It runs
    // one query per key and merges through a map by id, so an account appears once and the result
    // is in ascending id order: if one key matches accounts 5 and 2 and another matches 5, the
    // answer is 2, 5. No keys give an empty list.
    std::vector<Account> WithUserData(std::span<const std::string_view> keys) override {
        std::map<int64_t, Account> found;
        for (std::string_view key : keys) {
            auto q = mDb.Prepare(std::string("SELECT ") + kAccountColumns +
                                 " FROM accounts a WHERE EXISTS (SELECT 1 FROM user_data u WHERE u.account_id = a.id "
                                 "AND u.key = ? AND u.removed = 0)");
            q.Bind(1, key);
            while (q.Step()) {
                Account account = ReadAccount(q);
                // emplace leaves an account found under an earlier key as it is, which is what
                // removes the duplicates.
                found.emplace(account.id, std::move(account));
            }
        }
        std::vector<Account> all;
        all.reserve(found.size());
        for (auto& [id, account] : found) all.push_back(std::move(account));
        return all;
    }

private:
    SqliteDatabase& mDb;
};

class SqliteSessions final : public SessionStorage {
public:
    explicit SqliteSessions(SqliteDatabase& db) : mDb(db) {}

    // Clears one account's old tickets, leaving those of others. The expiry moment itself counts
    // as expired: a ticket with expires_at 100 is deleted when now is 100.
    void DropExpired(int64_t accountId, int64_t now) override {
        mDb.Prepare("DELETE FROM sessions WHERE account_id = ? AND expires_at <= ?").Bind(1, accountId).Bind(2, now).Run();
    }

    void Insert(std::string_view ticketHash, int64_t accountId, int64_t issuedAt, int64_t expiresAt) override {
        mDb.Prepare("INSERT INTO sessions (ticket_hash, account_id, issued_at, expires_at) VALUES (?, ?, ?, ?)")
            .Bind(1, ticketHash)
            .Bind(2, accountId)
            .Bind(3, issuedAt)
            .Bind(4, expiresAt)
            .Run();
    }

    // Looks up by the same hash that Insert stored and does not check the time, so an expired
    // ticket that has not been dropped is still returned; the caller compares the expiry with its
    // clock.
    std::optional<StoredSession> Find(std::string_view ticketHash) override {
        auto q = mDb.Prepare("SELECT account_id, expires_at FROM sessions WHERE ticket_hash = ?");
        q.Bind(1, ticketHash);
        if (!q.Step()) return std::nullopt;
        return StoredSession{q.Int(0), q.Int(1)};
    }

private:
    SqliteDatabase& mDb;
};

}  // namespace

// The stores hold a reference to the database, so it must outlive them.
std::unique_ptr<AccountStorage> MakeSqliteAccounts(SqliteDatabase& db) { return std::make_unique<SqliteAccounts>(db); }
std::unique_ptr<SessionStorage> MakeSqliteSessions(SqliteDatabase& db) { return std::make_unique<SqliteSessions>(db); }

}  // namespace server
