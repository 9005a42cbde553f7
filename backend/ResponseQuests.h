// Answers to quest, pass, reward and account calls, the first answer after login and the
// daily reset.
#pragma once
#include <map>
#include <optional>
#include <string>

#include "backend/AchievementData.h"
#include "backend/CardData.h"
#include "backend/PlayerRecords.h"
#include "backend/ResponseBase.h"

// "InitializedUser": read by the title's login step, not applied.
class ResponseInitUser : public ResponseErrorController {
public:
    // This class declares no Apply; its members are simply held for the login step to read.
    bool GameInspectioning = false;
    engine::DateTime LoginTime;
    std::string IOSVersion;
    std::string AOSVersion;
    bool IsTester = false;
};
// Each pair ties a member to its exact JSON key. The keys here mix camel case and snake case,
// unlike the capitalised keys of the other answers in this header, so they can't be derived from
// the member names.
BRACKMOOR_RESPONSE_JSON(ResponseInitUser, (GameInspectioning, "gameInspectioning"), (LoginTime, "time"),
                        (IOSVersion, "ios_version"), (AOSVersion, "aos_version"), (IsTester, "isTester"))

// Members of a login reward as the daily-reward popups read them.
struct DailyRewardMembers {
    std::optional<int> FreeCash, Gold, Heart;   // totals: applied whenever present
    // What this reward gave, as opposed to the totals above. Apply does not add these, since the
    // totals already include them.
    int GetFreeCash = 0, GetGold = 0, GetHeart = 0;
    // Plain numbers by id. The full card records, which are what gets merged into the model, are
    // in Cards.
    std::map<int, int> GetCards;
    std::map<int, CardData> Cards;
    // Read from the key "GetChest", not "Chests".
    std::map<int, int> Chests;
    int DailyRewardNum = 0;
    // GetBead decides whether UpgradeBead, the new total, is used at all.
    int NewGetCardCount = 0, GetBead = 0, UpgradeBead = 0;
    // The leading :: is needed because the member has the same name as its type; without it the
    // name would change meaning inside the struct.
    std::map<int, ::AchievementData> AchievementData;
};
// Lets an answer that inherits DailyRewardMembers list the inherited fields next to its own. A
// member added to the struct needs a pair here too, or it keeps its default. There is no comma at
// the end, so the user of the macro places it.
#define BRACKMOOR_DAILY_REWARD_FIELDS                                                                              \
    (FreeCash, "FreeCash"), (GetFreeCash, "GetFreeCash"), (GetGold, "GetGold"), (Gold, "Gold"),                    \
        (GetHeart, "GetHeart"), (Heart, "Heart"), (GetCards, "GetCards"), (Cards, "Cards"), (Chests, "GetChest"),  \
        (DailyRewardNum, "DailyRewardNum"), (NewGetCardCount, "NewGetCardCount"), (GetBead, "GetBead"),            \
        (UpgradeBead, "UpgradeBead"), (AchievementData, "Achievement")

// "UpdateInit": the daily reset.
class ResponseUpdateInit : public ResponseErrorController {
public:
    // Adds nothing to the base; it gives the nested reward a type of its own that can be bound to
    // JSON separately.
    struct DailyReward : DailyRewardMembers {};
    // Converted to local time by Apply before it is stored.
    engine::DateTime UpdateTime;
    DailySummonData Data;
    QuestData Quest;
    // May be missing, in which case Apply leaves the achievements as they were.
    std::optional<DailyReward> Reward;
    std::optional<std::map<int, ::ShamanPassData>> ShamanPassData;
    int DailyDungeonRemainCount = 0;
    int GrowQuestDay = 0;
    // Replaces the model's grow quests when present, whereas GrowQuestDay is written each time.
    std::optional<std::map<int, ::AchievementData>> GrowQuestData;
    // Parsed and kept for readers of the record; Apply does not touch it.
    std::optional<DailyReward> SpecialDailyReward;
    engine::Coroutine Apply() override;
};
// The nested type is bound ahead of the outer answer, which has two members of it: Reward and
// SpecialDailyReward.
BRACKMOOR_JSON(ResponseUpdateInit::DailyReward, BRACKMOOR_DAILY_REWARD_FIELDS)
BRACKMOOR_RESPONSE_JSON(ResponseUpdateInit, (UpdateTime, "Time"), (Data, "DailySummon"), (Quest, "DailyQuest"),
                        (Reward, "DailyReward"), (ShamanPassData, "ShamanPass"),
                        (DailyDungeonRemainCount, "DailyDungeonRemainCount"), (GrowQuestDay, "GrowQuestDay"),
                        (GrowQuestData, "GrowQuest"), (SpecialDailyReward, "SpecialDailyReward"))

class ResponseUpdateTutorial : public ResponseErrorController {
public:
    // The step as a plain number; Apply casts it to the TutorialStep enum.
    int Tutorial = 0;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseUpdateTutorial, (Tutorial, "Tutorial"))

class ResponseGetDailyQuest : public ResponseErrorController {
public:
    QuestData Quest;
    // Amounts gained, not used by Apply.
    int GetGold = 0, GetFreeCash = 0;
    // Two keys carry a "Result" prefix, but Heart does not. RewardTotals takes the three together.
    std::optional<int> ResultGold, ResultFreeCash, Heart;   // totals: applied whenever present
    // Heart and bead rewards: the wallet's totals, applied when above 0 (beads when granted).
    int GetBead = 0, UpgradeBead = 0;
    // Missing achievements leave the model's map alone; a present map replaces it whole, even when
    // it is empty.
    std::optional<std::map<int, ::AchievementData>> AchievementData;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseGetDailyQuest, (Quest, "DailyQuest"), (GetGold, "GetGold"), (GetFreeCash, "GetFreeCash"),
                        (ResultGold, "ResultGold"), (ResultFreeCash, "ResultFreeCash"), (Heart, "Heart"),
                        (GetBead, "GetBead"), (UpgradeBead, "UpgradeBead"), (AchievementData, "Achievement"))

class ResponseUpdateDailyQuest : public ResponseErrorController {
public:
    // Optional because an answer may change the quests without touching the gems.
    std::optional<int> FreeCash, PayCash;   // totals: applied whenever present
    QuestData Quest;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseUpdateDailyQuest, (FreeCash, "FreeCash"), (PayCash, "PayCash"), (Quest, "DailyQuest"))

// Reward members shared by the grow-quest, achievement, pass and endless-wave reward answers.
struct RewardMembers {
    // The same reward fields as DailyRewardMembers, less the reward number and the achievements.
    // Leaving achievements out lets each answer declare them as optional, as required or not at
    // all.
    std::optional<int> FreeCash, Gold, Heart;   // totals: applied whenever present
    // Gains only. For a reward of 20 gems that brings the player to 120, GetFreeCash is 20 and
    // FreeCash is 120, and Apply stores the 120.
    int GetFreeCash = 0, GetGold = 0, GetHeart = 0;
    std::map<int, int> GetCards;
    std::map<int, CardData> Cards;
    std::map<int, int> Chests;
    // NewGetCardCount is copied straight into the model; the bead total is used only when GetBead
    // says some were granted.
    int NewGetCardCount = 0, GetBead = 0, UpgradeBead = 0;
};
// Same idea as the daily-reward list: keep it in step with RewardMembers, and add the commas
// around it where it is used.
#define BRACKMOOR_REWARD_FIELDS                                                                                   \
    (FreeCash, "FreeCash"), (GetFreeCash, "GetFreeCash"), (GetGold, "GetGold"), (Gold, "Gold"),                   \
        (GetHeart, "GetHeart"), (Heart, "Heart"), (GetCards, "GetCards"), (Cards, "Cards"), (Chests, "GetChest"), \
        (NewGetCardCount, "NewGetCardCount"), (GetBead, "GetBead"), (UpgradeBead, "UpgradeBead")

// "GetGrowQuestItem", "GetGrowQuestSpecialItem".
class ResponseGetGrowQuestItem : public ResponseErrorController, public RewardMembers {
public:
    std::optional<std::map<int, ::AchievementData>> GrowQuestData;
    // A map of maps, swapped in whole for the model's HasSkin. A skin missing from a present map
    // is therefore gone from the model too.
    std::optional<std::map<int, std::map<int, bool>>> SkinData;
    // Kept apart from GrowQuestData, so either can arrive without the other.
    std::optional<std::map<int, bool>> GrowQuestSpecialData;
    engine::Coroutine Apply() override;
};
// The inherited fields may stand anywhere in the list, because each pair names its own key.
BRACKMOOR_RESPONSE_JSON(ResponseGetGrowQuestItem, (GrowQuestData, "GrowQuest"), BRACKMOOR_REWARD_FIELDS,
                        (SkinData, "SkinData"), (GrowQuestSpecialData, "GrowQuestSpecialData"))

class ResponseGetAchievementItem : public ResponseErrorController, public RewardMembers {
public:
    std::optional<std::map<int, ::AchievementData>> AchievementData;
    std::optional<std::map<int, std::map<int, bool>>> SkinData;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseGetAchievementItem, BRACKMOOR_REWARD_FIELDS, (AchievementData, "Achievement"),
                        (SkinData, "SkinData"))

class ResponseGetShamanPassItem : public ResponseErrorController, public RewardMembers {
public:
    QuestData Quest;
    // Required here, so Apply overwrites the pass data each time. The endless-wave item answer has
    // it as optional instead.
    std::map<int, ::ShamanPassData> ShamanPassData;
    std::map<int, ::AchievementData> AchievementData;
    std::optional<std::map<int, std::map<int, bool>>> SkinData;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseGetShamanPassItem, BRACKMOOR_REWARD_FIELDS, (Quest, "DailyQuest"),
                        (ShamanPassData, "ShamanPass"), (AchievementData, "Achievement"), (SkinData, "SkinData"))

class ResponseGetInfiniteWaveItem : public ResponseErrorController, public RewardMembers {
public:
    QuestData Quest;
    // Its presence also decides whether Apply starts the pass slide.
    std::optional<std::map<int, ::ShamanPassData>> ShamanPassData;
    std::map<int, ::InfiniteWaveData> InfiniteWaveData;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseGetInfiniteWaveItem, BRACKMOOR_REWARD_FIELDS, (Quest, "DailyQuest"),
                        (ShamanPassData, "ShamanPass"), (InfiniteWaveData, "InfiniteWave"))

class ResponseGetTodayInfiniteWaveReward : public ResponseErrorController {
public:
    // FreeCash is the new total and is stored even when it is 0; GetFreeCash is only the gain.
    int TodayInfiniteWaveClearCount = 0, FreeCash = 0, GetFreeCash = 0;
    std::optional<std::map<int, ::AchievementData>> GrowQuestData;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseGetTodayInfiniteWaveReward, (TodayInfiniteWaveClearCount, "TodayInfiniteWaveClearCount"),
                        (FreeCash, "FreeCash"), (GetFreeCash, "GetFreeCash"), (GrowQuestData, "GrowQuest"))

class ResponseGetInfiniteWaveResultReward : public ResponseErrorController {
public:
    // The new total. That the reward was taken is not a member: Apply sets it on the model
    // whenever this answer is applied.
    int FreeCash = 0;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseGetInfiniteWaveResultReward, (FreeCash, "FreeCash"))

class ResponseGetInitPVPResultReward : public ResponseErrorController {
public:
    // Both are new totals; Bell ends up in the wallet's HonorBell.
    int FreeCash = 0, Bell = 0;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseGetInitPVPResultReward, (FreeCash, "FreeCash"), (Bell, "Bell"))

class ResponseSpecialDailyRewardDouble : public ResponseErrorController, public DailyRewardMembers {
public:
    // All data is inherited. Apply uses the totals, the card count and the cards, but not the
    // achievements or DailyRewardNum.
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseSpecialDailyRewardDouble, BRACKMOOR_DAILY_REWARD_FIELDS)

class ResponseChangeNickname : public ResponseErrorController {
public:
    // Both gem totals are stored unconditionally, so an applied answer has to carry the two of
    // them.
    int FreeCash = 0, PayCash = 0;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseChangeNickname, (FreeCash, "FreeCash"), (PayCash, "PayCash"))

// Grow quests after a deck change (the deck call itself is answered by ResponseSimple).
class ResponseUpdateDeck : public ResponseErrorController {
public:
    // When missing, Apply changes nothing and raises no event.
    std::optional<std::map<int, ::AchievementData>> GrowQuestData;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseUpdateDeck, (GrowQuestData, "GrowQuest"))
