// Answers to store, currency and purchase calls.
#pragma once
#include <map>
#include <optional>
#include <string>

#include "backend/AchievementData.h"
#include "backend/CardData.h"
#include "backend/PlayerRecords.h"
#include "backend/ResponseBase.h"

using SkinMap = std::map<int, std::map<int, bool>>;
using AdsTimeMap = std::map<std::string, engine::DateTime>;

// Wallet and achievements after gold was bought with gems. Apply writes everything except GetGold.
class ResponseBuyGold : public ResponseErrorController {
public:
    // FreeCash, PayCash and Gold are totals and GetGold is the gain. Being plain numbers they are
    // stored even when 0, which suits a gem balance that was just spent down to nothing.
    int FreeCash = 0, PayCash = 0, GetGold = 0, Gold = 0;
    // Qualified with :: because the member hides the type of the same name.
    std::map<int, ::AchievementData> AchievementData;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseBuyGold, (FreeCash, "FreeCash"), (PayCash, "PayCash"), (GetGold, "GetGold"),
                        (Gold, "Gold"), (AchievementData, "Achievement"))

class ResponseBuyDailySummon : public ResponseErrorController {
public:
    std::map<int, CardData> Card;  // the bought card's new record
    int Gold = 0;
    // The whole daily summon state after the purchase, replacing the old one.
    DailySummonData DailySummon;
    ::QuestData QuestData;
    // Present only when the pass changed; it then also triggers the pass slide.
    std::optional<std::map<int, ::ShamanPassData>> ShamanPassData;
    int NewGetCardCount = 0;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseBuyDailySummon, (Card, "Card"), (Gold, "Gold"), (DailySummon, "DailySummon"),
                        (QuestData, "DailyQuest"), (ShamanPassData, "ShamanPass"), (NewGetCardCount, "NewGetCardCount"))

class ResponseUpdateDailySummonForAds : public ResponseErrorController {
public:
    // Times by string key. The full map replaces the model's copy.
    AdsTimeMap AdsTime;
    DailySummonData SummonData;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseUpdateDailySummonForAds, (AdsTime, "AdsTime"), (SummonData, "DailySummon"))

class ResponseBuyBellItem : public ResponseErrorController {
public:
    // Totals: applied whenever present, 0 included.
    std::optional<int> FreeCash, Gold, Heart;
    // Gains, which Apply leaves unused because the totals above already contain them.
    int GetFreeCash = 0, GetGold = 0, GetHeart = 0;
    // Numbers by id, not applied; the records to merge are in Cards.
    std::map<int, int> GetCards;
    std::map<int, CardData> Cards;
    // Filled from the key "GetChest", while the package and accrued-pay answers read theirs from
    // "Chests".
    std::map<int, int> Chests;
    // Optional, unlike the quests of the daily summon answer, so buying a bell item may leave them
    // alone.
    std::optional<QuestData> Quest;
    std::optional<std::map<int, ::ShamanPassData>> ShamanPassData;
    // GetBead acts as the switch for the UpgradeBead total. With GetBead 0 the total is ignored,
    // whatever it holds.
    int NewGetCardCount = 0, GetBead = 0, UpgradeBead = 0;
    std::optional<std::map<int, ::AchievementData>> AchievementData;
    // The complete purchase list, written on each answer.
    std::map<int, int> BellItemBuyList;
    // The bells left after the purchase, as a plain total: 0 is stored as 0.
    int HonorBell = 0;
    // When present, replaces all owned skins, so it has to list the earlier ones too.
    std::optional<SkinMap> SkinData;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseBuyBellItem, (FreeCash, "FreeCash"), (GetFreeCash, "GetFreeCash"), (GetGold, "GetGold"),
                        (Gold, "Gold"), (GetHeart, "GetHeart"), (Heart, "Heart"), (GetCards, "GetCards"),
                        (Cards, "Cards"), (Chests, "GetChest"), (Quest, "DailyQuest"), (ShamanPassData, "ShamanPass"),
                        (NewGetCardCount, "NewGetCardCount"), (GetBead, "GetBead"), (UpgradeBead, "UpgradeBead"),
                        (AchievementData, "Achievement"), (BellItemBuyList, "BellItemBuyList"),
                        (HonorBell, "HonorBell"), (SkinData, "SkinData"))

class ResponseRechargeHeart : public ResponseErrorController {
public:
    // Both gem kinds come back with the new heart total, and all three are overwritten together.
    int PayCash = 0, FreeCash = 0, Heart = 0;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseRechargeHeart, (PayCash, "PayCash"), (FreeCash, "FreeCash"), (Heart, "Heart"))

class ResponseRechargeHeartWithAds : public ResponseErrorController {
public:
    // No gem totals here: Apply changes only the hearts and the ad times.
    int Heart = 0;
    AdsTimeMap AdsTime;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseRechargeHeartWithAds, (Heart, "Heart"), (AdsTime, "AdsTime"))

class ResponseRechargePVPTicket : public ResponseErrorController {
public:
    // Ticket is the total after the recharge, not the number bought.
    int Ticket = 0, FreeCash = 0, PayCash = 0;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseRechargePVPTicket, (Ticket, "Ticket"), (FreeCash, "FreeCash"), (PayCash, "PayCash"))

class ResponseGetFreePVPTicket : public ResponseErrorController {
public:
    AdsTimeMap AdsTime;
    // The ticket total again, stored directly.
    int Ticket = 0;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseGetFreePVPTicket, (AdsTime, "AdsTime"), (Ticket, "Ticket"))

class ResponseGetFreeGemWithAds : public ResponseErrorController {
public:
    AdsTimeMap AdsTime;
    // Only FreeCash reaches the wallet. With GetFreeCash 10 and FreeCash 210 the model ends at
    // 210.
    int GetFreeCash = 0, FreeCash = 0;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseGetFreeGemWithAds, (AdsTime, "AdsTime"), (GetFreeCash, "GetFreeCash"),
                        (FreeCash, "FreeCash"))

class ResponsePurchasePayCash : public ResponseErrorController {
public:
    // The gain; Apply does not add it, so an answer without PayCash leaves the wallet unchanged.
    int GetCash = 0;
    std::optional<int> PayCash;   // the total, applied whenever present
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponsePurchasePayCash, (GetCash, "GetCash"), (PayCash, "PayCash"))

// "PurchasePackages", "GetCouponItem".
class ResponsePurchasePackages : public ResponseErrorController {
public:
    // Gain and total in pairs, all plain numbers. The gain must be filled in for its total to
    // count, since Apply checks GetPayCash before using PayCash and GetGold before using Gold.
    int GetPayCash = 0, PayCash = 0, GetGold = 0, Gold = 0;
    // Not applied to the model; it stays in the record for whoever reads the answer.
    std::map<int, int> Chests;
    std::map<int, int> GetCards;
    std::map<int, CardData> Cards;
    // Hearts follow the same pairing, while NewGetCardCount is stored without any condition.
    int GetHeart = 0, Heart = 0, NewGetCardCount = 0;
    std::optional<SkinMap> SkinData;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponsePurchasePackages, (GetPayCash, "GetPayCash"), (PayCash, "PayCash"), (GetGold, "GetGold"),
                        (Gold, "Gold"), (Chests, "Chests"), (GetCards, "GetCards"), (Cards, "Cards"),
                        (GetHeart, "GetHeart"), (Heart, "Heart"), (NewGetCardCount, "NewGetCardCount"),
                        (SkinData, "SkinData"))

class ResponsePurchaseShamanPass : public ResponseErrorController {
public:
    // A number used as a yes or no: Apply stores whether it differs from 0.
    int ShamanPass = 0;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponsePurchaseShamanPass, (ShamanPass, "ShamanPass"))

class ResponseGetAccruePayItem : public ResponseErrorController {
public:
    // Pairs of gain and total as in the package answer, but for free gems where that one has paid
    // gems.
    int GetFreeCash = 0, FreeCash = 0, GetGold = 0, Gold = 0;
    std::map<int, int> Chests;
    std::map<int, int> GetCards;
    std::map<int, CardData> Cards;
    int GetHeart = 0, Heart = 0, NewGetCardCount = 0;
    // Taken or not by id. Not optional, so the model's map is replaced on each answer.
    std::map<int, bool> AccrueGetData;
    // Written each time, with no check for presence.
    std::map<int, ::AchievementData> AchievementData;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseGetAccruePayItem, (GetFreeCash, "GetFreeCash"), (FreeCash, "FreeCash"),
                        (GetGold, "GetGold"), (Gold, "Gold"), (Chests, "Chests"), (GetCards, "GetCards"),
                        (Cards, "Cards"), (GetHeart, "GetHeart"), (Heart, "Heart"), (NewGetCardCount, "NewGetCardCount"),
                        (AccrueGetData, "AccrueGetData"), (AchievementData, "Achievement"))

class ResponseBuyInfiniteWavePayReward : public ResponseErrorController {
public:
    // Totals: applied whenever present, 0 included.
    std::optional<int> PayCash, FreeCash;
    // Above 0 marks the paid reward as owned; 0 or less changes nothing.
    int InfiniteWaveRewardPay = 0;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseBuyInfiniteWavePayReward, (PayCash, "PayCash"), (FreeCash, "FreeCash"),
                        (InfiniteWaveRewardPay, "InfiniteWaveRewardPay"))

// "UpdateBeginnerPackage", "UpdateChapterPackages", "UpdateSuperValuePackage", "RestoreHiddenPackage".
class ResponseUpdateBeginnerPackage : public ResponseErrorController {
public:
    // Keyed by string and read from "HiddenStore". As the only data in the answer it has to be the
    // full state, because Apply drops the old map.
    std::map<std::string, ::HiddenStoreData> HiddenStoreData;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseUpdateBeginnerPackage, (HiddenStoreData, "HiddenStore"))
