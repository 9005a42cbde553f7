#include "server/PlayerStore.h"

#include <algorithm>

#include "server/Database.h"
#include "server/Secrets.h"
#include "server/Statistics.h"

namespace server {

PlayerStore::PlayerStore(Database& db, const TitleConfig& config, int64_t accountId, std::string playerId,
                         int64_t now)
    : mDb(db), mConfig(config), mAccountId(accountId), mPlayerId(std::move(playerId)), mNow(now) {}

PlayerStore::CachedEntry& PlayerStore::Entry(std::string_view key) const {
    auto it = mUserData.find(key);
    if (it != mUserData.end()) return it->second;
    CachedEntry entry;
    auto q = mDb.Prepare("SELECT value FROM user_data WHERE account_id = ? AND key = ?");
    q.Bind(1, mAccountId).Bind(2, key);
    if (q.Step()) entry.text = q.Text(0);
    return mUserData.emplace(std::string(key), std::move(entry)).first->second;
}

std::optional<std::string> PlayerStore::UserData(std::string_view key) const { return Entry(key).text; }

std::shared_ptr<const nlohmann::json> PlayerStore::UserDataParsed(std::string_view key) const {
    CachedEntry& entry = Entry(key);
    if (!entry.parseTried && entry.text) {
        entry.parseTried = true;
        nlohmann::json value = nlohmann::json::parse(*entry.text, nullptr, false);
        if (!value.is_discarded()) entry.parsed = std::make_shared<nlohmann::json>(std::move(value));
    }
    return entry.parsed;
}

std::optional<nlohmann::json> PlayerStore::TakeUserDataJson(std::string_view key) const {
    if (!UserDataParsed(key)) return std::nullopt;
    CachedEntry& entry = Entry(key);
    if (entry.parsed.use_count() > 1) return *entry.parsed;
    std::optional<nlohmann::json> value(std::move(*entry.parsed));
    entry.parsed.reset();
    entry.parseTried = false;
    return value;
}

std::map<std::string, UserDataValue> PlayerStore::AllUserData() const {
    std::map<std::string, UserDataValue> all;
    auto q = mDb.Prepare("SELECT key, value, updated_at FROM user_data WHERE account_id = ?");
    q.Bind(1, mAccountId);
    while (q.Step()) all[q.Text(0)] = {q.Text(1), q.Int(2)};
    return all;
}

void PlayerStore::SetUserData(std::string_view key, std::string_view value) {
    if (key.empty()) throw StoreError("empty user-data key");
    mDb.Prepare(
           "INSERT INTO user_data (account_id, key, value, updated_at) VALUES (?, ?, ?, ?) "
           "ON CONFLICT (account_id, key) DO UPDATE SET value = excluded.value, updated_at = excluded.updated_at")
        .Bind(1, mAccountId)
        .Bind(2, key)
        .Bind(3, value)
        .Bind(4, mNow)
        .Run();
    mUserData.insert_or_assign(std::string(key), CachedEntry{std::string(value), nullptr, false});
}

void PlayerStore::SetUserDataJson(std::string_view key, nlohmann::json value) {
    SetUserData(key, value.dump());
    CachedEntry& entry = mUserData.find(key)->second;
    entry.parsed = std::make_shared<nlohmann::json>(std::move(value));
    entry.parseTried = true;
}

void PlayerStore::RemoveUserData(std::string_view key) {
    mDb.Prepare("DELETE FROM user_data WHERE account_id = ? AND key = ?").Bind(1, mAccountId).Bind(2, key).Run();
    mUserData.insert_or_assign(std::string(key), CachedEntry{});
}

std::optional<int64_t> PlayerStore::Statistic(std::string_view name) const {
    CurrentStatisticVersion(mDb, mConfig, name, mNow);
    auto q = mDb.Prepare("SELECT value FROM statistics WHERE account_id = ? AND name = ?");
    q.Bind(1, mAccountId).Bind(2, name);
    if (!q.Step()) return std::nullopt;
    return q.Int(0);
}

std::vector<StatisticValue> PlayerStore::AllStatistics() const {
    std::vector<std::string> names;
    {
        auto q = mDb.Prepare("SELECT name FROM statistics WHERE account_id = ? ORDER BY name");
        q.Bind(1, mAccountId);
        while (q.Step()) names.push_back(q.Text(0));
    }
    std::vector<StatisticValue> all;
    for (const auto& name : names) {
        int64_t version = CurrentStatisticVersion(mDb, mConfig, name, mNow).version;
        if (auto value = Statistic(name)) all.push_back({name, *value, version});
    }
    return all;
}

void PlayerStore::SetStatistic(std::string_view name, int64_t value) {
    if (name.empty()) throw StoreError("empty statistic name");
    CurrentStatisticVersion(mDb, mConfig, name, mNow);
    mDb.Prepare(
           "INSERT INTO statistics (account_id, name, value, updated_at) VALUES (?, ?, ?, ?) "
           "ON CONFLICT (account_id, name) DO UPDATE SET value = excluded.value, updated_at = excluded.updated_at")
        .Bind(1, mAccountId)
        .Bind(2, name)
        .Bind(3, value)
        .Bind(4, mNow)
        .Run();
}

const CurrencyRule& PlayerStore::Rule(std::string_view code) const {
    const CurrencyRule* rule = mConfig.FindCurrency(code);
    if (!rule) throw StoreError("unknown currency '" + std::string(code) + "'");
    return *rule;
}

// Reading writes nothing: the recharge is worked out again from the stored moment on every read,
// and stored only with a change of the amount (a spend, a grant), which writes it up to date.
StoredCurrency PlayerStore::LoadCurrency(const CurrencyRule& rule) {
    StoredCurrency stored{rule.initial, mNow};
    {
        auto q = mDb.Prepare("SELECT amount, recharge_from FROM currencies WHERE account_id = ? AND code = ?");
        q.Bind(1, mAccountId).Bind(2, rule.code);
        if (q.Step()) stored = {q.Int(0), q.Int(1)};
    }
    return rule.recharge ? ApplyRecharge(stored, *rule.recharge, mNow) : stored;
}

void PlayerStore::StoreCurrency(const CurrencyRule& rule, StoredCurrency value) {
    mDb.Prepare(
           "INSERT INTO currencies (account_id, code, amount, recharge_from) VALUES (?, ?, ?, ?) "
           "ON CONFLICT (account_id, code) DO UPDATE SET amount = excluded.amount, "
           "recharge_from = excluded.recharge_from")
        .Bind(1, mAccountId)
        .Bind(2, rule.code)
        .Bind(3, value.amount)
        .Bind(4, value.rechargeFrom)
        .Run();
}

int64_t PlayerStore::Currency(std::string_view code) { return LoadCurrency(Rule(code)).amount; }

std::map<std::string, int64_t> PlayerStore::AllCurrencies() {
    std::map<std::string, int64_t> all;
    for (const auto& rule : mConfig.currencies) all[rule.code] = LoadCurrency(rule).amount;
    return all;
}

std::map<std::string, RechargeState> PlayerStore::RechargeStates() {
    std::map<std::string, RechargeState> all;
    for (const auto& rule : mConfig.currencies)
        if (rule.recharge) all[rule.code] = DescribeRecharge(LoadCurrency(rule), *rule.recharge, mNow);
    return all;
}

void PlayerStore::SetCurrency(std::string_view code, int64_t amount) {
    if (amount < 0) throw StoreError("negative amount of '" + std::string(code) + "'");
    const CurrencyRule& rule = Rule(code);
    StoredCurrency stored = LoadCurrency(rule);
    stored.amount = amount;
    StoreCurrency(rule, stored);
}

int64_t PlayerStore::AddCurrency(std::string_view code, int64_t amount) {
    if (amount < 0) throw StoreError("negative grant of '" + std::string(code) + "'");
    const CurrencyRule& rule = Rule(code);
    StoredCurrency stored = LoadCurrency(rule);
    stored.amount += amount;
    StoreCurrency(rule, stored);
    return stored.amount;
}

bool PlayerStore::TrySpendCurrency(std::string_view code, int64_t amount) {
    if (amount < 0) throw StoreError("negative price of '" + std::string(code) + "'");
    const CurrencyRule& rule = Rule(code);
    StoredCurrency stored = LoadCurrency(rule);
    if (stored.amount < amount) return false;
    stored.amount -= amount;
    StoreCurrency(rule, stored);
    return true;
}

void PlayerStore::CreateCurrencies() {
    for (const auto& rule : mConfig.currencies) StoreCurrency(rule, {rule.initial, mNow});
}

std::vector<InventoryItem> PlayerStore::Inventory() const {
    std::vector<InventoryItem> items;
    auto q = mDb.Prepare(
        "SELECT instance_id, item_id, display_name, granted_at FROM inventory WHERE account_id = ? ORDER BY id DESC");
    q.Bind(1, mAccountId);
    while (q.Step()) items.push_back({q.Text(0), q.Text(1), q.Text(2), q.Int(3)});
    return items;
}

InventoryItem PlayerStore::GrantItem(std::string_view itemId, std::string_view displayName) {
    if (itemId.empty()) throw StoreError("empty item id");
    InventoryItem item{RandomHex(8), std::string(itemId), std::string(displayName), mNow};
    mDb.Prepare(
           "INSERT INTO inventory (instance_id, account_id, item_id, display_name, granted_at) VALUES (?, ?, ?, ?, ?)")
        .Bind(1, item.instanceId)
        .Bind(2, mAccountId)
        .Bind(3, item.itemId)
        .Bind(4, item.displayName)
        .Bind(5, item.grantedAt)
        .Run();
    return item;
}

bool PlayerStore::RemoveItem(std::string_view instanceId) {
    mDb.Prepare("DELETE FROM inventory WHERE account_id = ? AND instance_id = ?")
        .Bind(1, mAccountId)
        .Bind(2, instanceId)
        .Run();
    return mDb.Changes() > 0;
}

bool PlayerStore::TrySpendGems(int64_t amount) {
    if (amount < 0) return false;
    int64_t free = Currency("FC"), paid = Currency("PC");
    if (free + paid < amount) return false;
    int64_t fromFree = std::min(free, amount);
    SetCurrency("FC", free - fromFree);
    SetCurrency("PC", paid - (amount - fromFree));
    return true;
}

}  // namespace server

