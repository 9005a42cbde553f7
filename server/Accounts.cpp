/*
 * Turns login tokens and device ids into Identity values and keeps the rules by which accounts are
 * created, named, linked and banned. IdentityFromToken and DeviceIdentity are plain parsing and
 * touch no storage; what they return goes into FindByIdentity, Create or Link. The Accounts
 * methods hold no rows themselves: they work through mRows, a reference taken from the Database,
 * which must therefore outlive the object. Create and Link make several storage calls without
 * opening a transaction, so the caller supplies one, as BackendServer::Login does.
 */
#include "server/Accounts.h"

#include <algorithm>
#include <cctype>

#include "server/AccountStorage.h"
#include "server/Database.h"
#include "server/Secrets.h"

namespace server {

namespace {
// The length is counted in bytes. The lower bound 0x21 refuses the space as well as control
// characters, while bytes from 0x80 up pass, so UTF-8 text is accepted without a check of its
// form.
bool IsPrintableSubject(std::string_view subject, size_t maxLength) {
    if (subject.empty() || subject.size() > maxLength) return false;
    return std::none_of(subject.begin(), subject.end(), [](unsigned char c) { return c < 0x21 || c == 0x7f; });
}
}  // namespace

std::optional<Identity> IdentityFromToken(std::string_view provider, std::string_view token) {
    std::string prefix = std::string(provider) + ":";
    // The <= refuses a token that is the prefix alone: "google:" has 7 bytes, as many as the
    // prefix, and so names no subject.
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
// Counts UTF-8 code points; false for malformed text or control characters.
bool IsAcceptableName(std::string_view name) {
    size_t count = 0;
    for (size_t i = 0; i < name.size();) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        // The top bits of the first byte give the length of the sequence: 0xC3 >> 5 is 6, so two
        // bytes. A stray continuation byte such as 0xA9 matches no pattern and gives 0.
        size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // The bound on i + length also keeps the loop below from reading past the end when the
        // last sequence is cut short.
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

Accounts::Accounts(Database& db) : mRows(db.AccountRows()) {}

std::optional<Account> Accounts::FindByIdentity(const Identity& identity) const { return mRows.ByIdentity(identity); }

std::optional<Account> Accounts::FindById(int64_t id) const { return mRows.ById(id); }

std::optional<Account> Accounts::FindByPlayerId(std::string_view playerId) const { return mRows.ByPlayerId(playerId); }

Account Accounts::Create(const Identity& identity, int64_t now) {
    Account account;
    // Draws again until no account has the id. The upper-casing comes before the look-up, so the
    // text that is checked is the text that is inserted.
    for (;;) {
        account.playerId = RandomHex(8);
        std::transform(account.playerId.begin(), account.playerId.end(), account.playerId.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        if (!FindByPlayerId(account.playerId)) break;
    }
    account.id = mRows.Insert(account.playerId, now);
    account.createdAt = account.lastLogin = now;
    mRows.AddIdentity(identity, account.id);
    return account;
}

std::optional<Account> Accounts::CreateWithoutLogin(std::string_view playerId, int64_t now) {
    if (playerId.empty() || FindByPlayerId(playerId)) return std::nullopt;
    Account account;
    account.id = mRows.Insert(playerId, now);
    account.playerId = std::string(playerId);
    account.createdAt = account.lastLogin = now;
    return account;
}

void Accounts::TouchLogin(int64_t accountId, int64_t now) { mRows.SetLastLogin(accountId, now); }

std::vector<Identity> Accounts::IdentitiesOf(int64_t accountId) const { return mRows.IdentitiesOf(accountId); }

NameResult Accounts::SetDisplayName(int64_t accountId, std::string_view name) {
    if (!IsAcceptableName(name)) return NameResult::Invalid;
    if (mRows.NameHeldByOther(name, accountId)) return NameResult::Taken;
    mRows.SetDisplayName(accountId, name);
    return NameResult::Set;
}

LinkResult Accounts::Link(int64_t accountId, const Identity& identity, bool force) {
    const std::optional<int64_t> holder = mRows.HolderOf(identity);
    // An empty holder compares unequal to any account id, so an unclaimed identity goes on to the
    // next check.
    if (holder == accountId) return LinkResult::AlreadyLinked;
    // Judged before the force branch, so force cannot give an account two identities of one
    // provider.
    if (mRows.HasProvider(accountId, identity.provider)) return LinkResult::AccountHasOther;
    if (holder) {
        if (!force) return LinkResult::ClaimedElsewhere;
        // An account holding a single identity would have none left after the move, so two are
        // needed.
        if (IdentitiesOf(*holder).size() < 2) return LinkResult::LastLoginElsewhere;
        mRows.MoveIdentity(identity, accountId);
        return LinkResult::Linked;
    }
    mRows.AddIdentity(identity, accountId);
    return LinkResult::Linked;
}

bool Accounts::SetBanned(std::string_view playerId, bool banned) { return mRows.SetBanned(playerId, banned); }

}  // namespace server
