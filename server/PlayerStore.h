// One player's stored state, read and written inside the transaction of the call being served:
// user data (key -> text, often JSON), statistics, virtual currencies and inventory.
// Nothing here commits; the call's transaction does, or rolls everything back.
// A store lives for one call: it reads each user-data entry from storage once (and keeps its
// parsed JSON), and writes through at once. Given a RecordCache, it starts from the parsed
// records an earlier call kept at the same user-data version, and Keep() hands them back once
// the call's transaction has committed.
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

#include "server/PlayerRecords.h"
#include "server/RecordCache.h"
#include "server/Recharge.h"
#include "server/TitleConfig.h"

namespace server {

class Database;

struct StatisticValue {
    std::string name;
    int64_t value = 0;
    int64_t version = 0;
};

// A write the rules do not allow (an unknown currency, a negative amount).
class StoreError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class PlayerStore {
public:
    PlayerStore(Database& db, const TitleConfig& config, int64_t accountId, std::string playerId, int64_t now,
                RecordCache* cache = nullptr);
    ~PlayerStore();
    PlayerStore(PlayerStore&&) noexcept;
    PlayerStore& operator=(PlayerStore&&) = delete;

    // After the call's transaction committed: the parsed records go back to the cache.
    void Keep();

    int64_t AccountId() const { return mAccountId; }
    const std::string& PlayerId() const { return mPlayerId; }

    std::optional<std::string> UserData(std::string_view key) const;
    // The entry read as JSON, parsed once per call; null when it is absent or is not JSON.
    std::shared_ptr<const nlohmann::json> UserDataParsed(std::string_view key) const;
    // The same handed over to be changed: the store's parsed value itself when nothing else holds
    // it (a later read parses the text again), else a copy.
    std::optional<nlohmann::json> TakeUserDataJson(std::string_view key) const;
    // Gives back a value taken with TakeUserDataJson that is what the entry's text reads as
    // (untouched, or written since as its dump), so that later reads and calls need not parse it.
    void RestoreUserDataJson(std::string_view key, nlohmann::json value) const;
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

    KeptUserData& Entry(std::string_view key) const;

    Database& mDb;
    std::unique_ptr<PlayerRecords> mRecords;
    const TitleConfig& mConfig;
    RecordCache* mCache;
    mutable KeptEntries mUserData;
    // Statistics read or written in this call, with the version they were read at: the call's
    // code asks for the same few (level, experience) many times.
    struct KnownStatistic {
        int64_t version = 0;
        std::optional<int64_t> value;
    };
    mutable std::map<std::string, KnownStatistic, std::less<>> mStatistics;
    // Stored amounts as this call read or wrote them (none: no row yet).
    std::map<std::string, std::optional<StoredCurrency>, std::less<>> mCurrencies;
    int64_t mAccountId;
    std::string mPlayerId;
    int64_t mNow;
};

}  // namespace server
