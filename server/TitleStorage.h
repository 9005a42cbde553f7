// Where title-wide state is stored: title data, coupons and their redemptions, and the store
// transactions of the purchase ledger; and where user-data backups are kept. The interfaces each
// storage engine implements (Database::TitleRows, PurchaseRows, BackupRows). Every method runs
// inside the caller's open transaction (reads in either kind, writes in a write one); none
// commits.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "server/PurchaseLedger.h"
#include "server/TitleConfig.h"

namespace server {

struct StoredCoupon {
    CouponRule rule;   // its store row is left 0 here
    int64_t uses = 0;
};

class TitleStorage {
public:
    virtual ~TitleStorage() = default;

    virtual std::map<std::string, std::string> AllTitleData() = 0;
    virtual std::optional<std::string> TitleDatum(std::string_view key) = 0;
    virtual void SetTitleData(std::string_view key, std::string_view value) = 0;

    // Adds the coupon, and its store row when it has one, unless the code is known already.
    virtual void AddCoupon(const CouponRule& coupon) = 0;
    virtual std::optional<StoredCoupon> Coupon(std::string_view code) = 0;
    virtual bool HasRedeemed(std::string_view code, int64_t accountId) = 0;
    // Whether the account redeemed any code of this item.
    virtual bool HasRedeemedItem(int64_t accountId, std::string_view itemId) = 0;
    // One more use of the code, and the account's redemption of it.
    virtual void Redeem(std::string_view code, int64_t accountId, int64_t now) = 0;
    // The first coupon the account redeemed (by time, then code) whose item has this display
    // name, with its store row.
    virtual std::optional<CouponRule> RedeemedByName(int64_t accountId, std::string_view displayName) = 0;
};

class PurchaseStorage {
public:
    virtual ~PurchaseStorage() = default;

    virtual std::optional<PurchaseRecord> Find(std::string_view transactionId) = 0;
    // A pending record (its granted time is ignored); the id must be new.
    virtual void Insert(const PurchaseRecord& record) = 0;
    // The account's pending record recorded first (of the product, when one is named); ties go
    // to the one recorded earlier.
    virtual std::optional<PurchaseRecord> OldestPending(int64_t accountId, std::optional<std::string_view> productId) = 0;
    // Marks a pending record granted; a granted one stays as it was.
    virtual void MarkGranted(std::string_view transactionId, int64_t now) = 0;
};

class BackupStorage {
public:
    virtual ~BackupStorage() = default;

    // Replaces the account's copy of that day, then drops its copies beyond the newest `daysKept`.
    virtual void Store(int64_t accountId, int64_t day, std::string_view data, int64_t now, int64_t daysKept) = 0;
    virtual std::optional<std::string> Find(int64_t accountId, int64_t day) = 0;
    virtual int64_t Count(int64_t accountId) = 0;
};

}  // namespace server
