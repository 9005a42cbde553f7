/*
 * Hands backup calls to the storage engine's rows, adding only the retention limit; callers supply
 * the open transaction.
 */
#include "server/UserDataBackups.h"

#include "server/Database.h"
#include "server/TitleStorage.h"

namespace server {

UserDataBackups::UserDataBackups(Database& db) : mRows(db.BackupRows()) {}

void UserDataBackups::Store(int64_t accountId, int64_t day, const std::string& data, int64_t now) {
    // Pruning happens inside this call, so no separate clean-up is needed.
    mRows.Store(accountId, day, data, now, kDaysKept);
}

std::optional<std::string> UserDataBackups::Find(int64_t accountId, int64_t day) const {
    return mRows.Find(accountId, day);
}

int64_t UserDataBackups::Count(int64_t accountId) const { return mRows.Count(accountId); }

}  // namespace server
