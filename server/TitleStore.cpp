/*
 * Puts the coupon rules and the choice of title data keys on top of the storage engine's rows. It
 * opens no transaction itself, so callers must hold one, and a write one for anything that changes
 * rows.
 */
#include "server/TitleStore.h"

#include "server/Database.h"
#include "server/TitleStorage.h"

namespace server {

TitleStore::TitleStore(Database& db) : mRows(db.TitleRows()) {}

std::map<std::string, std::string> TitleStore::TitleData(const std::vector<std::string>& keys) const {
    if (keys.empty()) return mRows.AllTitleData();
    std::map<std::string, std::string> data;
    for (const auto& key : keys)
        if (auto value = mRows.TitleDatum(key)) data[key] = std::move(*value);
    return data;
}

void TitleStore::SetTitleData(std::string_view key, std::string_view value) { mRows.SetTitleData(key, value); }

void TitleStore::AddCoupon(const CouponRule& coupon) { mRows.AddCoupon(coupon); }

std::optional<CouponRule> TitleStore::RedeemedCoupon(int64_t accountId, std::string_view displayName) const {
    return mRows.RedeemedByName(accountId, displayName);
}

// The checks and the final write belong in one write transaction, or two calls could both pass
// them. The order decides which refusal is reported: a code the account already used gives
// AlreadyUsed even when its uses have run out.
TitleStore::Redemption TitleStore::RedeemCoupon(int64_t accountId, std::string_view code, int64_t now,
                                                CouponRule& item) {
    std::optional<StoredCoupon> coupon = mRows.Coupon(code);
    if (!coupon) return Redemption::Unknown;
    item = coupon->rule;
    if (mRows.HasRedeemed(code, accountId)) return Redemption::AlreadyUsed;
    if (mRows.HasRedeemedItem(accountId, item.itemId)) return Redemption::SameItem;
    if (item.maxUses > 0 && coupon->uses >= item.maxUses) return Redemption::UsedUp;
    mRows.Redeem(code, accountId, now);
    return Redemption::Redeemed;
}

}  // namespace server
