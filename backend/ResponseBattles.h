// Answers to starting and ending a battle in each mode, sweeping, continuing, doubling a
// reward and battle items.
#pragma once
#include <map>
#include <optional>
#include <string>

#include "backend/AchievementData.h"
#include "backend/CardData.h"
#include "backend/PlayerRecords.h"
#include "backend/ResponseBase.h"

// "StartStageBattle", "StartReverseBattle", "StartDailyDungeonBattle".
class ResponseBattleStart : public ResponseErrorController {
public:
    // A plain int, so Apply overwrites the model's hearts on every battle start. Leaving hearts
    // alone would need an optional, as in the endless-wave start.
    int Heart = 0;
    ::QuestData QuestData;
    // The leading :: names the global type, because inside the class the member of the same name
    // hides it. The same spelling is needed wherever a member shares its type's name.
    std::optional<std::map<int, ::ShamanPassData>> ShamanPassData;
    // When present this stands for the complete item map and not a change to it; when absent the
    // model keeps its items.
    std::optional<std::map<int, int>> StageItems;
    std::optional<std::map<int, ::AchievementData>> AchievementData;
    // The battle generator's seed, dealt by the backend (every start answers one).
    std::optional<uint64_t> BattleSeed;
    engine::Coroutine Apply() override;
};
// Each pair ties a member to its key in the answer. The two may differ, as with QuestData and
// "DailyQuest", so a member can be renamed without touching the key.
BRACKMOOR_RESPONSE_JSON(ResponseBattleStart, (Heart, "Heart"), (QuestData, "DailyQuest"), (ShamanPassData, "ShamanPass"),
                        (StageItems, "StageItem"), (AchievementData, "Achievement"), (BattleSeed, "BattleSeed"))

// "EndBattle" (Stage).
class ResponseBattleEnd : public ResponseErrorController {
public:
    // The Get members are gains. ApplyEnd does not read them: the model moves by the totals, and
    // adding a gain as well would change the wallet a second time.
    int GetGold = 0;
    int GetFreeCash = 0;
    int GetTalismanCount = 0;
    std::optional<int> TalismanCount;   // totals from here on: applied whenever present
    std::optional<int> Gold;
    std::optional<int> FreeCash;
    int GetHeart = 0;
    std::optional<int> Heart;
    // Card id to a number, separate from Cards below, which holds full CardData and is what
    // ApplyEnd hands to MergeCards.
    std::map<int, int> GetCards;
    std::map<int, CardData> Cards;
    // Not written to the model by ApplyEnd.
    std::map<int, int> Chests;
    // Stage and reverse records share this type and key, so nothing in the data tells them apart.
    // The flag given to ApplyEnd has to match the call that was answered.
    std::optional<std::map<int, StageData>> Stages;
    bool FailGift = false;
    // Optional here, while a battle start always carries quests. When absent, neither the stored
    // quests nor the quest slide is touched.
    std::optional<::QuestData> QuestData;
    bool IsFirstFail = false;
    std::optional<std::map<int, ::ShamanPassData>> ShamanPassData;
    bool IsLevelUp = false;
    // Optional so that 0 stays a real value: with 80 stored, a present 0 gives 0 and an absent Exp
    // leaves 80.
    std::optional<int> Exp;
    std::optional<int> Level;
    // A plain int, stored every time, so the default 0 would replace the model's count.
    int NewGetCardCount = 0;
    std::optional<std::map<int, ::AchievementData>> AchievementData;
    // Grow quests use the same record type as achievements but go to the model's GrowQuests, so
    // the two maps must not be swapped.
    std::optional<std::map<int, ::AchievementData>> GrowQuestData;
    engine::Coroutine Apply() override;

protected:
    // Protected so that the reverse answer can run the same steps with the flag set, instead of
    // keeping a second copy of them.
    engine::Coroutine ApplyEnd(bool reverse);
};
// One list for both ending classes, so a member added to ResponseBattleEnd is entered once and
// gets the same key in each. It has no trailing comma, which lets it stand as the last macro
// argument.
#define BRACKMOOR_BATTLE_END_FIELDS                                                                                  \
    (GetGold, "GetGold"), (GetFreeCash, "GetFreeCash"), (GetTalismanCount, "GetTalismanCount"),                      \
        (TalismanCount, "TalismanCount"), (Gold, "Gold"), (FreeCash, "FreeCash"), (GetHeart, "GetHeart"),             \
        (Heart, "Heart"), (GetCards, "GetCards"), (Cards, "Cards"), (Chests, "Chests"), (Stages, "Stages"),           \
        (FailGift, "FailGift"), (QuestData, "DailyQuest"), (IsFirstFail, "FirstFail"), (ShamanPassData, "ShamanPass"), \
        (IsLevelUp, "IsLevelUp"), (Exp, "Exp"), (Level, "Level"), (NewGetCardCount, "NewGetCardCount"),               \
        (AchievementData, "Achievement"), (GrowQuestData, "GrowQuest")
BRACKMOOR_RESPONSE_JSON(ResponseBattleEnd, BRACKMOOR_BATTLE_END_FIELDS)

// "EndReverseBattle": Stages holds reverse records, and grow quests raise their event.
class ResponseReverseBattleEnd : public ResponseBattleEnd {
public:
    engine::Coroutine Apply() override;
};
// The derived class adds no members, so the base's list covers it, but each class is still
// registered under its own name.
BRACKMOOR_RESPONSE_JSON(ResponseReverseBattleEnd, BRACKMOOR_BATTLE_END_FIELDS)

class ResponseEndDailyDungeonBattle : public ResponseErrorController {
public:
    // Passed to IfGranted together with Gold below, so this gain takes part in applying the total
    // and is not just for show. GetFreeCash and FreeCash are paired the same way.
    int GetGold = 0;
    int Gold = 0;
    int GetFreeCash = 0;
    int FreeCash = 0;
    std::map<int, int> Chests;
    // Goes unchanged into the model's DailyDungeonPlayCount, so after this answer that field holds
    // the remaining count.
    int RemainCount = 0;
    // Not optional: Apply replaces the model's whole achievement map with this one, even when it
    // is empty.
    std::map<int, ::AchievementData> AchievementData;
    std::optional<std::map<int, ::AchievementData>> GrowQuestData;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseEndDailyDungeonBattle, (GetGold, "GetGold"), (Gold, "Gold"), (GetFreeCash, "GetFreeCash"),
                        (FreeCash, "FreeCash"), (Chests, "Chests"), (RemainCount, "RemainCount"),
                        (AchievementData, "Achievement"), (GrowQuestData, "GrowQuest"))

class ResponseInfiniteWaveBattleEnd : public ResponseErrorController {
public:
    std::optional<std::map<int, ::ShamanPassData>> ShamanPassData;
    std::optional<::QuestData> Quest;
    // Compared with the stored records before it is written. The default 0 raises neither a best
    // wave nor a count of today's that is already 0 or more.
    int Wave = 0;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseInfiniteWaveBattleEnd, (ShamanPassData, "ShamanPass"), (Quest, "DailyQuest"),
                        (Wave, "InfiniteWave"))

class ResponseStartPVPBattle : public ResponseErrorController {
public:
    // The member is spelled PvP and its key PVP. JSON keys are case-sensitive, so the spelling in
    // the list below matters.
    int PvPTicket = 0;
    std::optional<std::map<int, ::ShamanPassData>> ShamanPassData;
    std::optional<uint64_t> BattleSeed;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseStartPVPBattle, (PvPTicket, "PVPTicket"), (ShamanPassData, "ShamanPass"),
                        (BattleSeed, "BattleSeed"))

class ResponseEndPVPBattle : public ResponseErrorController {
public:
    // Replaces the model's record map as a whole; entries are not merged one by one.
    std::map<int, ::PVPRecordData> PVPRecord;
    int GetPoint = 0;
    // The new total, stored as it is. GetPoint is the gain and is not added to it.
    int PvPPoint = 0;
    int GetGold = 0;
    int Gold = 0;
    // Required here, unlike in the stage endings, and stored without raising the grow-quest event.
    std::map<int, ::AchievementData> GrowQuestData;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseEndPVPBattle, (PVPRecord, "PVPRecord"), (GetPoint, "GetPVPPoint"), (PvPPoint, "PVPPoint"),
                        (GetGold, "GetGold"), (Gold, "Gold"), (GrowQuestData, "GrowQuest"))

// The opponent's stored state; read by the versus screen into an EnemyUserData, not applied.
class ResponseGetEnemyUserData : public ResponseErrorController {
public:
    // Both members start as empty containers of the right kind instead of null, so a reader can
    // walk them before anything has been filled in.
    engine::Json UserData = engine::Json::object();
    engine::Json Statistics = engine::Json::array();
};
BRACKMOOR_RESPONSE_JSON(ResponseGetEnemyUserData, (UserData, "UserData"), (Statistics, "Statistics"))

// "StageAutoClear", "ReverseAutoClear".
class ResponseStageAutoClear : public ResponseErrorController {
public:
    int GetGold = 0;
    std::optional<int> Gold;   // totals: applied whenever present
    // Always applied, unlike the optional totals around it, so a sweep answer must carry the
    // hearts left.
    int Heart = 0;
    std::map<int, int> GetCards;
    std::map<int, CardData> Cards;
    std::map<int, int> Chests;
    std::optional<::QuestData> QuestData;
    // When present, Apply stores it and then shows the pass slide from the model.
    std::optional<std::map<int, ::ShamanPassData>> ShamanPassData;
    bool IsLevelUp = false;
    int GetExp = 0;
    std::optional<int> Exp;
    std::optional<int> Level;
    int NewGetCardCount = 0;
    std::optional<std::map<int, ::AchievementData>> AchievementData;
    // When present it raises the grow-quest event for both kinds of sweep, while an ordinary stage
    // ending stores it silently.
    std::optional<std::map<int, ::AchievementData>> GrowQuestData;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseStageAutoClear, (GetGold, "GetGold"), (Gold, "Gold"), (Heart, "Heart"),
                        (GetCards, "GetCards"), (Cards, "Cards"), (Chests, "Chests"), (QuestData, "DailyQuest"),
                        (ShamanPassData, "ShamanPass"), (IsLevelUp, "IsLevelUp"), (GetExp, "GetExp"), (Exp, "Exp"),
                        (Level, "Level"), (NewGetCardCount, "NewGetCardCount"), (AchievementData, "Achievement"),
                        (GrowQuestData, "GrowQuest"))

// The endless-wave start: the backend takes the hearts and answers the wallet's new total, taken
// when present (the lobby's start and the battle's retries alike).
class ResponseStartInfiniteWave : public ResponseErrorController {
public:
    std::optional<int> Heart;
    // Copied even when empty, so a start without a seed does not keep the last one. Heart, by
    // contrast, is left alone when absent.
    std::optional<uint64_t> BattleSeed;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseStartInfiniteWave, (Heart, "Heart"), (BattleSeed, "BattleSeed"))

class ResponseContinueGameWithGem : public ResponseErrorController {
public:
    // Free and paid gems are separate totals, and both are replaced, so the answer must give both
    // even if one of them did not change.
    int FreeCash = 0;
    int PayCash = 0;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseContinueGameWithGem, (FreeCash, "FreeCash"), (PayCash, "PayCash"))

class ResponseGetRewardDouble : public ResponseErrorController {
public:
    int GetGold = 0;
    std::optional<int> Gold;   // totals: applied whenever present
    int GetFreeCash = 0;
    std::optional<int> FreeCash;
    int GetHeart = 0;
    std::optional<int> Heart;
    std::map<int, int> GetCards;
    std::map<int, CardData> Cards;
    int NewGetCardCount = 0;
    // Required and replaced whole, while the gold, gem and heart totals of this answer may be left
    // out.
    std::map<int, ::AchievementData> AchievementData;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseGetRewardDouble, (GetGold, "GetGold"), (Gold, "Gold"), (GetFreeCash, "GetFreeCash"),
                        (FreeCash, "FreeCash"), (GetHeart, "GetHeart"), (Heart, "Heart"), (GetCards, "GetCards"),
                        (Cards, "Cards"), (NewGetCardCount, "NewGetCardCount"), (AchievementData, "Achievement"))

class ResponseGetStageItemsWithAds : public ResponseErrorController {
public:
    // The full item map after the ad, not the items gained: Apply replaces the model's map with
    // it.
    std::map<int, int> StageItems;
    std::map<std::string, engine::DateTime> AdsTime;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseGetStageItemsWithAds, (StageItems, "StageItem"), (AdsTime, "AdsTime"))

class ResponseBuyStageItems : public ResponseErrorController {
public:
    std::map<int, int> StageItems;
    // The gold total after the purchase, stored together with the new item map.
    int Gold = 0;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseBuyStageItems, (StageItems, "StageItem"), (Gold, "Gold"))
