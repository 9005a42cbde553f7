// Records of the card, shaman and skin calls. Each record is the JSON body of one cloud function, named by its
// ServerPath; the network layer adds "sessionTicket".
#pragma once
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "backend/RequestEnums.h"
#include "backend/RequestRecord.h"
#include "engine/Json.h"

// ServerPath is static and absent from the BRACKMOOR_JSON list below, so it names the function
// without becoming part of the body. RequestUpgrade(12, 3) pairs 12 with "cardId" and 3 with
// "count".
struct RequestUpgrade {
    static constexpr std::string_view ServerPath = "Upgrade";
    int CardID = 0;
    int UpgradeCount = 0;

    RequestUpgrade() = default;
    RequestUpgrade(int cardId, int upgradeCount) : CardID(cardId), UpgradeCount(upgradeCount) {}
};
// The quoted strings are the wire names and need not match the members. A member can be renamed in
// C++ alone, while changing a string changes the body the backend has to read.
BRACKMOOR_JSON(RequestUpgrade, (CardID, "cardId"), (UpgradeCount, "count"))

struct RequestDoSynthesis {
    static constexpr std::string_view ServerPath = "DoSynthesis";
    int FirstMaterialID = 0;
    int SecondMaterialID = 0;
    int Count = 0;

    RequestDoSynthesis() = default;
    // All three arguments are ints, so a swapped order still compiles: the two materials come
    // first and the count last.
    RequestDoSynthesis(int firstMaterialId, int secondMaterialId, int count)
        : FirstMaterialID(firstMaterialId), SecondMaterialID(secondMaterialId), Count(count) {}
};
BRACKMOOR_JSON(RequestDoSynthesis, (FirstMaterialID, "firstMaterial"), (SecondMaterialID, "secondMaterial"),
               (Count, "count"))

struct RequestUpdateDeck {
    static constexpr std::string_view ServerPath = "UpdateDeck";
    std::map<int, std::vector<int>> Dic_Deck;

    RequestUpdateDeck() = default;
    // Taken by value and moved into the member: a temporary map is handed over without copying its
    // vectors, while a named map is copied and stays intact for the caller.
    explicit RequestUpdateDeck(std::map<int, std::vector<int>> dic_Deck) : Dic_Deck(std::move(dic_Deck)) {}
};
BRACKMOOR_JSON(RequestUpdateDeck, (Dic_Deck, "deckList"))

struct RequestUpdatePVPDeckIndex {
    static constexpr std::string_view ServerPath = "UpdatePVPDeckIndex";
    int PvPDeckIndex = 0;

    RequestUpdatePVPDeckIndex() = default;
    explicit RequestUpdatePVPDeckIndex(int pvPDeckIndex) : PvPDeckIndex(pvPDeckIndex) {}
};
BRACKMOOR_JSON(RequestUpdatePVPDeckIndex, (PvPDeckIndex, "pvpDeck"))

struct RequestNewGetCardReward {
    static constexpr std::string_view ServerPath = "NewGetCardReward";
};
BRACKMOOR_REQUEST_WITHOUT_FIELDS(RequestNewGetCardReward)

struct RequestShamanUpgradeWithBead {
    static constexpr std::string_view ServerPath = "ShamanUpgradeWithBead";
    // The default is a real kind (Heart, 0), not a "none" marker, so a default-built record
    // already asks for a heart upgrade until Type is set.
    ShamanUpgradeType Type = ShamanUpgradeType::Heart;

    RequestShamanUpgradeWithBead() = default;
    explicit RequestShamanUpgradeWithBead(ShamanUpgradeType type) : Type(type) {}
};
BRACKMOOR_JSON(RequestShamanUpgradeWithBead, (Type, "type"))

struct RequestShamanUpgradeWithAds {
    static constexpr std::string_view ServerPath = "ShamanUpgradeWithAds";
    ShamanUpgradeType Type = ShamanUpgradeType::Heart;

    RequestShamanUpgradeWithAds() = default;
    explicit RequestShamanUpgradeWithAds(ShamanUpgradeType type) : Type(type) {}
};
// The body has the same shape as that of RequestShamanUpgradeWithBead; only ServerPath tells the
// two ways of upgrading apart.
BRACKMOOR_JSON(RequestShamanUpgradeWithAds, (Type, "type"))

struct RequestBuyUpgradeBead {
    static constexpr std::string_view ServerPath = "BuyUpgradeBead";
    int BuyCount = 0;

    RequestBuyUpgradeBead() = default;
    // The count is stored as given, so keeping it in range is up to the caller.
    explicit RequestBuyUpgradeBead(int buyCount) : BuyCount(buyCount) {}
};
BRACKMOOR_JSON(RequestBuyUpgradeBead, (BuyCount, "buyCount"))

struct RequestGetFreeBeadWithAds {
    static constexpr std::string_view ServerPath = "GetFreeBeadWithAds";
};
BRACKMOOR_REQUEST_WITHOUT_FIELDS(RequestGetFreeBeadWithAds)

struct RequestApplySkin {
    static constexpr std::string_view ServerPath = "ApplySkin";
    int SkinID = 0;
    int ColorID = 0;

    RequestApplySkin() = default;
    RequestApplySkin(int skinId, int colorId) : SkinID(skinId), ColorID(colorId) {}
};
BRACKMOOR_JSON(RequestApplySkin, (SkinID, "skinId"), (ColorID, "colorId"))

struct RequestBuySkinColor {
    static constexpr std::string_view ServerPath = "BuySkinColor";
    int SkinID = 0;
    int ColorID = 0;

    RequestBuySkinColor() = default;
    RequestBuySkinColor(int skinId, int colorId) : SkinID(skinId), ColorID(colorId) {}
};
// RequestBuySkinColor(4, 2) lists the same pairs as RequestApplySkin(4, 2), skin 4 and color 2.
// Only the record type, through its ServerPath, separates buying a color from applying one.
BRACKMOOR_JSON(RequestBuySkinColor, (SkinID, "skinId"), (ColorID, "colorId"))
