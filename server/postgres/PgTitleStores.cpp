// The PostgreSQL engine's title data, coupons, purchase ledger and user-data backups.
#include "server/TitleStorage.h"
#include "server/postgres/PgConnection.h"
#include "server/postgres/PgStores.h"

namespace server {

namespace {

// Three separate stores that turn calls into SQL on a borrowed connection: title data with
// coupons, purchases, and daily backups of user data. They keep no state of their own besides the
// connection, and none of them opens a transaction, so a check followed by a write holds together
// only inside the caller's transaction. Coupons are looked up and checked before Redeem records
// their use; a purchase is inserted as pending and later marked granted.
class PgTitle final : public TitleStorage {
public:
    explicit PgTitle(PgConnection& conn) : mConn(conn) {}

    std::map<std::string, std::string> AllTitleData() override {
        std::map<std::string, std::string> data;
        auto rows = mConn.Run("SELECT key, value FROM title_data");
        for (int r = 0; r < rows.Rows(); ++r) data[rows.Text(r, 0)] = rows.Text(r, 1);
        return data;
    }

    // A missing key gives an empty optional, while a key stored with an empty value gives an empty
    // string.
    std::optional<std::string> TitleDatum(std::string_view key) override {
        auto rows = mConn.Run("SELECT value FROM title_data WHERE key = $1", key);
        if (rows.Empty()) return std::nullopt;
        return rows.Text(0, 0);
    }

    void SetTitleData(std::string_view key, std::string_view value) override {
        mConn.Run("INSERT INTO title_data (key, value) VALUES ($1, $2) ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                  key, value);
    }

    // A code that already exists keeps its first definition and its count of uses, so adding the
    // same list of coupons again is harmless to them.
    void AddCoupon(const CouponRule& coupon) override {
        mConn.Run(
            "INSERT INTO coupons (code, item_id, display_name, max_uses) VALUES ($1, $2, $3, $4) "
            "ON CONFLICT (code) DO NOTHING",
            coupon.code, coupon.itemId, coupon.displayName, coupon.maxUses);
        // A store id of 0 means the coupon has no store goods and gets no coupon_goods row;
        // RedeemedByName turns that absent row back into 0.
        if (coupon.storeId != 0)
            mConn.Run("INSERT INTO coupon_goods (code, store_id) VALUES ($1, $2) ON CONFLICT (code) DO NOTHING",
                      coupon.code, coupon.storeId);
    }

    // Reads the coupons table alone and fills the rule's first four fields. The store id lives in
    // coupon_goods and is joined only by RedeemedByName.
    std::optional<StoredCoupon> Coupon(std::string_view code) override {
        auto rows = mConn.Run("SELECT code, item_id, display_name, max_uses, uses FROM coupons WHERE code = $1", code);
        if (rows.Empty()) return std::nullopt;
        return StoredCoupon{{rows.Text(0, 0), rows.Text(0, 1), rows.Text(0, 2), rows.Int(0, 3)}, rows.Int(0, 4)};
    }

    bool HasRedeemed(std::string_view code, int64_t accountId) override {
        return !mConn.Run("SELECT 1 FROM coupon_redemptions WHERE code = $1 AND account_id = $2", code, accountId).Empty();
    }

    // Matches by item across codes: if two coupons carry the same item, redeeming either one makes
    // this true for that account.
    bool HasRedeemedItem(int64_t accountId, std::string_view itemId) override {
        return !mConn
                    .Run("SELECT 1 FROM coupon_redemptions r JOIN coupons c ON c.code = r.code "
                         "WHERE r.account_id = $1 AND c.item_id = $2",
                         accountId, itemId)
                    .Empty();
    }

    // Neither statement compares uses with max_uses or looks for an earlier redemption. The caller
    // settles both first, through Coupon and HasRedeemed, in the same transaction as this call, so
    // that the count and the redemption row also land together.
    void Redeem(std::string_view code, int64_t accountId, int64_t now) override {
        mConn.Run("UPDATE coupons SET uses = uses + 1 WHERE code = $1", code);
        mConn.Run("INSERT INTO coupon_redemptions (code, account_id, redeemed_at) VALUES ($1, $2, $3)", code, accountId,
                  now);
    }

    // Several redeemed coupons can share a display name; the earliest redemption wins, and equal
    // times are settled by code. The "C" collation compares bytes, so that choice does not vary
    // with the database's locale. The LEFT JOIN keeps coupons without a coupon_goods row in the
    // result.
    std::optional<CouponRule> RedeemedByName(int64_t accountId, std::string_view displayName) override {
        auto rows = mConn.Run(
            "SELECT c.code, c.item_id, c.display_name, c.max_uses, COALESCE(g.store_id, 0) FROM coupon_redemptions r "
            "JOIN coupons c ON c.code = r.code LEFT JOIN coupon_goods g ON g.code = c.code "
            "WHERE r.account_id = $1 AND c.display_name = $2 ORDER BY r.redeemed_at, c.code COLLATE \"C\" LIMIT 1",
            accountId, displayName);
        if (rows.Empty()) return std::nullopt;
        return CouponRule{rows.Text(0, 0), rows.Text(0, 1), rows.Text(0, 2), rows.Int(0, 3),
                          static_cast<int>(rows.Int(0, 4))};
    }

private:
    PgConnection& mConn;
};

// FirstPurchase reads these columns by position, so their order and its indexes must change
// together.
constexpr const char* kPurchaseColumns = "transaction_id, account_id, product_id, type, recorded_at, granted_at";

// Looks at row 0 only; a query that may match several purchases has to order and limit them
// itself.
std::optional<PurchaseRecord> FirstPurchase(const PgResult& rows) {
    if (rows.Empty()) return std::nullopt;
    PurchaseRecord record;
    record.transactionId = rows.Text(0, 0);
    record.accountId = rows.Int(0, 1);
    record.productId = rows.Text(0, 2);
    record.type = static_cast<int>(rows.Int(0, 3));
    record.recordedAt = rows.Int(0, 4);
    // A NULL here means the purchase is still pending, and grantedAt then stays unset.
    if (!rows.IsNull(0, 5)) record.grantedAt = rows.Int(0, 5);
    return record;
}

class PgPurchases final : public PurchaseStorage {
public:
    explicit PgPurchases(PgConnection& conn) : mConn(conn) {}

    std::optional<PurchaseRecord> Find(std::string_view transactionId) override {
        return FirstPurchase(mConn.Run(std::string("SELECT ") + kPurchaseColumns + " FROM purchases WHERE transaction_id = $1",
                                       transactionId));
    }

    // A new purchase starts out pending: granted_at is written as NULL whatever record.grantedAt
    // holds, and only MarkGranted fills it.
    void Insert(const PurchaseRecord& record) override {
        mConn.Run(
            "INSERT INTO purchases (transaction_id, account_id, product_id, type, recorded_at, granted_at) "
            "VALUES ($1, $2, $3, $4, $5, NULL)",
            record.transactionId, record.accountId, record.productId, record.type, record.recordedAt);
    }

    // The oldest purchase not yet granted, for one product or, without a productId, for any.
    // Purchases recorded at the same time are ordered by seq, so repeated calls pick the same one
    // until it is granted.
    std::optional<PurchaseRecord> OldestPending(int64_t accountId, std::optional<std::string_view> productId) override {
        if (productId)
            return FirstPurchase(mConn.Run(std::string("SELECT ") + kPurchaseColumns +
                                               " FROM purchases WHERE account_id = $1 AND granted_at IS NULL AND "
                                               "product_id = $2 ORDER BY recorded_at, seq LIMIT 1",
                                           accountId, *productId));
        return FirstPurchase(mConn.Run(std::string("SELECT ") + kPurchaseColumns +
                                           " FROM purchases WHERE account_id = $1 AND granted_at IS NULL"
                                           " ORDER BY recorded_at, seq LIMIT 1",
                                       accountId));
    }

    // The granted_at IS NULL condition keeps the first grant time: a second call for the same
    // transaction changes nothing, and neither does an unknown id. The caller is not told which
    // case occurred.
    void MarkGranted(std::string_view transactionId, int64_t now) override {
        mConn.Run("UPDATE purchases SET granted_at = $1 WHERE transaction_id = $2 AND granted_at IS NULL", now,
                  transactionId);
    }

private:
    PgConnection& mConn;
};

class PgBackups final : public BackupStorage {
public:
    explicit PgBackups(PgConnection& conn) : mConn(conn) {}

    // Keeps one backup per account and day, a later one on the same day replacing the earlier,
    // then trims to the newest daysKept.
    void Store(int64_t accountId, int64_t day, std::string_view data, int64_t now, int64_t daysKept) override {
        mConn.Run(
            "INSERT INTO user_data_backups (account_id, day, data, created_at) VALUES ($1, $2, $3, $4) "
            "ON CONFLICT (account_id, day) DO UPDATE SET data = excluded.data, created_at = excluded.created_at",
            accountId, day, data, now);
        // Counts days that have a backup, not calendar days: with 10, 12 and 15 stored, adding 20
        // while keeping 3 deletes only 10. It runs after the insert so that the new row counts
        // towards the limit. A daysKept of 0 removes them all.
        mConn.Run(
            "DELETE FROM user_data_backups WHERE account_id = $1 AND day NOT IN "
            "(SELECT day FROM user_data_backups WHERE account_id = $1 ORDER BY day DESC LIMIT $2)",
            accountId, daysKept);
    }

    std::optional<std::string> Find(int64_t accountId, int64_t day) override {
        auto rows = mConn.Run("SELECT data FROM user_data_backups WHERE account_id = $1 AND day = $2", accountId, day);
        if (rows.Empty()) return std::nullopt;
        return rows.Text(0, 0);
    }

    int64_t Count(int64_t accountId) override {
        return mConn.Run("SELECT COUNT(*) FROM user_data_backups WHERE account_id = $1", accountId).Int(0, 0);
    }

private:
    PgConnection& mConn;
};

}  // namespace

std::unique_ptr<TitleStorage> MakePgTitle(PgConnection& conn) { return std::make_unique<PgTitle>(conn); }
std::unique_ptr<PurchaseStorage> MakePgPurchases(PgConnection& conn) { return std::make_unique<PgPurchases>(conn); }
std::unique_ptr<BackupStorage> MakePgBackups(PgConnection& conn) { return std::make_unique<PgBackups>(conn); }

}  // namespace server
