// The player model: every piece of player state the client knows. Filled at login from the
// backend's combined player data (SetupUserData), then overwritten by the server's totals in
// each cloud-function answer (the Response records) and read by every screen. One long-lived
// component in the manager scene; Instance is set when it wakes.
#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "backend/AchievementData.h"
#include "backend/CardData.h"
#include "backend/CombinedPlayerData.h"
#include "backend/CurrencyData.h"
#include "backend/PlayerRecords.h"
#include "data/StageOpenRule.h"
#include "data/UnitRows.h"
#include "engine/DateTime.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

// The player's tutorial progress, kept by the backend.
enum class TutorialStep {
    CreateID = 0, FinishedStage1 = 1, FinishedStage2 = 2, FinishedStage3 = 3, CreateGift = 4, CardSettingInfo = 5,
    ShamanUpgradeInfo = 6, ClickLobby = 7, PlayedReverse = 8, OpenStageLevel = 9
};

class UserManager : public engine::Component {
public:
    // Recharge state of hearts ("HE") and tickets ("PV"); empty until an answer carries it.
    struct RechargeData {
        std::optional<RechargeTimeRecord> Heart;
        std::optional<RechargeTimeRecord> PVPTicket;
    };
    // The daily shop as the user data stores it.
    struct SummonData {
        DailySummonData summon;
        void Apply() const;
    };

    static inline engine::Ref<UserManager> Instance;

    std::map<int, CardData> HasCard;
    std::map<int, std::vector<int>> Decks;
    std::optional<QuestData> DailyQuest;
    std::map<int, ::ShamanPassData> ShamanPassData;
    std::map<int, ::InfiniteWaveData> InfiniteWaveData;
    std::optional<DailySummonData> DailySummon;
    CurrencyData Currency;
    RechargeData Recharge;
    int TalismanCount = 0;
    int MaxInfiniteWave = 0;
    std::string ID;
    bool NewlyCreated = false;
    std::string Nickname;
    // A paid nickname change the backend holds ("NicknameChangeCredit") that no rename spent yet.
    bool HasNicknameChangeCredit = false;
    int Level = 1;
    int CurrentExp = 1;
    bool HasShamanPass = false;
    bool HasInfiniteWavePayReward = false;
    bool IsFirstFail = false;
    bool IsBuyDailyPayPackage = false;
    int DailyRewardNumber = -1;
    ::TutorialStep TutorialStep = ::TutorialStep::CreateID;
    engine::DateTime RefreshTime = engine::DateTime::MinValue();
    bool HasTripleSpeed = false;
    bool TrialTripleSpeed = false;
    // The seed the backend dealt the battle it started last ("BattleSeed" of the start reply); the
    // battle draws from it so that the backend can replay it. None before the first start.
    std::optional<uint64_t> BattleSeed;
    int NewGetCardCount = 0;
    int DailyDungeonPlayCount = 0;
    int PvPPoint = 0;
    int PvPDeckIndex = 0;
    int GrowQuestDay = 10;
    int SpecialDailyReward = -1;
    bool IsTester = false;
    std::map<int, ::PVPRecordData> PVPRecordData;
    std::map<int, int> BellItemBuyList;
    float AccruePay = 0;
    std::map<int, bool> AccrueDatas;
    std::map<std::string, ::HiddenStoreData> HiddenStoreData;
    std::map<int, int> StageItems;
    std::map<std::string, engine::DateTime> AdsTime;
    ::ShamanUpgradeData ShamanUpgradeData;
    std::map<int, AchievementData> Achivements;
    std::vector<InventoryItem> Inventories;
    int TodayInfiniteWaveClearCount = 0;
    std::optional<InfiniteWaveRankRewardData> InfiniteWaveRankReward;
    std::optional<::PVPRankRewardData> PVPRankRewardData;
    std::map<int, std::map<int, bool>> HasSkin;
    std::map<int, int> RemainChests;
    // Products whose granted purchase brought a skin that no screen has announced yet.
    std::set<std::string> UnannouncedSkinPurchases;
    std::map<int, AchievementData> GrowQuests;
    std::map<int, bool> GrowQuestSpecialDatas;

    void Awake() override;
    void OnDestroy() override;

    // ---- set-up (UserManagerSetup.cpp) ----
    // Fills the model from the combined player data and (re)starts the recharge routines.
    void SetupUserData(const CombinedPlayerData& payload);
    // The same from the backend's JSON answer; false when it is not of the combined shape.
    bool SetupUserData(const engine::Json& payload);
    // Replaces the wallet and the recharge state, then asks the store button to re-check.
    void UpdateCurrency(const CombinedPlayerData& payload);
    float RemainHeartSec() const { return mRemainHeartSec; }
    float RemainPVPTicketSec() const { return mRemainPVPTicketSec; }
    engine::Coroutine FetchUserDataFromServer();
    static engine::Routine CoFetchUserData();

    // ---- lookups (UserManagerProgress.cpp) ----
    const ::StatProto* StatProto() const;
    std::vector<std::pair<int, StageData>> CurrentStageList(StageLevel level) const;
    int CurrentStage(StageLevel level) const;
    std::vector<std::pair<int, StageData>> CurrentReverseList(StageLevel level) const;
    int CurrentReverseStage(StageLevel level) const;
    // The furthest record of a difficulty in the shared opening rule's terms; none without one.
    std::optional<StageOpenRule::Record> FurthestStage(StageLevel level) const;
    std::optional<StageOpenRule::Record> FurthestReverse(StageLevel level) const;
    void UpdateStages(std::map<int, StageData> stages) { mCurrentStageList = std::move(stages); }
    void UpdateReverses(std::map<int, StageData> reverses) { mCurrentReverseList = std::move(reverses); }
    const std::map<int, StageData>& AllStageRecords() const { return mCurrentStageList; }
    const std::map<int, StageData>& AllReverseRecords() const { return mCurrentReverseList; }
    const ::ShamanPassData* CurrentPassData() const;
    bool CanGetAchievementItem() const;
    std::string SkinName() const;

    // ---- cool-downs (UserManagerProgress.cpp) ----
    // Absent, or its end (in local time) not after now.
    bool IsAdsAvailable(const std::string& key) const;
    bool IsCanOpenBronzeAds() const;
    bool IsCanOpenSilverAds() const;
    bool IsCanOpenGoldAds() const;
    bool IsCanGetRechargeHeart() const;
    bool IsCanGetDailySummonInit() const;
    bool IsCanOpenShamanUpgradeAds() const;
    bool IsCanGetRechargePVP() const;

    // ---- cards and purchases (UserManagerCards.cpp, UserManagerPurchase.cpp) ----
    // Merges new or changed cards; new ones are shown one by one. The handle ends with the merge.
    engine::Coroutine UpdateCards(std::map<int, CardData> cards);
    // The purchase left unfinished at the last run, resumed; an empty handle when there is none.
    std::optional<engine::Coroutine> CoroutineRemainPurchase();
    const std::optional<ProductTemponaryData>& PendingPurchase() const { return mProductTemponaryData; }

private:
    static engine::Routine CoWaitUpdateCards(engine::Ref<UserManager> self, std::map<int, CardData> cards);
    static engine::Routine CoWaitRemainPurchase(engine::Ref<UserManager> self, ProductTemponaryData data);
    static engine::Routine CoRechargeHeart(engine::Ref<UserManager> self);
    static engine::Routine CoRechargePVPTicket(engine::Ref<UserManager> self);
    void ReadStatistics(const CombinedPlayerData& payload);
    void ReadUserData(const CombinedPlayerData& payload);
    void StartRechargeRoutines();

    std::map<int, StageData> mCurrentStageList;
    std::map<int, StageData> mCurrentReverseList;
    std::optional<ProductTemponaryData> mProductTemponaryData;
    float mRemainHeartSec = 0;
    float mRemainPVPTicketSec = 0;
    engine::Coroutine mHeartRoutine;
    engine::Coroutine mPVPTicketRoutine;

    friend struct UserManagerRecharge;
};
BRACKMOOR_JSON(UserManager::SummonData, (summon, "DailySummon"))
