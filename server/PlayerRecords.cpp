/*
 * Forwards each free function to the Database, or to the row object it hands out, so callers need
 * no storage engine's type.
 */
#include "server/PlayerRecords.h"

#include "server/AccountStorage.h"
#include "server/Database.h"
#include "server/MigrationStorage.h"

namespace server {

std::unique_ptr<PlayerRecords> OpenPlayerRecords(Database& db, int64_t accountId) {
    return db.OpenPlayerRecords(accountId);
}

void AddUserDataVersions(Database& db) { db.MigrationRows().AddUserDataVersions(); }

std::vector<int64_t> SignedInAccounts(Database& db) { return db.AccountRows().SignedIn(); }

}  // namespace server
