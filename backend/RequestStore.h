// Records of the store, currency and purchase calls. Each record is the JSON body of one cloud function, named by its
// ServerPath; the network layer adds "sessionTicket".
#pragma once
#include <string>
#include <string_view>
#include <utility>

#include "backend/RequestEnums.h"
#include "backend/RequestRecord.h"
#include "engine/Json.h"

struct RequestBuyGold {
    static constexpr std::string_view ServerPath = "BuyGold";
    int StoreID = 0;

    RequestBuyGold() = default;
    explicit RequestBuyGold(int storeId) : StoreID(storeId) {}
};
// StoreID identifies the store entry. The body holds no price or amount: RequestBuyGold(2) pairs
// just 2 with "storeId".
BRACKMOOR_JSON(RequestBuyGold, (StoreID, "storeId"))

struct RequestBuyDailySummon {
    static constexpr std::string_view ServerPath = "BuyDailySummon";
    int CardID = 0;

    RequestBuyDailySummon() = default;
    explicit RequestBuyDailySummon(int cardId) : CardID(cardId) {}
};
BRACKMOOR_JSON(RequestBuyDailySummon, (CardID, "cardId"))

struct RequestUpdateDailySummonForAds {
    static constexpr std::string_view ServerPath = "UpdateDailySummonForAds";
};
BRACKMOOR_REQUEST_WITHOUT_FIELDS(RequestUpdateDailySummonForAds)

struct RequestBuyBellItem {
    static constexpr std::string_view ServerPath = "BuyBellItem";
    int StoreID = 0;

    RequestBuyBellItem() = default;
    explicit RequestBuyBellItem(int storeId) : StoreID(storeId) {}
};
// The wire name here is "storeID" with a capital D, whereas RequestBuyGold uses "storeId". To JSON
// these are two different names, so the strings must not be unified on the client alone.
BRACKMOOR_JSON(RequestBuyBellItem, (StoreID, "storeID"))

struct RequestRechargeHeart {
    static constexpr std::string_view ServerPath = "RechargeHeart";
};
BRACKMOOR_REQUEST_WITHOUT_FIELDS(RequestRechargeHeart)

struct RequestRechargeHeartWithAds {
    static constexpr std::string_view ServerPath = "RechargeHeartWithAds";
};
// RequestRechargeHeart sends the same empty object. Whether the recharge goes by way of an ad is
// expressed by the function called, not by a flag in the body.
BRACKMOOR_REQUEST_WITHOUT_FIELDS(RequestRechargeHeartWithAds)

struct RequestRechargePVPTicket {
    static constexpr std::string_view ServerPath = "RechargePVPTicket";
};
BRACKMOOR_REQUEST_WITHOUT_FIELDS(RequestRechargePVPTicket)

struct RequestGetFreePVPTicket {
    static constexpr std::string_view ServerPath = "GetFreePVPTicket";
};
BRACKMOOR_REQUEST_WITHOUT_FIELDS(RequestGetFreePVPTicket)

struct RequestGetFreeGemWithAds {
    static constexpr std::string_view ServerPath = "GetFreeGemWithAds";
};
BRACKMOOR_REQUEST_WITHOUT_FIELDS(RequestGetFreeGemWithAds)

struct RequestPurchasePayCash {
    static constexpr std::string_view ServerPath = "PurchasePayCash";
    std::string ProductName;

    RequestPurchasePayCash() = default;
    // The string is taken by value and moved, so a temporary is not copied and a named string is
    // copied once and left intact. The other records here that hold strings do the same.
    explicit RequestPurchasePayCash(std::string productName) : ProductName(std::move(productName)) {}
};
// This name is in snake case, unlike the camel-case names around it. The package and coupon
// records use it as well, so the three share one body shape and differ by ServerPath.
BRACKMOOR_JSON(RequestPurchasePayCash, (ProductName, "product_name"))

struct RequestPurchasePackages {
    static constexpr std::string_view ServerPath = "PurchasePackages";
    std::string ProductName;

    RequestPurchasePackages() = default;
    explicit RequestPurchasePackages(std::string productName) : ProductName(std::move(productName)) {}
};
BRACKMOOR_JSON(RequestPurchasePackages, (ProductName, "product_name"))

struct RequestPurchasePayShamanPass {
    static constexpr std::string_view ServerPath = "PurchasePayShamanPass";
};
BRACKMOOR_REQUEST_WITHOUT_FIELDS(RequestPurchasePayShamanPass)

// The store's transaction id and receipt let the backend check that the purchase was paid and
// grant each transaction once.
struct RequestUpdatePurchaseProductData {
    static constexpr std::string_view ServerPath = "UpdatePurchaseProductData";
    std::string ProductID;
    // The default is a real purchase type, not an "unset" value. The constructor has no default
    // for it, which makes callers state the type.
    PurchaseType Type = PurchaseType::ShamanPass;
    std::string TransactionID;
    std::string Receipt;

    RequestUpdatePurchaseProductData() = default;
    // The transaction id and receipt may be left out, in which case the record carries no proof of
    // payment. Both are strings, so swapping them compiles: the transaction id comes first. The
    // enum between the product id and these two keeps the product id from being mixed up with
    // them.
    RequestUpdatePurchaseProductData(std::string productId, PurchaseType type, std::string transactionId = "",
                                     std::string receipt = "")
        : ProductID(std::move(productId)), Type(type), TransactionID(std::move(transactionId)),
          Receipt(std::move(receipt)) {}
};
// ProductID travels as "id", not as the "product_name" of the purchase records above.
BRACKMOOR_JSON(RequestUpdatePurchaseProductData, (ProductID, "id"), (Type, "type"), (TransactionID, "transactionId"),
               (Receipt, "receipt"))

struct RequestGetCouponItem {
    static constexpr std::string_view ServerPath = "GetCouponItem";
    std::string ProductName;

    RequestGetCouponItem() = default;
    explicit RequestGetCouponItem(std::string productName) : ProductName(std::move(productName)) {}
};
// The member and the wire name both say product name, although the call is the coupon one;
// whatever string the caller passes is sent under that name.
BRACKMOOR_JSON(RequestGetCouponItem, (ProductName, "product_name"))

struct RequestGetAccruePayItem {
    static constexpr std::string_view ServerPath = "GetAccruePayItem";
    int AccrueID = 0;

    RequestGetAccruePayItem() = default;
    // The id is stored as given, and the body carries no paid total alongside it.
    explicit RequestGetAccruePayItem(int accrueId) : AccrueID(accrueId) {}
};
BRACKMOOR_JSON(RequestGetAccruePayItem, (AccrueID, "accrueId"))

struct RequestBuyInfiniteWavePayReward {
    static constexpr std::string_view ServerPath = "BuyInfiniteWavePayReward";
};
BRACKMOOR_REQUEST_WITHOUT_FIELDS(RequestBuyInfiniteWavePayReward)

struct RequestUpdateBeginnerPackage {
    static constexpr std::string_view ServerPath = "UpdateBeginnerPackage";
};
BRACKMOOR_REQUEST_WITHOUT_FIELDS(RequestUpdateBeginnerPackage)

struct RequestUpdateChapterPackages {
    static constexpr std::string_view ServerPath = "UpdateChapterPackages";
    std::string KeyName;

    RequestUpdateChapterPackages() = default;
    explicit RequestUpdateChapterPackages(std::string keyName) : KeyName(std::move(keyName)) {}
};
// RequestRestoreHiddenPackage sends the same single "keyName", so a key put in the wrong record
// still forms a valid body but reaches the other function.
BRACKMOOR_JSON(RequestUpdateChapterPackages, (KeyName, "keyName"))

struct RequestUpdateSuperValuePackage {
    static constexpr std::string_view ServerPath = "UpdateSuperValuePackage";
    int ValueNumber = 0;

    RequestUpdateSuperValuePackage() = default;
    explicit RequestUpdateSuperValuePackage(int valueNumber) : ValueNumber(valueNumber) {}
};
// The wire name is just "value": RequestUpdateSuperValuePackage(3) pairs 3 with "value".
BRACKMOOR_JSON(RequestUpdateSuperValuePackage, (ValueNumber, "value"))

struct RequestRestoreHiddenPackage {
    static constexpr std::string_view ServerPath = "RestoreHiddenPackage";
    std::string KeyName;

    RequestRestoreHiddenPackage() = default;
    // Explicit, so a plain string is not accepted where this request is expected; the caller has
    // to name the record and thereby the function.
    explicit RequestRestoreHiddenPackage(std::string keyName) : KeyName(std::move(keyName)) {}
};
BRACKMOOR_JSON(RequestRestoreHiddenPackage, (KeyName, "keyName"))
