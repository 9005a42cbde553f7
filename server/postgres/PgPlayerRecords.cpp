// One row per user-data key (its text), statistic, currency and item, as on SQLite.
#include "server/postgres/PgPlayerRecords.h"

#include "server/postgres/PgConnection.h"

namespace server {

namespace {

// Reads and writes one account's rows straight through the connection, keeping nothing in memory
// but the user-data version. Each statement names the account, so a key, code or instance id of
// another account never matches. Writes whose outcome matters here (rows affected, the new
// version) go through Run; the rest use Send and look at no result.
class PgPlayerRecords final : public PlayerRecords {
public:
    PgPlayerRecords(PgConnection& conn, int64_t accountId) : mConn(conn), mAccountId(accountId) {}

    std::optional<std::string> UserData(std::string_view key) override {
        auto rows = mConn.Read("user_data", "SELECT value FROM user_data WHERE account_id = $1 AND key = $2", mAccountId,
                               key);
        if (rows.Empty()) return std::nullopt;
        return rows.Text(0, 0);
    }

    // The query asks for no order because the map sorts by key itself.
    std::map<std::string, UserDataValue> AllUserData() override {
        std::map<std::string, UserDataValue> all;
        auto rows = mConn.Run("SELECT key, value, updated_at FROM user_data WHERE account_id = $1", mAccountId);
        for (int r = 0; r < rows.Rows(); ++r) all[rows.Text(r, 0)] = {rows.Text(r, 1), rows.Int(r, 2)};
        return all;
    }

    // Inserts or overwrites in one statement. The version is raised even when the new value equals
    // the old one, as nothing compares them.
    void PutUserData(std::string_view key, std::string_view value, int64_t now) override {
        mConn.Send(
            "INSERT INTO user_data (account_id, key, value, updated_at) VALUES ($1, $2, $3, $4) "
            "ON CONFLICT (account_id, key) DO UPDATE SET value = excluded.value, updated_at = excluded.updated_at",
            mAccountId, key, value, now);
        RaiseVersion();
    }

    void RemoveUserData(std::string_view key) override {
        auto done = mConn.Run("DELETE FROM user_data WHERE account_id = $1 AND key = $2", mAccountId, key);
        // Removing a key that was not there changes no row and so leaves the version alone.
        if (done.Affected() > 0) RaiseVersion();
    }

    // An account with no version row is at 0. The number is kept after the first read, and
    // RaiseVersion replaces it, so a read that follows a write through this object sees the raised
    // number.
    int64_t UserDataVersion() override {
        if (mVersion) return *mVersion;
        auto rows = mConn.Run("SELECT version FROM user_data_versions WHERE account_id = $1", mAccountId);
        mVersion = rows.Empty() ? 0 : rows.Int(0, 0);
        return *mVersion;
    }

    std::optional<int64_t> Statistic(std::string_view name) override {
        auto rows = mConn.Read("statistics", "SELECT value FROM statistics WHERE account_id = $1 AND name = $2", mAccountId,
                               name);
        if (rows.Empty()) return std::nullopt;
        return rows.Int(0, 0);
    }

    std::vector<std::string> StatisticNames() override {
        std::vector<std::string> names;
        // Byte order, as SQLite sorts text, whatever the database's collation.
        auto rows = mConn.Run("SELECT name FROM statistics WHERE account_id = $1 ORDER BY name COLLATE \"C\"",
                              mAccountId);
        for (int r = 0; r < rows.Rows(); ++r) names.push_back(rows.Text(r, 0));
        return names;
    }

    // Unlike PutUserData, this leaves the user-data version as it is.
    void PutStatistic(std::string_view name, int64_t value, int64_t now) override {
        mConn.Send(
            "INSERT INTO statistics (account_id, name, value, updated_at) VALUES ($1, $2, $3, $4) "
            "ON CONFLICT (account_id, name) DO UPDATE SET value = excluded.value, updated_at = excluded.updated_at",
            mAccountId, name, value, now);
    }

    std::optional<StoredCurrency> Currency(std::string_view code) override {
        auto rows = mConn.Read("currencies", "SELECT amount, recharge_from FROM currencies WHERE account_id = $1 AND code = $2",
                               mAccountId, code);
        if (rows.Empty()) return std::nullopt;
        return StoredCurrency{rows.Int(0, 0), rows.Int(0, 1)};
    }

    // The amount is the new balance, not a change to it: storing 40 over 100 leaves 40. The caller
    // must have worked out the total, and must pass the recharge time with it, since both columns
    // are replaced together.
    void PutCurrency(std::string_view code, StoredCurrency value) override {
        mConn.Send(
            "INSERT INTO currencies (account_id, code, amount, recharge_from) VALUES ($1, $2, $3, $4) "
            "ON CONFLICT (account_id, code) DO UPDATE SET amount = excluded.amount, "
            "recharge_from = excluded.recharge_from",
            mAccountId, code, value.amount, value.rechargeFrom);
    }

    // Highest row id first. Ordering by id rather than by granted_at keeps the order fixed for
    // items granted at the same time.
    std::vector<InventoryItem> Inventory() override {
        std::vector<InventoryItem> items;
        auto rows = mConn.Run(
            "SELECT instance_id, item_id, display_name, granted_at FROM inventory WHERE account_id = $1 "
            "ORDER BY id DESC",
            mAccountId);
        for (int r = 0; r < rows.Rows(); ++r)
            items.push_back({rows.Text(r, 0), rows.Text(r, 1), rows.Text(r, 2), rows.Int(r, 3)});
        return items;
    }

    // The id column that Inventory sorts by is not listed, so the database fills it in.
    void AddItem(const InventoryItem& item) override {
        mConn.Send(
            "INSERT INTO inventory (instance_id, account_id, item_id, display_name, granted_at) "
            "VALUES ($1, $2, $3, $4, $5)",
            item.instanceId, mAccountId, item.itemId, item.displayName, item.grantedAt);
    }

    // True only if a row was deleted, so removing the same item twice answers true, then false.
    bool RemoveItem(std::string_view instanceId) override {
        auto done = mConn.Run("DELETE FROM inventory WHERE account_id = $1 AND instance_id = $2", mAccountId,
                              instanceId);
        return done.Affected() > 0;
    }

private:
    // Raises the version at most once in this object's life, however many keys change. A stored 7
    // becomes 8 at the first write and stays 8 for later ones; an account without a row starts at
    // 1. RETURNING gives the number actually stored, with no second query.
    void RaiseVersion() {
        if (mRaised) return;
        auto rows = mConn.Run(
            "INSERT INTO user_data_versions (account_id, version) VALUES ($1, 1) "
            "ON CONFLICT (account_id) DO UPDATE SET version = user_data_versions.version + 1 RETURNING version",
            mAccountId);
        if (rows.Empty()) throw DatabaseError("the user-data version was not raised");
        mVersion = rows.Int(0, 0);
        // Set only after the statement succeeded, and never cleared: a later transaction that
        // should raise the version again needs a new object.
        mRaised = true;
    }

    // Held by reference, so the connection must outlive this object.
    PgConnection& mConn;
    int64_t mAccountId;
    std::optional<int64_t> mVersion;
    bool mRaised = false;
};

}  // namespace

std::unique_ptr<PlayerRecords> OpenPgPlayerRecords(PgConnection& conn, int64_t accountId) {
    return std::make_unique<PgPlayerRecords>(conn, accountId);
}

}  // namespace server
