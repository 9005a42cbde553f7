// The SQLite engine of PlayerRecords: one row per user-data key, statistic, currency and item.
// A removed user-data key keeps its row, marked removed and emptied: the keys an open battle or a
// pending offer set and clear call after call then change their row alone, not the key index too.
#include "server/PlayerRecords.h"
#include "server/sqlite/SqliteDatabase.h"
#include "server/sqlite/SqliteStores.h"

namespace server {

namespace {

// One account's rows seen through one object. Writes go straight to the tables; what the object
// remembers is the user-data version, raised at most once, so several writes through it count as
// one change. It is therefore for one transaction: kept longer, it would go on reporting a version
// that a rollback undid and would not raise it again.
class SqlitePlayerRecords final : public PlayerRecords {
public:
    SqlitePlayerRecords(SqliteDatabase& db, int64_t accountId) : mDb(db), mAccountId(accountId) {}

    std::optional<std::string> UserData(std::string_view key) override {
        auto q = mDb.Prepare("SELECT value FROM user_data WHERE account_id = ? AND key = ? AND removed = 0");
        q.Bind(1, mAccountId).Bind(2, key);
        if (!q.Step()) return std::nullopt;
        return q.Text(0);
    }

    std::map<std::string, UserDataValue> AllUserData() override {
        std::map<std::string, UserDataValue> all;
        auto q = mDb.Prepare("SELECT key, value, updated_at FROM user_data WHERE account_id = ? AND removed = 0");
        q.Bind(1, mAccountId);
        while (q.Step()) all[q.Text(0)] = {q.Text(1), q.Int(2)};
        return all;
    }

    // A removed key's row still conflicts, so the same upsert revives it by clearing the mark. The
    // version rises even when the value is the one already stored.
    void PutUserData(std::string_view key, std::string_view value, int64_t now) override {
        mDb.Prepare(
               "INSERT INTO user_data (account_id, key, value, updated_at) VALUES (?, ?, ?, ?) "
               "ON CONFLICT (account_id, key) DO UPDATE SET value = excluded.value, updated_at = excluded.updated_at, "
               "removed = 0")
            .Bind(1, mAccountId)
            .Bind(2, key)
            .Bind(3, value)
            .Bind(4, now)
            .Run();
        RaiseVersion();
    }

    void RemoveUserData(std::string_view key) override {
        // The test for removed = 0 makes a repeated removal, or one of an unknown key, match no
        // row, so Changes is 0 and the version stays. The value becomes '' rather than null
        // because the column is NOT NULL.
        mDb.Prepare("UPDATE user_data SET removed = 1, value = '' WHERE account_id = ? AND key = ? AND removed = 0")
            .Bind(1, mAccountId)
            .Bind(2, key)
            .Run();
        // Read before RaiseVersion, whose own insert would replace the count.
        if (mDb.Changes() > 0) RaiseVersion();
    }

    int64_t UserDataVersion() override {
        if (mVersion) return *mVersion;
        auto q = mDb.Prepare("SELECT data_version FROM account_counters WHERE account_id = ?");
        q.Bind(1, mAccountId);
        // An account with no counters row yet is at version 0; RaiseVersion's first insert then
        // makes it 1.
        mVersion = q.Step() ? q.Int(0) : 0;
        return *mVersion;
    }

    std::optional<int64_t> Statistic(std::string_view name) override {
        auto q = mDb.Prepare("SELECT value FROM statistics WHERE account_id = ? AND name = ?");
        q.Bind(1, mAccountId).Bind(2, name);
        if (!q.Step()) return std::nullopt;
        return q.Int(0);
    }

    std::vector<std::string> StatisticNames() override {
        std::vector<std::string> names;
        auto q = mDb.Prepare("SELECT name FROM statistics WHERE account_id = ? ORDER BY name");
        q.Bind(1, mAccountId);
        while (q.Step()) names.push_back(q.Text(0));
        return names;
    }

    void PutStatistic(std::string_view name, int64_t value, int64_t now) override {
        mDb.Prepare(
               "INSERT INTO statistics (account_id, name, value, updated_at) VALUES (?, ?, ?, ?) "
               "ON CONFLICT (account_id, name) DO UPDATE SET value = excluded.value, updated_at = excluded.updated_at")
            .Bind(1, mAccountId)
            .Bind(2, name)
            .Bind(3, value)
            .Bind(4, now)
            .Run();
    }

    std::optional<StoredCurrency> Currency(std::string_view code) override {
        auto q = mDb.Prepare("SELECT amount, recharge_from FROM currencies WHERE account_id = ? AND code = ?");
        q.Bind(1, mAccountId).Bind(2, code);
        if (!q.Step()) return std::nullopt;
        return StoredCurrency{q.Int(0), q.Int(1)};
    }

    void PutCurrency(std::string_view code, StoredCurrency value) override {
        mDb.Prepare(
               "INSERT INTO currencies (account_id, code, amount, recharge_from) VALUES (?, ?, ?, ?) "
               "ON CONFLICT (account_id, code) DO UPDATE SET amount = excluded.amount, "
               "recharge_from = excluded.recharge_from")
            .Bind(1, mAccountId)
            .Bind(2, code)
            .Bind(3, value.amount)
            .Bind(4, value.rechargeFrom)
            .Run();
    }

    std::vector<InventoryItem> Inventory() override {
        std::vector<InventoryItem> items;
        // New rows get an id above the highest present, so descending id is newest first even for
        // items granted at the same moment, which granted_at could not order.
        auto q = mDb.Prepare(
            "SELECT instance_id, item_id, display_name, granted_at FROM inventory WHERE account_id = ? "
            "ORDER BY id DESC");
        q.Bind(1, mAccountId);
        while (q.Step()) items.push_back({q.Text(0), q.Text(1), q.Text(2), q.Int(3)});
        return items;
    }

    void AddItem(const InventoryItem& item) override {
        // A plain insert: an instance id already held by any account breaks the UNIQUE constraint
        // and throws, rather than replacing the item.
        mDb.Prepare(
               "INSERT INTO inventory (instance_id, account_id, item_id, display_name, granted_at) "
               "VALUES (?, ?, ?, ?, ?)")
            .Bind(1, item.instanceId)
            .Bind(2, mAccountId)
            .Bind(3, item.itemId)
            .Bind(4, item.displayName)
            .Bind(5, item.grantedAt)
            .Run();
    }

    bool RemoveItem(std::string_view instanceId) override {
        // The account is part of the condition, so an instance id owned by another account matches
        // nothing and gives false.
        mDb.Prepare("DELETE FROM inventory WHERE account_id = ? AND instance_id = ?")
            .Bind(1, mAccountId)
            .Bind(2, instanceId)
            .Run();
        return mDb.Changes() > 0;
    }

private:
    void RaiseVersion() {
        if (mRaised) return;
        // The row may already exist without a version, made by the reply cache with data_version
        // at its default 0; it becomes 1, the same as a fresh insert. From 4 it becomes 5.
        // RETURNING hands back the new value in the same statement, so UserDataVersion needs no
        // read afterwards.
        auto q = mDb.Prepare(
            "INSERT INTO account_counters (account_id, data_version) VALUES (?, 1) "
            "ON CONFLICT (account_id) DO UPDATE SET data_version = data_version + 1 RETURNING data_version");
        q.Bind(1, mAccountId);
        if (!q.Step()) throw DatabaseError("the user-data version was not raised");
        mVersion = q.Int(0);
        mRaised = true;
    }

    SqliteDatabase& mDb;
    int64_t mAccountId;
    std::optional<int64_t> mVersion;
    bool mRaised = false;
};

}  // namespace

std::unique_ptr<PlayerRecords> MakeSqlitePlayerRecords(SqliteDatabase& db, int64_t accountId) {
    return std::make_unique<SqlitePlayerRecords>(db, accountId);
}

void CreateSqliteAccountCounters(SqliteDatabase& db) {
    db.ExecuteScript(R"sql(
-- what an account's calls bump, in one row (one page written where a table each wrote two or
-- three): its user-data version (PlayerRecords.h), and its kept replies' count, bytes and oldest
-- moment (ReplyCache.h; null: none kept)
CREATE TABLE IF NOT EXISTS account_counters (
  account_id INTEGER PRIMARY KEY,
  data_version INTEGER NOT NULL DEFAULT 0,
  replies INTEGER NOT NULL DEFAULT 0,
  reply_bytes INTEGER NOT NULL DEFAULT 0,
  oldest_reply INTEGER
);
)sql");
    // Counters made before the prune went by account gain the column (migration 6 fills it).
    bool hasOldest = true;
    {
        // CREATE TABLE IF NOT EXISTS leaves an older table as it is, so the column is looked for
        // by itself: count 1 present, 0 missing. The block ends the query, resetting its statement
        // before the table is altered.
        auto q = db.Prepare("SELECT COUNT(*) FROM pragma_table_info('account_counters') WHERE name = 'oldest_reply'");
        hasOldest = !q.Step() || q.Int(0) > 0;
    }
    if (!hasOldest) db.ExecuteScript("ALTER TABLE account_counters ADD COLUMN oldest_reply INTEGER;");
    // The prune's order: accounts by their oldest kept reply. An entry moves only when that does
    // (an account's first reply after none, a prune), not with every reply kept.
    db.ExecuteScript(
        "CREATE INDEX IF NOT EXISTS account_counters_by_oldest_reply ON account_counters(oldest_reply) "
        "WHERE oldest_reply IS NOT NULL;");
}

// Moves the counts of two older tables into account_counters. Each table is dropped once copied,
// so a second run finds neither and moves nothing.
void GatherSqliteAccountCounters(SqliteDatabase& db) {
    CreateSqliteAccountCounters(db);
    auto exists = [&db](const char* table) {
        auto q = db.Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
        q.Bind(1, table);
        return q.Step();
    };
    // WHERE true is for SQLite's parser, which would otherwise take the ON of ON CONFLICT after a
    // SELECT for a join's. The upsert overwrites only its own column: an account with version 7
    // here keeps whatever reply counts its row has.
    if (exists("user_data_versions"))
        db.ExecuteScript(R"sql(
INSERT INTO account_counters (account_id, data_version)
  SELECT account_id, version FROM user_data_versions WHERE true
  ON CONFLICT (account_id) DO UPDATE SET data_version = excluded.data_version;
DROP TABLE user_data_versions;
)sql");
    // Account 3 with 2 replies of 900 bytes in all ends with replies 2 and reply_bytes 900;
    // oldest_reply is left as it was, for CountSqliteReplyUsage to fill.
    if (exists("reply_usage"))
        db.ExecuteScript(R"sql(
INSERT INTO account_counters (account_id, replies, reply_bytes)
  SELECT account_id, replies, bytes FROM reply_usage WHERE true
  ON CONFLICT (account_id) DO UPDATE SET replies = excluded.replies, reply_bytes = excluded.reply_bytes;
DROP TABLE reply_usage;
)sql");
}

}  // namespace server
