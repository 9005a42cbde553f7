// Where accounts, their identities and their session tickets are stored: the interfaces each
// storage engine implements (Database.h hands them out). Every method runs inside the caller's
// open transaction, reads in a read or write one, writes in a write one; none commits. Accounts
// and Sessions hold the rules (random player ids, linking, ticket hashes); these hold rows.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "server/Accounts.h"

namespace server {

class AccountStorage {
public:
    virtual ~AccountStorage() = default;

    virtual std::optional<Account> ByIdentity(const Identity& identity) = 0;
    virtual std::optional<Account> ById(int64_t id) = 0;
    virtual std::optional<Account> ByPlayerId(std::string_view playerId) = 0;
    // A new account under an unused player id, without a display name and not banned; its id.
    virtual int64_t Insert(std::string_view playerId, int64_t now) = 0;
    virtual void SetLastLogin(int64_t accountId, int64_t now) = 0;
    // Whether an account other than `accountId` holds the display name, ignoring ASCII case.
    virtual bool NameHeldByOther(std::string_view name, int64_t accountId) = 0;
    virtual void SetDisplayName(int64_t accountId, std::string_view name) = 0;
    // False when no account has the player id.
    virtual bool SetBanned(std::string_view playerId, bool banned) = 0;

    // The account the identity reaches, if any.
    virtual std::optional<int64_t> HolderOf(const Identity& identity) = 0;
    // Sorted by provider.
    virtual std::vector<Identity> IdentitiesOf(int64_t accountId) = 0;
    virtual bool HasProvider(int64_t accountId, std::string_view provider) = 0;
    // The identity must be new; MoveIdentity hands a known one to another account.
    virtual void AddIdentity(const Identity& identity, int64_t accountId) = 0;
    virtual void MoveIdentity(const Identity& identity, int64_t accountId) = 0;

    // Every account that signs in with an identity (players, not the backend's own versus bots).
    virtual std::vector<int64_t> SignedIn() = 0;
    // Every account holding a user-data entry under any of the keys, by account id (migrations,
    // the versus bots).
    virtual std::vector<Account> WithUserData(std::span<const std::string_view> keys) = 0;
};

struct StoredSession {
    int64_t accountId = 0;
    int64_t expiresAt = 0;
};

// Session tickets, kept by the hash of the ticket only.
class SessionStorage {
public:
    virtual ~SessionStorage() = default;

    // Drops the account's tickets that expire at `now` or before.
    virtual void DropExpired(int64_t accountId, int64_t now) = 0;
    virtual void Insert(std::string_view ticketHash, int64_t accountId, int64_t issuedAt, int64_t expiresAt) = 0;
    virtual std::optional<StoredSession> Find(std::string_view ticketHash) = 0;
};

}  // namespace server
