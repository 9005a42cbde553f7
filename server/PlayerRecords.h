// The storage of one player's records: user data (key -> text), statistics, currencies and
// inventory, read and written inside the transaction of the call being served. An engine
// implements it (SqlitePlayerRecords); nothing above it holds statement text.
//
// The user-data version: every transaction that changes a player's user data raises it once, so
// that parsed records kept across calls (RecordCache) are used only while they are still what
// the storage holds, whichever process or tool wrote last.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/Recharge.h"

namespace server {

class Database;

struct UserDataValue {
    std::string value;
    int64_t updatedAt = 0;
};

struct InventoryItem {
    std::string instanceId;
    std::string itemId;
    std::string displayName;
    int64_t grantedAt = 0;
};

class PlayerRecords {
public:
    virtual ~PlayerRecords() = default;

    virtual std::optional<std::string> UserData(std::string_view key) = 0;
    virtual std::map<std::string, UserDataValue> AllUserData() = 0;
    // Both raise the user-data version, once per transaction.
    virtual void PutUserData(std::string_view key, std::string_view value, int64_t now) = 0;
    virtual void RemoveUserData(std::string_view key) = 0;
    // The user-data version as this transaction sees it (its own raise included).
    virtual int64_t UserDataVersion() = 0;

    virtual std::optional<int64_t> Statistic(std::string_view name) = 0;
    // Sorted by name.
    virtual std::vector<std::string> StatisticNames() = 0;
    virtual void PutStatistic(std::string_view name, int64_t value, int64_t now) = 0;

    virtual std::optional<StoredCurrency> Currency(std::string_view code) = 0;
    virtual void PutCurrency(std::string_view code, StoredCurrency value) = 0;

    // Newest first.
    virtual std::vector<InventoryItem> Inventory() = 0;
    virtual void AddItem(const InventoryItem& item) = 0;
    virtual bool RemoveItem(std::string_view instanceId) = 0;
};

// The records of one account, on the connection of the open transaction (SQLite's or PostgreSQL's).
std::unique_ptr<PlayerRecords> OpenPlayerRecords(Database& db, int64_t accountId);

// The table of user-data versions (a missing row is version 0), made with the schema; also
// migration 3, which records that a file gained it.
void AddUserDataVersions(Database& db);

// Every account that signs in with an identity (players, not the backend's own versus bots).
std::vector<int64_t> SignedInAccounts(Database& db);

}  // namespace server
