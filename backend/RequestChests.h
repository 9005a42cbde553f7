// Records of the calls that open chests. Each record is the JSON body of one cloud function, named by its
// ServerPath; the network layer adds "sessionTicket".
#pragma once
#include <string_view>
#include <utility>

#include "backend/RequestEnums.h"
#include "backend/RequestRecord.h"
#include "engine/Json.h"

// The chest is addressed by its stage rather than by a chest id: RequestOpenStageChest(7) pairs 7
// with "stageId". The explicit constructor keeps a bare int from turning into a request unnoticed,
// which matters here because many chest records hold just one int.
struct RequestOpenStageChest {
    static constexpr std::string_view ServerPath = "OpenStageChest";
    int StageID = 0;

    RequestOpenStageChest() = default;
    explicit RequestOpenStageChest(int stageId) : StageID(stageId) {}
};
BRACKMOOR_JSON(RequestOpenStageChest, (StageID, "stageId"))

struct RequestOpenReverseChest {
    static constexpr std::string_view ServerPath = "OpenReverseChest";
    int ReverseID = 0;

    RequestOpenReverseChest() = default;
    explicit RequestOpenReverseChest(int reverseId) : ReverseID(reverseId) {}
};
BRACKMOOR_JSON(RequestOpenReverseChest, (ReverseID, "reverseId"))

struct RequestOpenDailyDungeonChest {
    static constexpr std::string_view ServerPath = "OpenDailyDungeonChest";
    int DailyDungeonID = 0;

    RequestOpenDailyDungeonChest() = default;
    explicit RequestOpenDailyDungeonChest(int dailyDungeonId) : DailyDungeonID(dailyDungeonId) {}
};
BRACKMOOR_JSON(RequestOpenDailyDungeonChest, (DailyDungeonID, "dailyDungeonId"))

struct RequestOpenInfiniteWaveChest {
    static constexpr std::string_view ServerPath = "OpenInfiniteWaveChest";
    int ChestID = 0;

    RequestOpenInfiniteWaveChest() = default;
    explicit RequestOpenInfiniteWaveChest(int chestId) : ChestID(chestId) {}
};
BRACKMOOR_JSON(RequestOpenInfiniteWaveChest, (ChestID, "chestId"))

struct RequestOpenFirstFailChest {
    static constexpr std::string_view ServerPath = "OpenFirstFailChest";
};
// With no fields, the body does not say which chest is meant; the function name is all this record
// contributes. Reading one back still requires a JSON object.
BRACKMOOR_REQUEST_WITHOUT_FIELDS(RequestOpenFirstFailChest)

struct RequestOpenSuccessiveFailChest {
    static constexpr std::string_view ServerPath = "OpenSuccessiveFailChest";
    int ChestID = 0;
    bool IsAds = false;

    RequestOpenSuccessiveFailChest() = default;
    // The id must come before the flag. An int and a bool convert into each other silently, so
    // passing (true, 5) would compile and give ChestID 1 and IsAds true.
    RequestOpenSuccessiveFailChest(int chestId, bool isAds) : ChestID(chestId), IsAds(isAds) {}
};
BRACKMOOR_JSON(RequestOpenSuccessiveFailChest, (ChestID, "chestId"), (IsAds, "isAds"))

struct RequestOpenStarChest {
    static constexpr std::string_view ServerPath = "OpenStarChest";
};
BRACKMOOR_REQUEST_WITHOUT_FIELDS(RequestOpenStarChest)

struct RequestOpenChest {
    static constexpr std::string_view ServerPath = "OpenChest";
    int ChestID = 0;

    RequestOpenChest() = default;
    explicit RequestOpenChest(int chestId) : ChestID(chestId) {}
};
// Several chest records share this one-field "chestId" body. The compiler cannot tell which kind
// of chest an int belongs to, so picking the right record type is what sends the id to the right
// function.
BRACKMOOR_JSON(RequestOpenChest, (ChestID, "chestId"))

struct RequestOpenShamanPassChest {
    static constexpr std::string_view ServerPath = "OpenShamanPassChest";
    int ChestID = 0;

    RequestOpenShamanPassChest() = default;
    explicit RequestOpenShamanPassChest(int chestId) : ChestID(chestId) {}
};
BRACKMOOR_JSON(RequestOpenShamanPassChest, (ChestID, "chestId"))

struct RequestOpenPackageChest {
    static constexpr std::string_view ServerPath = "OpenPackageChest";
    int ChestID = 0;

    RequestOpenPackageChest() = default;
    explicit RequestOpenPackageChest(int chestId) : ChestID(chestId) {}
};
BRACKMOOR_JSON(RequestOpenPackageChest, (ChestID, "chestId"))

struct RequestOpenDailyRewardChest {
    static constexpr std::string_view ServerPath = "OpenDailyRewardChest";
    int ChestID = 0;

    RequestOpenDailyRewardChest() = default;
    explicit RequestOpenDailyRewardChest(int chestId) : ChestID(chestId) {}
};
BRACKMOOR_JSON(RequestOpenDailyRewardChest, (ChestID, "chestId"))

struct RequestOpenDailyQuestChest {
    static constexpr std::string_view ServerPath = "OpenDailyQuestChest";
};
BRACKMOOR_REQUEST_WITHOUT_FIELDS(RequestOpenDailyQuestChest)

struct RequestFreeGift {
    // The path does not follow the struct's name here, so the function name has to be read from
    // ServerPath and cannot be built from the type name.
    static constexpr std::string_view ServerPath = "OpenCreateGiftChest";
};
BRACKMOOR_REQUEST_WITHOUT_FIELDS(RequestFreeGift)

struct RequestAdsChest {
    static constexpr std::string_view ServerPath = "OpenAdsChest";
    int StoreID = 0;
    // AdsType also lists purposes that are not pots, and this field accepts them too; the pot
    // kinds are Bronze, Silver and Gold. The default is Bronze, a real pot.
    AdsType CurrencyType = AdsType::Bronze;

    RequestAdsChest() = default;
    // The scoped enum does not convert to or from int, so these two arguments cannot be swapped by
    // accident.
    RequestAdsChest(int storeId, AdsType currencyType) : StoreID(storeId), CurrencyType(currencyType) {}
};
// CurrencyType travels as "type": RequestAdsChest(3, AdsType::Gold) gives 3 for "storeId" and 2
// for "type".
BRACKMOOR_JSON(RequestAdsChest, (StoreID, "storeId"), (CurrencyType, "type"))

struct RequestGetChargeChest {
    // Another path that differs from the struct's name: the record says Get, the cloud function
    // says Open.
    static constexpr std::string_view ServerPath = "OpenChargeChest";
    int StoreID = 0;

    RequestGetChargeChest() = default;
    explicit RequestGetChargeChest(int storeId) : StoreID(storeId) {}
};
// The id sent is a store id, not a chest id as in most records above.
BRACKMOOR_JSON(RequestGetChargeChest, (StoreID, "storeId"))

struct RequestGetFreeChest {
    static constexpr std::string_view ServerPath = "OpenFreeChest";
};
BRACKMOOR_REQUEST_WITHOUT_FIELDS(RequestGetFreeChest)
