#include "server/TitleStore.h"

#include "server/Database.h"

namespace server {

std::map<std::string, std::string> TitleStore::TitleData(const std::vector<std::string>& keys) const {
    std::map<std::string, std::string> data;
    if (keys.empty()) {
        auto q = mDb.Prepare("SELECT key, value FROM title_data");
        while (q.Step()) data[q.Text(0)] = q.Text(1);
        return data;
    }
    for (const auto& key : keys) {
        auto q = mDb.Prepare("SELECT value FROM title_data WHERE key = ?");
        q.Bind(1, key);
        if (q.Step()) data[key] = q.Text(0);
    }
    return data;
}

void TitleStore::SetTitleData(std::string_view key, std::string_view value) {
    mDb.Prepare("INSERT INTO title_data (key, value) VALUES (?, ?) ON CONFLICT (key) DO UPDATE SET value = excluded.value")
        .Bind(1, key)
        .Bind(2, value)
        .Run();
}

void TitleStore::AddCoupon(const CouponRule& coupon) {
    mDb.Prepare("INSERT OR IGNORE INTO coupons (code, item_id, display_name, max_uses) VALUES (?, ?, ?, ?)")
        .Bind(1, coupon.code)
        .Bind(2, coupon.itemId)
        .Bind(3, coupon.displayName)
        .Bind(4, coupon.maxUses)
        .Run();
    if (coupon.storeId != 0)
        mDb.Prepare("INSERT OR IGNORE INTO coupon_goods (code, store_id) VALUES (?, ?)")
            .Bind(1, coupon.code)
            .Bind(2, coupon.storeId)
            .Run();
}

std::optional<CouponRule> TitleStore::RedeemedCoupon(int64_t accountId, std::string_view displayName) const {
    auto q = mDb.Prepare(
        "SELECT c.code, c.item_id, c.display_name, c.max_uses, COALESCE(g.store_id, 0) FROM coupon_redemptions r "
        "JOIN coupons c ON c.code = r.code LEFT JOIN coupon_goods g ON g.code = c.code "
        "WHERE r.account_id = ? AND c.display_name = ? ORDER BY r.redeemed_at, c.code LIMIT 1");
    q.Bind(1, accountId).Bind(2, displayName);
    if (!q.Step()) return std::nullopt;
    return CouponRule{q.Text(0), q.Text(1), q.Text(2), q.Int(3), static_cast<int>(q.Int(4))};
}

TitleStore::Redemption TitleStore::RedeemCoupon(int64_t accountId, std::string_view code, int64_t now,
                                                CouponRule& item) {
    int64_t uses = 0;
    {
        auto q = mDb.Prepare("SELECT code, item_id, display_name, max_uses, uses FROM coupons WHERE code = ?");
        q.Bind(1, code);
        if (!q.Step()) return Redemption::Unknown;
        item = {q.Text(0), q.Text(1), q.Text(2), q.Int(3)};
        uses = q.Int(4);
    }
    {
        auto q = mDb.Prepare("SELECT 1 FROM coupon_redemptions WHERE code = ? AND account_id = ?");
        q.Bind(1, code).Bind(2, accountId);
        if (q.Step()) return Redemption::AlreadyUsed;
    }
    {
        auto q = mDb.Prepare(
            "SELECT 1 FROM coupon_redemptions r JOIN coupons c ON c.code = r.code "
            "WHERE r.account_id = ? AND c.item_id = ?");
        q.Bind(1, accountId).Bind(2, item.itemId);
        if (q.Step()) return Redemption::SameItem;
    }
    if (item.maxUses > 0 && uses >= item.maxUses) return Redemption::UsedUp;
    mDb.Prepare("UPDATE coupons SET uses = uses + 1 WHERE code = ?").Bind(1, code).Run();
    mDb.Prepare("INSERT INTO coupon_redemptions (code, account_id, redeemed_at) VALUES (?, ?, ?)")
        .Bind(1, code)
        .Bind(2, accountId)
        .Bind(3, now)
        .Run();
    return Redemption::Redeemed;
}

}  // namespace server
