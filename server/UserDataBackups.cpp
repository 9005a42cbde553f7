#include "server/UserDataBackups.h"

#include "server/Database.h"

namespace server {

void UserDataBackups::Store(int64_t accountId, int64_t day, const std::string& data, int64_t now) {
    mDb.Prepare("INSERT OR REPLACE INTO user_data_backups (account_id, day, data, created_at) VALUES (?, ?, ?, ?)")
        .Bind(1, accountId)
        .Bind(2, day)
        .Bind(3, data)
        .Bind(4, now)
        .Run();
    mDb.Prepare("DELETE FROM user_data_backups WHERE account_id = ? AND day NOT IN "
                "(SELECT day FROM user_data_backups WHERE account_id = ? ORDER BY day DESC LIMIT ?)")
        .Bind(1, accountId)
        .Bind(2, accountId)
        .Bind(3, int64_t{kDaysKept})
        .Run();
}

std::optional<std::string> UserDataBackups::Find(int64_t accountId, int64_t day) const {
    auto q = mDb.Prepare("SELECT data FROM user_data_backups WHERE account_id = ? AND day = ?");
    q.Bind(1, accountId).Bind(2, day);
    if (!q.Step()) return std::nullopt;
    return q.Text(0);
}

int64_t UserDataBackups::Count(int64_t accountId) const {
    auto q = mDb.Prepare("SELECT COUNT(*) FROM user_data_backups WHERE account_id = ?");
    q.Bind(1, accountId);
    q.Step();
    return q.Int(0);
}

}  // namespace server
