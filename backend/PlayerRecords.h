// The small records in which the backend stores player state and the client holds it. Plain
// data under the backend's wire names; a new record is all zero, false or empty.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backend/CardData.h"
#include "data/TableEnums.h"
#include "engine/DateTime.h"
#include "engine/Enum.h"
#include "engine/Json.h"

// One stage or reversed-mode progress record.
class StageData {
public:
    int StageNum = 0;
    int TryCount = 0;
    int StarCount = 0;

    StageData() = default;
    StageData(int stageNum, StageLevel level, int starCount = 0, int tryCount = 0)
        : StageNum(stageNum), TryCount(tryCount), StarCount(starCount), mLevel(static_cast<int>(level)) {}

    StageLevel Level() const { return static_cast<StageLevel>(mLevel); }

private:
    int mLevel = 0;
    BRACKMOOR_JSON_FRIEND(StageData, (StageNum, "stageNum"), (TryCount, "tryCount"), (StarCount, "starCount"),
                          (mLevel, "level"))
};

class QuestData {
public:
    struct QuestInfoData {
        int QuestID = 0;
        int Point = 0;
    };
    int ChestID = 0;
    std::vector<QuestInfoData> InfoData;
    int Point = 0;
    int FreeUpdate = 0;
};
BRACKMOOR_JSON(QuestData::QuestInfoData, (QuestID, "questId"), (Point, "point"))
BRACKMOOR_JSON(QuestData, (ChestID, "chestId"), (InfoData, "info"), (Point, "totalPoint"), (FreeUpdate, "freeUpdate"))

// One season-pass step.
struct ShamanPassData {
    int PassID = 0;
    int Progress = 0;
    bool IsNormalBuy = false;  // the normal line's reward is taken
    bool IsPassBuy = false;    // the paid line's reward is taken
};
BRACKMOOR_JSON(ShamanPassData, (PassID, "id"), (Progress, "progress"), (IsNormalBuy, "isNormalBuy"),
               (IsPassBuy, "isPassBuy"))

// One endless-wave reward step.
struct InfiniteWaveData {
    int ID = 0;
    bool IsNormalBuy = false;
    bool IsPayBuy = false;
};
BRACKMOOR_JSON(InfiniteWaveData, (ID, "id"), (IsNormalBuy, "isNormalBuy"), (IsPayBuy, "isPayBuy"))

struct InfiniteWaveRankRewardData {
    bool IsGet = false;
    int Count = 0;
};
BRACKMOOR_JSON(InfiniteWaveRankRewardData, (IsGet, "isGet"), (Count, "count"))

struct PVPRankRewardData {
    int GemCount = 0;
    int BellCount = 0;
};
BRACKMOOR_JSON(PVPRankRewardData, (GemCount, "GemCount"), (BellCount, "BellCount"))

struct ShamanUpgradeData {
    int Heart = 0;
    int Tanker = 0;
    int Attacker = 0;
    int Helper = 0;
};
BRACKMOOR_JSON(ShamanUpgradeData, (Heart, "Heart"), (Tanker, "Tanker"), (Attacker, "Attacker"), (Helper, "Helper"))

// The daily card shop.
class DailySummonData {
public:
    struct DailySummonCardData {
        int ID = 0;
        bool IsBuy = false;
        int Count = 0;
    };
    std::map<int, bool> FreeChest;
    std::map<int, DailySummonCardData> Cards;
};
BRACKMOOR_JSON(DailySummonData::DailySummonCardData, (ID, "id"), (IsBuy, "isBuy"), (Count, "count"))
BRACKMOOR_JSON(DailySummonData, (FreeChest, "freeChest"), (Cards, "cards"))

// One hidden offer, kept by key ("Stage", "Reverse", a package name).
class HiddenStoreData {
public:
    bool IsBuy = false;

    HiddenStoreData() = default;
    explicit HiddenStoreData(engine::DateTime remainTime, bool isBuy = false) : IsBuy(isBuy), mRemainTime(remainTime) {}
    // The offer's end in local time.
    engine::DateTime RemainTime() const { return mRemainTime.ToLocalTime(); }

private:
    engine::DateTime mRemainTime;
    BRACKMOOR_JSON_FRIEND(HiddenStoreData, (mRemainTime, "Time"), (IsBuy, "IsBuy"))
};

enum class PVPResultType { Win = 0, Lose = 1, Draw = 2 };
BRACKMOOR_ENUM(PVPResultType, Win, Lose, Draw)

// One entry of the player-versus-player history.
struct PVPRecordData {
    std::string Nickname;
    std::string Skin;
    int Point = 0;
    int GetPoint = 0;
    engine::DateTime PlayTime;
    PVPResultType ResultType = PVPResultType::Win;
    std::map<int, CardData> UseCards;
};
BRACKMOOR_JSON(PVPRecordData, (Nickname, "Nickname"), (Skin, "Skin"), (Point, "Point"), (GetPoint, "GetPoint"),
               (PlayTime, "Time"), (ResultType, "ResultType"), (UseCards, "CardData"))

// The chest part of reward answers.
struct ChestData {
    int ID = 0;
    int GetGold = 0;
    int GetFreeCash = 0;
    std::optional<int> Gold;      // new total, applied whenever present
    std::optional<int> FreeCash;  // new total, applied whenever present
    std::map<int, CardData> Cards;
    std::map<int, int> GetCards;
    int NewGetCardCount = 0;
};
BRACKMOOR_JSON(ChestData, (ID, "Id"), (GetGold, "GetGold"), (GetFreeCash, "GetFreeCash"), (Gold, "Gold"),
               (FreeCash, "FreeCash"), (Cards, "Cards"), (GetCards, "GetCards"), (NewGetCardCount, "NewGetCardCount"))

// The kind of a real-money purchase.
enum class PurchaseType { ShamanPass = 0, Gem = 1, Package = 2, HiddenStore = 3 };
BRACKMOOR_ENUM(PurchaseType, ShamanPass, Gem, Package, HiddenStore)

// A store purchase to resume at login.
struct ProductTemponaryData {
    std::string ProductID;
    PurchaseType Type = PurchaseType::ShamanPass;
};
BRACKMOOR_JSON(ProductTemponaryData, (ProductID, "id"), (Type, "type"))

// A mailbox entry.
struct MailData {
    std::string IconName;
    std::string MessageName;
    std::string MeessageDesc;
    std::string RemainTime;
};
BRACKMOOR_JSON(MailData, (IconName, "IconName"), (MessageName, "MessageName"), (MeessageDesc, "MeessageDesc"),
               (RemainTime, "RemainTime"))
