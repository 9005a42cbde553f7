/*
 * Keeps a per-call copy of one player's records in front of PlayerRecords. Reads fill mUserData,
 * mStatistics and mCurrencies on first use; writes go to storage first and then replace the copy,
 * so a later read in the call sees them without another query. User data also carries its parsed
 * JSON, which can pass between calls through the RecordCache: the constructor checks it out and
 * Keep returns it. Currencies are held as stored, with the recharge worked out on top at mNow,
 * which stays fixed for the store's life.
 */
#include "server/PlayerStore.h"

#include <algorithm>

#include "server/Database.h"
#include "server/Secrets.h"
#include "server/Statistics.h"

namespace server {

PlayerStore::PlayerStore(Database& db, const TitleConfig& config, int64_t accountId, std::string playerId,
                         int64_t now, RecordCache* cache)
    : mDb(db),
      mRecords(OpenPlayerRecords(db, accountId)),
      mConfig(config),
      mCache(cache),
      mAccountId(accountId),
      mPlayerId(std::move(playerId)),
      mNow(now) {
    // Without a cache, or when it has nothing for this version, mUserData starts empty and Entry
    // fills it key by key.
    if (mCache)
        if (auto kept = mCache->CheckOut(mAccountId, mRecords->UserDataVersion())) mUserData = std::move(*kept);
}

PlayerStore::~PlayerStore() = default;
PlayerStore::PlayerStore(PlayerStore&&) noexcept = default;

void PlayerStore::Keep() {
    if (!mCache) return;
    mCache->Return(mAccountId, mRecords->UserDataVersion(), std::move(mUserData));
    // The entries were moved out, so the map is emptied to a known state; a read after this goes
    // to storage again.
    mUserData.clear();
}

KeptUserData& PlayerStore::Entry(std::string_view key) const {
    auto it = mUserData.find(key);
    if (it != mUserData.end()) return it->second;
    // A missing key gets an entry too, with no text, so asking for it again costs no second query.
    KeptUserData entry;
    entry.text = mRecords->UserData(key);
    return mUserData.emplace(std::string(key), std::move(entry)).first->second;
}

std::optional<std::string> PlayerStore::UserData(std::string_view key) const { return Entry(key).text; }

std::shared_ptr<const nlohmann::json> PlayerStore::UserDataParsed(std::string_view key) const {
    KeptUserData& entry = Entry(key);
    if (!entry.parseTried && entry.text) {
        // Set before the parse, so text that is not JSON is tried once and then keeps answering
        // null until the entry is written again.
        entry.parseTried = true;
        nlohmann::json value = nlohmann::json::parse(*entry.text, nullptr, false);
        if (!value.is_discarded()) entry.parsed = std::make_shared<nlohmann::json>(std::move(value));
    }
    return entry.parsed;
}

std::optional<nlohmann::json> PlayerStore::TakeUserDataJson(std::string_view key) const {
    if (!UserDataParsed(key)) return std::nullopt;
    KeptUserData& entry = Entry(key);
    // A count above one means a caller still holds the pointer UserDataParsed gave it, and moving
    // the value out would empty it under that caller. The pointer returned in the check above is
    // already gone here, so it does not count.
    if (entry.parsed.use_count() > 1) return *entry.parsed;
    std::optional<nlohmann::json> value(std::move(*entry.parsed));
    entry.parsed.reset();
    // The text stays, so clearing the flag lets the next read parse it again; left set, that read
    // would answer null for valid JSON.
    entry.parseTried = false;
    return value;
}

void PlayerStore::RestoreUserDataJson(std::string_view key, nlohmann::json value) const {
    auto it = mUserData.find(key);
    if (it == mUserData.end()) return;
    KeptUserData& entry = it->second;
    // A value is accepted only where the entry has text and nothing parsed since the take. The
    // value is not compared with the text, so handing back one that was changed but not written
    // would make later reads differ from storage.
    if (!entry.text || entry.parsed || entry.parseTried) return;
    entry.parsed = std::make_shared<nlohmann::json>(std::move(value));
    entry.parseTried = true;
}

std::map<std::string, UserDataValue> PlayerStore::AllUserData() const { return mRecords->AllUserData(); }

void PlayerStore::SetUserData(std::string_view key, std::string_view value) {
    if (key.empty()) throw StoreError("empty user-data key");
    mRecords->PutUserData(key, value, mNow);
    // Replacing the whole entry drops the JSON parsed from the old text; callers holding that
    // pointer keep the old value.
    mUserData.insert_or_assign(std::string(key), KeptUserData{std::string(value), nullptr, false});
}

void PlayerStore::SetUserDataJson(std::string_view key, nlohmann::json value) {
    // The text is dumped before the value is moved into the entry below; the other order would
    // write an emptied value.
    SetUserData(key, value.dump());
    KeptUserData& entry = mUserData.find(key)->second;
    entry.parsed = std::make_shared<nlohmann::json>(std::move(value));
    entry.parseTried = true;
}

void PlayerStore::RemoveUserData(std::string_view key) {
    mRecords->RemoveUserData(key);
    mUserData.insert_or_assign(std::string(key), KeptUserData{});
}

std::optional<int64_t> PlayerStore::Statistic(std::string_view name) const {
    const int64_t version = CurrentStatisticVersion(mDb, mConfig, name, mNow).version;
    // A remembered value counts only for the version it was read at; once the statistic's version
    // has moved on, storage is asked again. A missing value is remembered as well.
    if (auto it = mStatistics.find(name); it != mStatistics.end() && it->second.version == version)
        return it->second.value;
    std::optional<int64_t> value = mRecords->Statistic(name);
    mStatistics.insert_or_assign(std::string(name), KnownStatistic{version, value});
    return value;
}

std::vector<StatisticValue> PlayerStore::AllStatistics() const {
    const std::vector<std::string> names = mRecords->StatisticNames();
    std::vector<StatisticValue> all;
    for (const auto& name : names) {
        int64_t version = CurrentStatisticVersion(mDb, mConfig, name, mNow).version;
        if (auto value = Statistic(name)) all.push_back({name, *value, version});
    }
    return all;
}

void PlayerStore::SetStatistic(std::string_view name, int64_t value) {
    if (name.empty()) throw StoreError("empty statistic name");
    const int64_t version = CurrentStatisticVersion(mDb, mConfig, name, mNow).version;
    // The same value again (a level that did not change) writes nothing.
    if (auto it = mStatistics.find(name); it != mStatistics.end() && it->second.version == version &&
                                          it->second.value == value)
        return;
    mRecords->PutStatistic(name, value, mNow);
    mStatistics.insert_or_assign(std::string(name), KnownStatistic{version, value});
}

const CurrencyRule& PlayerStore::Rule(std::string_view code) const {
    const CurrencyRule* rule = mConfig.FindCurrency(code);
    if (!rule) throw StoreError("unknown currency '" + std::string(code) + "'");
    return *rule;
}

// Reading writes nothing: the recharge is worked out again from the stored moment on every read,
// and stored only with a change of the amount (a spend, a grant), which writes it up to date.
StoredCurrency PlayerStore::LoadCurrency(const CurrencyRule& rule) {
    // Read once a call: a chest or a price reads the same few amounts again and again.
    auto it = mCurrencies.find(rule.code);
    // What is kept is the stored amount before recharge, or none when there is no row. The
    // configured initial amount then stands in, dated mNow.
    if (it == mCurrencies.end()) it = mCurrencies.emplace(rule.code, mRecords->Currency(rule.code)).first;
    StoredCurrency stored{rule.initial, mNow};
    if (it->second) stored = *it->second;
    return rule.recharge ? ApplyRecharge(stored, *rule.recharge, mNow) : stored;
}

void PlayerStore::StoreCurrency(const CurrencyRule& rule, StoredCurrency value) {
    mRecords->PutCurrency(rule.code, value);
    mCurrencies.insert_or_assign(rule.code, value);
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
    // Loaded first although the amount is replaced, because the recharge moment that comes with it
    // must be stored again beside the new amount.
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
    // A shortfall returns before anything is stored, so the recharge worked out by the load is not
    // written either.
    if (stored.amount < amount) return false;
    stored.amount -= amount;
    StoreCurrency(rule, stored);
    return true;
}

void PlayerStore::CreateCurrencies() {
    for (const auto& rule : mConfig.currencies) StoreCurrency(rule, {rule.initial, mNow});
}

std::vector<InventoryItem> PlayerStore::Inventory() const {
    return mRecords->Inventory();
}

InventoryItem PlayerStore::GrantItem(std::string_view itemId, std::string_view displayName) {
    if (itemId.empty()) throw StoreError("empty item id");
    // The random instance id tells two copies of one item apart; RemoveItem goes by it, not by the
    // item id.
    InventoryItem item{RandomHex(8), std::string(itemId), std::string(displayName), mNow};
    mRecords->AddItem(item);
    return item;
}

bool PlayerStore::RemoveItem(std::string_view instanceId) {
    return mRecords->RemoveItem(instanceId);
}

bool PlayerStore::TrySpendGems(int64_t amount) {
    if (amount < 0) return false;
    int64_t free = Currency("FC"), paid = Currency("PC");
    if (free + paid < amount) return false;
    // With 30 free and 40 paid, a price of 50 takes all 30 free and 20 paid, leaving 0 and 20. A
    // price of 0 writes neither side.
    const int64_t fromFree = std::min(free, amount);
    // Only the side that pays is written: an unchanged amount needs no statement.
    if (fromFree > 0) SetCurrency("FC", free - fromFree);
    if (amount > fromFree) SetCurrency("PC", paid - (amount - fromFree));
    return true;
}

}  // namespace server

