// Copies of a player's user data, taken once a backend day so a damaged account can be put
// back by hand. One copy per account and day; only the newest few days are kept.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace server {

class BackupStorage;
class Database;

class UserDataBackups {
public:
    static constexpr int kDaysKept = 7;

    explicit UserDataBackups(Database& db);

    // Replaces that day's copy with `data` (the user data as one JSON object) and drops
    // copies beyond the newest kDaysKept days.
    void Store(int64_t accountId, int64_t day, const std::string& data, int64_t now);
    std::optional<std::string> Find(int64_t accountId, int64_t day) const;
    int64_t Count(int64_t accountId) const;

private:
    BackupStorage& mRows;
};

}  // namespace server
