// The PostgreSQL engine's accounts, identities and session tickets.
#include <map>

#include "server/AccountStorage.h"
#include "server/postgres/PgConnection.h"
#include "server/postgres/PgStores.h"

namespace server {

namespace {

// ReadAccount takes these by position, so their order and its indexes 0 to 5 must change together.
// The a. prefix obliges each query to alias accounts as a.
constexpr const char* kAccountColumns = "a.id, a.player_id, a.display_name, a.banned, a.created_at, a.last_login";
// SQLite's NOCASE: ASCII letters fold, others stay (the unique index folds the same way).
#define PG_FOLD(x) "translate(" x ", 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"

Account ReadAccount(const PgResult& rows, int r) {
    Account a;
    a.id = rows.Int(r, 0);
    a.playerId = rows.Text(r, 1);
    // libpq gives NULL as empty text, so only this check keeps an account without a name apart
    // from one with an empty name.
    if (!rows.IsNull(r, 2)) a.displayName = rows.Text(r, 2);
    a.banned = rows.Int(r, 3) != 0;
    a.createdAt = rows.Int(r, 4);
    a.lastLogin = rows.Int(r, 5);
    return a;
}

// Uses row 0 alone; extra rows, if a query matched several, would be ignored.
std::optional<Account> FirstAccount(const PgResult& rows) {
    if (rows.Empty()) return std::nullopt;
    return ReadAccount(rows, 0);
}

class PgAccounts final : public AccountStorage {
public:
    explicit PgAccounts(PgConnection& conn) : mConn(conn) {}

    std::optional<Account> ByIdentity(const Identity& identity) override {
        // An inner join, so an identity whose account row is absent yields nothing, just as an
        // unknown identity does.
        return FirstAccount(mConn.Run(std::string("SELECT ") + kAccountColumns +
                                          " FROM identities i JOIN accounts a ON a.id = i.account_id"
                                          " WHERE i.provider = $1 AND i.subject = $2",
                                      identity.provider, identity.subject));
    }

    std::optional<Account> ById(int64_t id) override {
        return FirstAccount(mConn.Run(std::string("SELECT ") + kAccountColumns + " FROM accounts a WHERE a.id = $1", id));
    }

    std::optional<Account> ByPlayerId(std::string_view playerId) override {
        return FirstAccount(
            mConn.Run(std::string("SELECT ") + kAccountColumns + " FROM accounts a WHERE a.player_id = $1", playerId));
    }

    // $2 fills both time columns, so a new account starts with equal creation and login times.
    // RETURNING hands back the generated id in the same round trip, which is why this is Run and
    // not Send.
    int64_t Insert(std::string_view playerId, int64_t now) override {
        return mConn
            .Run("INSERT INTO accounts (player_id, created_at, last_login) VALUES ($1, $2, $2) RETURNING id", playerId,
                 now)
            .Int(0, 0);
    }

    // Inside a transaction this may only wait in the queue, so its error can come out of a later
    // Run or Commit.
    void SetLastLogin(int64_t accountId, int64_t now) override {
        mConn.Send("UPDATE accounts SET last_login = $1 WHERE id = $2", now, accountId);
    }

    // The account itself is excluded so that a player can change the case of their own name: if
    // account 7 is "Ana", account 7 asking for "ANA" gets false, while account 8 asking for "ana"
    // gets true.
    bool NameHeldByOther(std::string_view name, int64_t accountId) override {
        return !mConn
                    .Run("SELECT id FROM accounts WHERE " PG_FOLD("display_name") " = " PG_FOLD("$1") " AND id <> $2",
                         name, accountId)
                    .Empty();
    }

    // Run waits for the answer, so a name the unique index refuses throws from this call and not
    // from a later one.
    void SetDisplayName(int64_t accountId, std::string_view name) override {
        mConn.Run("UPDATE accounts SET display_name = $1 WHERE id = $2", name, accountId);
    }

    // PostgreSQL counts matched rows even when the value stays the same, so banning a banned
    // player returns true; false means that no account has this playerId.
    bool SetBanned(std::string_view playerId, bool banned) override {
        return mConn.Run("UPDATE accounts SET banned = $1 WHERE player_id = $2", int64_t{banned ? 1 : 0}, playerId)
                   .Affected() > 0;
    }

    std::optional<int64_t> HolderOf(const Identity& identity) override {
        auto rows = mConn.Run("SELECT account_id FROM identities WHERE provider = $1 AND subject = $2",
                              identity.provider, identity.subject);
        if (rows.Empty()) return std::nullopt;
        return rows.Int(0, 0);
    }

    std::vector<Identity> IdentitiesOf(int64_t accountId) override {
        std::vector<Identity> all;
        // Collation "C" sorts by bytes, so the order does not depend on the database's locale.
        auto rows = mConn.Run(
            "SELECT provider, subject FROM identities WHERE account_id = $1 ORDER BY provider COLLATE \"C\"", accountId);
        for (int r = 0; r < rows.Rows(); ++r) all.push_back({rows.Text(r, 0), rows.Text(r, 1)});
        return all;
    }

    bool HasProvider(int64_t accountId, std::string_view provider) override {
        return !mConn.Run("SELECT subject FROM identities WHERE account_id = $1 AND provider = $2", accountId, provider)
                    .Empty();
    }

    void AddIdentity(const Identity& identity, int64_t accountId) override {
        mConn.Run("INSERT INTO identities (provider, subject, account_id) VALUES ($1, $2, $3)", identity.provider,
                  identity.subject, accountId);
    }

    void MoveIdentity(const Identity& identity, int64_t accountId) override {
        mConn.Run("UPDATE identities SET account_id = $1 WHERE provider = $2 AND subject = $3", accountId,
                  identity.provider, identity.subject);
    }

    std::vector<int64_t> SignedIn() override {
        std::vector<int64_t> accounts;
        // DISTINCT lists an account with several identities once.
        auto rows = mConn.Run("SELECT DISTINCT account_id FROM identities ORDER BY account_id");
        for (int r = 0; r < rows.Rows(); ++r) accounts.push_back(rows.Int(r, 0));
        return accounts;
    }

    // One query runs per key, and the map merges them by account id: if one key finds 5 and 9 and
    // another 2 and 9, the result is 2, 5, 9 with account 9 once. No keys means no query and an
    // empty result.
    std::vector<Account> WithUserData(std::span<const std::string_view> keys) override {
        std::map<int64_t, Account> found;
        for (std::string_view key : keys) {
            auto rows = mConn.Run(std::string("SELECT ") + kAccountColumns +
                                      " FROM accounts a WHERE EXISTS (SELECT 1 FROM user_data u WHERE u.account_id = "
                                      "a.id AND u.key = $1)",
                                  key);
            for (int r = 0; r < rows.Rows(); ++r) {
                Account account = ReadAccount(rows, r);
                found.emplace(account.id, std::move(account));
            }
        }
        std::vector<Account> all;
        all.reserve(found.size());
        for (auto& [id, account] : found) all.push_back(std::move(account));
        return all;
    }

private:
    PgConnection& mConn;
};

class PgSessions final : public SessionStorage {
public:
    explicit PgSessions(PgConnection& conn) : mConn(conn) {}

    // A session whose expires_at equals now already counts as expired.
    void DropExpired(int64_t accountId, int64_t now) override {
        mConn.Send("DELETE FROM sessions WHERE account_id = $1 AND expires_at <= $2", accountId, now);
    }

    void Insert(std::string_view ticketHash, int64_t accountId, int64_t issuedAt, int64_t expiresAt) override {
        mConn.Send("INSERT INTO sessions (ticket_hash, account_id, issued_at, expires_at) VALUES ($1, $2, $3, $4)",
                   ticketHash, accountId, issuedAt, expiresAt);
    }

    // Expiry is not checked here: an expired row is returned with its expires_at for the caller to
    // judge.
    std::optional<StoredSession> Find(std::string_view ticketHash) override {
        auto rows = mConn.Run("SELECT account_id, expires_at FROM sessions WHERE ticket_hash = $1", ticketHash);
        if (rows.Empty()) return std::nullopt;
        return StoredSession{rows.Int(0, 0), rows.Int(0, 1)};
    }

private:
    PgConnection& mConn;
};

}  // namespace

// Both stores borrow conn, so it has to outlive them; given the same connection, they share its
// queue and transaction.
std::unique_ptr<AccountStorage> MakePgAccounts(PgConnection& conn) { return std::make_unique<PgAccounts>(conn); }
std::unique_ptr<SessionStorage> MakePgSessions(PgConnection& conn) { return std::make_unique<PgSessions>(conn); }

}  // namespace server
