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
