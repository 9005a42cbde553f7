// Title-wide stored state: title data (key -> text settings such as "GameInspectioning")
// and coupons.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/TitleConfig.h"

namespace server {

class Database;
class TitleStorage;

class TitleStore {
public:
    explicit TitleStore(Database& db);

    // The stored values of the keys asked for (all keys when none is asked); absent keys are left out.
    std::map<std::string, std::string> TitleData(const std::vector<std::string>& keys) const;
    void SetTitleData(std::string_view key, std::string_view value);

    // Adds the coupon unless its code is known already.
    void AddCoupon(const CouponRule& coupon);

    enum class Redemption { Redeemed, Unknown, AlreadyUsed, UsedUp, SameItem };
    // Marks the code used by the account; `item` gets the coupon's item on success. A code whose
    // item the account already got through another code is refused (SameItem), code unspent.
    Redemption RedeemCoupon(int64_t accountId, std::string_view code, int64_t now, CouponRule& item);
    // A coupon the account redeemed whose item has this display name (with its store row); none
    // when it redeemed none.
    std::optional<CouponRule> RedeemedCoupon(int64_t accountId, std::string_view displayName) const;

private:
    TitleStorage& mRows;
};

}  // namespace server
