// One player's stored state, read and written inside the transaction of the call being served:
// user data (key -> text, often JSON), statistics, virtual currencies and inventory.
// Nothing here commits; the call's transaction does, or rolls everything back.
// A store lives for one call: it reads each user-data entry from the database once (and keeps
// its parsed JSON), and writes through at once.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/Recharge.h"
#include "server/TitleConfig.h"

namespace server {

class Database;

struct UserDataValue {
    std::string value;
    int64_t updatedAt = 0;
};

struct StatisticValue {
    std::string name;
    int64_t value = 0;
    int64_t version = 0;
};

struct InventoryItem {
    std::string instanceId;
    std::string itemId;
    std::string displayName;
    int64_t grantedAt = 0;
};

// A write the rules do not allow (an unknown currency, a negative amount).
class StoreError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class PlayerStore {
public:
    PlayerStore(Database& db, const TitleConfig& config, int64_t accountId, std::string playerId, int64_t now);

    int64_t AccountId() const { return mAccountId; }
    const std::string& PlayerId() const { return mPlayerId; }

    std::optional<std::string> UserData(std::string_view key) const;
    // The entry read as JSON, parsed once per call; null when it is absent or is not JSON.
    std::shared_ptr<const nlohmann::json> UserDataParsed(std::string_view key) const;
    // The same handed over to be changed: the store's parsed value itself when nothing else holds
    // it (a later read parses the text again), else a copy.
    std::optional<nlohmann::json> TakeUserDataJson(std::string_view key) const;
    std::map<std::string, UserDataValue> AllUserData() const;
    void SetUserData(std::string_view key, std::string_view value);
    // The same for a JSON value, which later reads of the call take without parsing it again.
    void SetUserDataJson(std::string_view key, nlohmann::json value);
    void RemoveUserData(std::string_view key);

    std::optional<int64_t> Statistic(std::string_view name) const;
    std::vector<StatisticValue> AllStatistics() const;
    void SetStatistic(std::string_view name, int64_t value);

    // Amounts are brought up to date with their recharge first; only a change writes (reads
    // leave the stored amount and its recharge moment as they are). Unknown codes throw StoreError.
    int64_t Currency(std::string_view code);
    std::map<std::string, int64_t> AllCurrencies();
    std::map<std::string, RechargeState> RechargeStates();
    void SetCurrency(std::string_view code, int64_t amount);
    // amount >= 0; returns the new total.
    int64_t AddCurrency(std::string_view code, int64_t amount);
    // Takes amount (>= 0) when the player holds it; false and no change otherwise.
    bool TrySpendCurrency(std::string_view code, int64_t amount);
    // Gems are free ("FC") and paid ("PC"); a price takes the free ones first. False, spending
    // nothing, when both together fall short.
    bool TrySpendGems(int64_t amount);

    // Newest first.
    std::vector<InventoryItem> Inventory() const;
    InventoryItem GrantItem(std::string_view itemId, std::string_view displayName);
    bool RemoveItem(std::string_view instanceId);

    // Writes the configured currencies at their initial amounts for a new account.
    void CreateCurrencies();

private:
    StoredCurrency LoadCurrency(const CurrencyRule& rule);
    void StoreCurrency(const CurrencyRule& rule, StoredCurrency value);
    const CurrencyRule& Rule(std::string_view code) const;

    struct CachedEntry {
        std::optional<std::string> text;
        mutable std::shared_ptr<nlohmann::json> parsed;   // made on the first JSON read
        mutable bool parseTried = false;
    };
    CachedEntry& Entry(std::string_view key) const;

    Database& mDb;
    const TitleConfig& mConfig;
    mutable std::map<std::string, CachedEntry, std::less<>> mUserData;
    int64_t mAccountId;
    std::string mPlayerId;
    int64_t mNow;
};

}  // namespace server
