// The SQLite engine's title data, coupons, purchase ledger and user-data backups.
#include "server/TitleStorage.h"
#include "server/sqlite/SqliteDatabase.h"
#include "server/sqlite/SqliteStores.h"

namespace server {

namespace {

// Keeps title texts and coupons, a purchase ledger and daily user-data backups in SQLite, through
// three stores that each borrow a database connection. A coupon is looked up and checked with the
// Has methods, then recorded with Redeem; a purchase is inserted as pending, found by
// OldestPending and closed by MarkGranted; storing a backup also trims the older ones. The methods
// open no transaction themselves, so a check and the write that relies on it, or the two writes of
// one method, hold together only inside one the caller has opened.
class SqliteTitle final : public TitleStorage {
public:
    explicit SqliteTitle(SqliteDatabase& db) : mDb(db) {}

    std::map<std::string, std::string> AllTitleData() override {
        std::map<std::string, std::string> data;
        auto q = mDb.Prepare("SELECT key, value FROM title_data");
        while (q.Step()) data[q.Text(0)] = q.Text(1);
        return data;
    }

    // Empty means there is no such key; a key stored with empty text returns that text.
    std::optional<std::string> TitleDatum(std::string_view key) override {
        auto q = mDb.Prepare("SELECT value FROM title_data WHERE key = ?");
        q.Bind(1, key);
        if (!q.Step()) return std::nullopt;
        return q.Text(0);
    }

    void SetTitleData(std::string_view key, std::string_view value) override {
        mDb.Prepare(
               "INSERT INTO title_data (key, value) VALUES (?, ?) ON CONFLICT (key) DO UPDATE SET value = excluded.value")
            .Bind(1, key)
            .Bind(2, value)
            .Run();
    }

    // OR IGNORE skips a row that would break a uniqueness constraint, so a coupon already stored
    // keeps its item, name, limit and use count. Changed rules for an existing code are therefore
    // not taken over.
    void AddCoupon(const CouponRule& coupon) override {
        mDb.Prepare("INSERT OR IGNORE INTO coupons (code, item_id, display_name, max_uses) VALUES (?, ?, ?, ?)")
            .Bind(1, coupon.code)
            .Bind(2, coupon.itemId)
            .Bind(3, coupon.displayName)
            .Bind(4, coupon.maxUses)
            .Run();
        // A storeId of 0 stands for no store goods and gets no row; RedeemedByName turns the
        // absent row back into 0.
        if (coupon.storeId != 0)
            mDb.Prepare("INSERT OR IGNORE INTO coupon_goods (code, store_id) VALUES (?, ?)")
                .Bind(1, coupon.code)
                .Bind(2, static_cast<int64_t>(coupon.storeId))
                .Run();
    }

    // The use count comes with the rule so that the caller can compare it with maxUses, which
    // Redeem does not do. The store id is not read here.
    std::optional<StoredCoupon> Coupon(std::string_view code) override {
        auto q = mDb.Prepare("SELECT code, item_id, display_name, max_uses, uses FROM coupons WHERE code = ?");
        q.Bind(1, code);
        if (!q.Step()) return std::nullopt;
        return StoredCoupon{{q.Text(0), q.Text(1), q.Text(2), q.Int(3)}, q.Int(4)};
    }

    bool HasRedeemed(std::string_view code, int64_t accountId) override {
        auto q = mDb.Prepare("SELECT 1 FROM coupon_redemptions WHERE code = ? AND account_id = ?");
        q.Bind(1, code).Bind(2, accountId);
        return q.Step();
    }

    // Looks across codes: an account that redeemed one code for an item is found here even when it
    // now brings another code for the same item, which HasRedeemed would not notice.
    bool HasRedeemedItem(int64_t accountId, std::string_view itemId) override {
        auto q = mDb.Prepare(
            "SELECT 1 FROM coupon_redemptions r JOIN coupons c ON c.code = r.code "
            "WHERE r.account_id = ? AND c.item_id = ?");
        q.Bind(1, accountId).Bind(2, itemId);
        return q.Step();
    }

    // The count on the coupon and the account's redemption row describe the same event and must
    // change together: the first is what Coupon reports, the second what the Has methods look for.
    void Redeem(std::string_view code, int64_t accountId, int64_t now) override {
        mDb.Prepare("UPDATE coupons SET uses = uses + 1 WHERE code = ?").Bind(1, code).Run();
        mDb.Prepare("INSERT INTO coupon_redemptions (code, account_id, redeemed_at) VALUES (?, ?, ?)")
            .Bind(1, code)
            .Bind(2, accountId)
            .Bind(3, now)
            .Run();
    }

    // Several coupons can share a display name, so the earliest redemption wins and the code
    // settles equal times. The LEFT JOIN keeps coupons that have no goods row.
    std::optional<CouponRule> RedeemedByName(int64_t accountId, std::string_view displayName) override {
        auto q = mDb.Prepare(
            "SELECT c.code, c.item_id, c.display_name, c.max_uses, COALESCE(g.store_id, 0) FROM coupon_redemptions r "
            "JOIN coupons c ON c.code = r.code LEFT JOIN coupon_goods g ON g.code = c.code "
            "WHERE r.account_id = ? AND c.display_name = ? ORDER BY r.redeemed_at, c.code LIMIT 1");
        q.Bind(1, accountId).Bind(2, displayName);
        if (!q.Step()) return std::nullopt;
        return CouponRule{q.Text(0), q.Text(1), q.Text(2), q.Int(3), static_cast<int>(q.Int(4))};
    }

private:
    SqliteDatabase& mDb;
};

// FirstPurchase reads these columns by position, so their order and its indexes 0 to 5 must change
// together.
constexpr const char* kPurchaseColumns = "transaction_id, account_id, product_id, type, recorded_at, granted_at";

// Expects a query already bound and not yet stepped, and reads one row at most.
std::optional<PurchaseRecord> FirstPurchase(Query& q) {
    if (!q.Step()) return std::nullopt;
    PurchaseRecord record;
    record.transactionId = q.Text(0);
    record.accountId = q.Int(1);
    record.productId = q.Text(2);
    record.type = static_cast<int>(q.Int(3));
    record.recordedAt = q.Int(4);
    // An empty grantedAt marks the purchase as still pending.
    if (!q.IsNull(5)) record.grantedAt = q.Int(5);
    return record;
}

class SqlitePurchases final : public PurchaseStorage {
public:
    explicit SqlitePurchases(SqliteDatabase& db) : mDb(db) {}

    std::optional<PurchaseRecord> Find(std::string_view transactionId) override {
        auto q = mDb.Prepare(std::string("SELECT ") + kPurchaseColumns + " FROM purchases WHERE transaction_id = ?");
        q.Bind(1, transactionId);
        return FirstPurchase(q);
    }

    // A purchase starts out pending whatever record.grantedAt holds; only MarkGranted sets the
    // time.
    void Insert(const PurchaseRecord& record) override {
        mDb.Prepare(
               "INSERT INTO purchases (transaction_id, account_id, product_id, type, recorded_at, granted_at) "
               "VALUES (?, ?, ?, ?, ?, NULL)")
            .Bind(1, record.transactionId)
            .Bind(2, record.accountId)
            .Bind(3, record.productId)
            .Bind(4, static_cast<int64_t>(record.type))
            .Bind(5, record.recordedAt)
            .Run();
    }

    // Without a product id, pending purchases of every product are considered. Rowid orders
    // purchases recorded at the same time, so the table has to keep its rowid.
    std::optional<PurchaseRecord> OldestPending(int64_t accountId, std::optional<std::string_view> productId) override {
        if (productId) {
            auto q = mDb.Prepare(std::string("SELECT ") + kPurchaseColumns +
                                 " FROM purchases WHERE account_id = ? AND granted_at IS NULL AND product_id = ?"
                                 " ORDER BY recorded_at, rowid LIMIT 1");
            q.Bind(1, accountId).Bind(2, *productId);
            return FirstPurchase(q);
        }
        auto q = mDb.Prepare(std::string("SELECT ") + kPurchaseColumns +
                             " FROM purchases WHERE account_id = ? AND granted_at IS NULL"
                             " ORDER BY recorded_at, rowid LIMIT 1");
        q.Bind(1, accountId);
        return FirstPurchase(q);
    }

    // The NULL test keeps the first grant time when the same transaction is marked again. An
    // unknown transaction changes nothing and is not reported.
    void MarkGranted(std::string_view transactionId, int64_t now) override {
        mDb.Prepare("UPDATE purchases SET granted_at = ? WHERE transaction_id = ? AND granted_at IS NULL")
            .Bind(1, now)
            .Bind(2, transactionId)
            .Run();
    }

private:
    SqliteDatabase& mDb;
};

class SqliteBackups final : public BackupStorage {
public:
    explicit SqliteBackups(SqliteDatabase& db) : mDb(db) {}

    // A second backup on the same day takes the place of the first, given that account and day
    // form a unique key.
    void Store(int64_t accountId, int64_t day, std::string_view data, int64_t now, int64_t daysKept) override {
        mDb.Prepare(
               "INSERT OR REPLACE INTO user_data_backups (account_id, day, data, created_at) VALUES (?, ?, ?, ?)")
            .Bind(1, accountId)
            .Bind(2, day)
            .Bind(3, data)
            .Bind(4, now)
            .Run();
        // Keeps the highest daysKept day numbers that have a backup, not a span of calendar days:
        // with days 1, 5 and 9 and daysKept 2, day 1 goes. A backup stored for a day older than
        // those kept is deleted at once, and daysKept 0 removes even the new one.
        mDb.Prepare("DELETE FROM user_data_backups WHERE account_id = ? AND day NOT IN "
                    "(SELECT day FROM user_data_backups WHERE account_id = ? ORDER BY day DESC LIMIT ?)")
            .Bind(1, accountId)
            .Bind(2, accountId)
            .Bind(3, daysKept)
            .Run();
    }

    std::optional<std::string> Find(int64_t accountId, int64_t day) override {
        auto q = mDb.Prepare("SELECT data FROM user_data_backups WHERE account_id = ? AND day = ?");
        q.Bind(1, accountId).Bind(2, day);
        if (!q.Step()) return std::nullopt;
        return q.Text(0);
    }

    int64_t Count(int64_t accountId) override {
        auto q = mDb.Prepare("SELECT COUNT(*) FROM user_data_backups WHERE account_id = ?");
        q.Bind(1, accountId);
        return q.Step() ? q.Int(0) : 0;
    }

private:
    SqliteDatabase& mDb;
};

}  // namespace

// The caller owns the returned store, while the database is only borrowed and must outlive it; the
// same holds for the two factories below.
std::unique_ptr<TitleStorage> MakeSqliteTitle(SqliteDatabase& db) { return std::make_unique<SqliteTitle>(db); }
std::unique_ptr<PurchaseStorage> MakeSqlitePurchases(SqliteDatabase& db) { return std::make_unique<SqlitePurchases>(db); }
std::unique_ptr<BackupStorage> MakeSqliteBackups(SqliteDatabase& db) { return std::make_unique<SqliteBackups>(db); }

}  // namespace server
