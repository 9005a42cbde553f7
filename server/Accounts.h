// Accounts and the identities that reach them: a device's custom id and the stand-in
// Google, Facebook and Apple tokens ("google:<id>", "facebook:<id>", "apple:<id>").
// Display names are unique over all accounts, ignoring ASCII case.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

class AccountStorage;
class Database;

struct Account {
    int64_t id = 0;
    std::string playerId;   // the backend id the client knows the player by
    std::optional<std::string> displayName;
    bool banned = false;
    int64_t createdAt = 0;
    int64_t lastLogin = 0;
};

struct Identity {
    std::string provider;   // "custom", "google", "facebook", "apple"
    std::string subject;
};

// The identity named by "<provider>:<subject>", or none for a malformed text; provider is
// "google", "facebook" or "apple". Tokens from outside are checked by SocialTokens, which
// reads their unsigned part with this.
std::optional<Identity> IdentityFromToken(std::string_view provider, std::string_view token);
// The "custom" identity of a device id (1 to 100 printable characters), or none.
std::optional<Identity> DeviceIdentity(std::string_view customId);

enum class NameResult { Set, Taken, Invalid };
enum class LinkResult {
    Linked,
    AlreadyLinked,         // this identity is this account's already
    AccountHasOther,       // the account holds another identity of that provider
    ClaimedElsewhere,      // another account holds the identity and no force was asked
    LastLoginElsewhere,    // forced, but moving it would leave the other account unreachable
};

class Accounts {
public:
    explicit Accounts(Database& db);

    std::optional<Account> FindByIdentity(const Identity& identity) const;
    std::optional<Account> FindById(int64_t id) const;
    std::optional<Account> FindByPlayerId(std::string_view playerId) const;
    Account Create(const Identity& identity, int64_t now);
    // An account no login reaches (the backend's own versus opponents), under a given player id;
    // none when the id is taken.
    std::optional<Account> CreateWithoutLogin(std::string_view playerId, int64_t now);
    void TouchLogin(int64_t accountId, int64_t now);
    std::vector<Identity> IdentitiesOf(int64_t accountId) const;

    // Names of 1 to 25 characters without control characters.
    NameResult SetDisplayName(int64_t accountId, std::string_view name);
    LinkResult Link(int64_t accountId, const Identity& identity, bool force);
    bool SetBanned(std::string_view playerId, bool banned);

private:
    AccountStorage& mRows;
};

}  // namespace server
