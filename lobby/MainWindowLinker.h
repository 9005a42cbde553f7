// The lobby's one access point to its popups and mode windows. Each getter hands out the
// window of its name, made from its template on first use ("Prefab/UI/Main/<name>", or
// "Prefab/UI/<name>" for the five the battle scene shares), parented under the registry's own
// object and kept for the life of "MainScene". Callers then open the window themselves:
//
//   if (auto* help = MainWindowLinker::Instance->PopupHelp()) co_await help->OpenPopup(HelpType::Lobby, false);
//
// A missing template, or one without the window's component, logs an error naming it and the
// getter gives null: the caller skips that window.
//
// The windows belong to several folders. The getters of windows in the lobby's folder and below
// are defined here; those of the card, store and mode windows are defined by the folder that owns
// the window (cards/, store/, modes/ *WindowLinks.cpp), so this header names them without
// including upward. Code of those folders calls their getters; lobby code opens them through
// LobbyHooks.
#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "framework/CanvasBehaviour.h"
#include "framework/WindowLinking.h"

class InfiniteWavePanel;
class PopupAchievement;
class PopupAdsPot;
class PopupAgreementService;
class PopupApplySynergy;
class PopupAskShamanUpgrade;
class PopupAutoClear;
class PopupAutoClearResult;
class PopupBellStore;
class PopupBook;
class PopupBuyItem;
class PopupBuyUpgradeBead;
class PopupCoupon;
class PopupCouponGetItem;
class PopupDailyDungeon;
class PopupDailyDungeonStart;
class PopupDailyQuest;
class PopupDailyReward;
class PopupGotcha;
class PopupGrowQuest;
class PopupHeartRecharge;
class PopupHelp;
class PopupHiddenFailStore;
class PopupHiddenPackage;
class PopupInfiniteWaveRankReward;
class PopupInfiniteWaveReward;
class PopupLevelUp;
class PopupLobbyPackage;
class PopupMailBox;
class PopupNewSkin;
class PopupNickname;
class PopupNotice;
class PopupPVP;
class PopupPVPDeckSetting;
class PopupPVPRank;
class PopupPVPRankReward;
class PopupPVPRecord;
class PopupPVPReward;
class PopupPVPTicketRecharge;
class PopupPotInfo;
class PopupPrepareReverse;
class PopupPrepareStage;
class PopupPrivacy;
class PopupProbability;
class PopupProducers;
class PopupRank;
class PopupReverseStart;
class PopupSelectSkinColor;
class PopupSetSynergy;
class PopupSetting;
class PopupSettingLanguage;
class PopupShamanUpgradeResult;
class PopupSkinStats;
class PopupSocial;
class PopupSpecialDailyReward;
class PopupSpecialDailyRewardGetItem;
class PopupStageStart;
class PopupStore;
class PopupSynthesisResult;
class PopupUpgradeAndInfo;
class PopupUserProfile;

class MainWindowLinker : public CanvasBehaviour {
public:
    static constexpr const char* DEFAULT_FOLDER = "Prefab/UI/Main/";
    static constexpr const char* SHARED_FOLDER = "Prefab/UI/";

    static inline engine::Ref<MainWindowLinker> Instance;

    // Only sets Instance: the registry stays outside the behaviour tree, so the windows under it
    // are switched by nobody but themselves.
    void Awake() override { Instance = engine::Ref<MainWindowLinker>(this); }

    // The kept window, made first when `variable` holds none.
    template <typename T>
    T* GetLoadedPrefab(const std::string& path, engine::Ref<T>& variable, const std::string& resourcesPath = "");

    // Backend (account) windows, the battle scene's shared level-up and the lobby's own.
    ::PopupAgreementService* PopupAgreementService();
    ::PopupPrivacy* PopupPrivacy();
    ::PopupLevelUp* PopupLevelUp();
    ::PopupReverseStart* PopupReverseStart();
    ::PopupStageStart* PopupStageStart();
    ::PopupPrepareReverse* PopupPrepareReverse();
    ::PopupPrepareStage* PopupPrepareStage();
    ::PopupAutoClear* PopupAutoClear();
    ::PopupAutoClearResult* PopupAutoClearResult();
    ::PopupHelp* PopupHelp();
    ::PopupMailBox* PopupMailBox();
    ::PopupNotice* PopupNotice();
    // The item purchase popup of the start popups (a store window built with them).
    ::PopupBuyItem* PopupBuyItem();
    // Card windows (cards/CardWindowLinks.cpp).
    ::PopupApplySynergy* PopupApplySynergy();
    ::PopupAskShamanUpgrade* PopupAskShamanUpgrade();
    ::PopupBook* PopupBook();
    ::PopupBuyUpgradeBead* PopupBuyUpgradeBead();
    ::PopupNewSkin* PopupNewSkin();
    ::PopupPVPDeckSetting* PopupPVPDeckSetting();
    ::PopupSelectSkinColor* PopupSelectSkinColor();
    ::PopupSetSynergy* PopupSetSynergy();
    ::PopupShamanUpgradeResult* PopupShamanUpgradeResult();
    ::PopupSkinStats* PopupSkinStats();
    ::PopupSynthesisResult* PopupSynthesisResult();
    ::PopupUpgradeAndInfo* PopupUpgradeAndInfo();
    ::PopupUserProfile* PopupUserProfile();
    // Store windows (store/StoreWindowLinks.cpp).
    ::PopupAdsPot* PopupAdsPot();
    ::PopupBellStore* PopupBellStore();
    ::PopupGotcha* PopupGotcha();
    ::PopupHeartRecharge* PopupHeartRecharge();
    ::PopupHiddenFailStore* PopupHiddenFailStore();
    ::PopupHiddenPackage* PopupHiddenPackage();
    ::PopupLobbyPackage* PopupLobbyPackage();
    ::PopupPVPTicketRecharge* PopupPVPTicketRecharge();
    ::PopupPotInfo* PopupPotInfo();
    ::PopupProbability* PopupProbability();
    ::PopupStore* PopupStore();
    // Mode windows (modes/ModeWindowLinks.cpp); PopupLanguage is the PopupSettingLanguage.
    ::InfiniteWavePanel* InfiniteWavePanel();
    ::PopupAchievement* PopupAchievement();
    ::PopupCoupon* PopupCoupon();
    ::PopupCouponGetItem* PopupCouponGetItem();
    ::PopupDailyDungeon* PopupDailyDungeon();
    ::PopupDailyDungeonStart* PopupDailyDungeonStart();
    ::PopupDailyQuest* PopupDailyQuest();
    ::PopupDailyReward* PopupDailyReward();
    ::PopupGrowQuest* PopupGrowQuest();
    ::PopupInfiniteWaveRankReward* PopupInfiniteWaveRankReward();
    ::PopupInfiniteWaveReward* PopupInfiniteWaveReward();
    ::PopupSettingLanguage* PopupLanguage();
    ::PopupNickname* PopupNickname();
    ::PopupPVP* PopupPVP();
    ::PopupPVPRank* PopupPVPRank();
    ::PopupPVPRankReward* PopupPVPRankReward();
    ::PopupPVPRecord* PopupPVPRecord();
    ::PopupPVPReward* PopupPVPReward();
    ::PopupProducers* PopupProducers();
    ::PopupRank* PopupRank();
    ::PopupSetting* PopupSetting();
    ::PopupSocial* PopupSocial();
    ::PopupSpecialDailyReward* PopupSpecialDailyReward();
    ::PopupSpecialDailyRewardGetItem* PopupSpecialDailyRewardGetItem();

private:
    engine::Ref<::PopupAgreementService> mPopupAgreementService;
    engine::Ref<::PopupPrivacy> mPopupPrivacy;
    engine::Ref<::PopupLevelUp> mPopupLevelUp;
    engine::Ref<::PopupReverseStart> mPopupReverseStart;
    engine::Ref<::PopupStageStart> mPopupStageStart;
    engine::Ref<::PopupPrepareReverse> mPopupPrepareReverse;
    engine::Ref<::PopupPrepareStage> mPopupPrepareStage;
    engine::Ref<::PopupAutoClear> mPopupAutoClear;
    engine::Ref<::PopupAutoClearResult> mPopupAutoClearResult;
    engine::Ref<::PopupHelp> mPopupHelp;
    engine::Ref<::PopupMailBox> mPopupMailBox;
    engine::Ref<::PopupNotice> mPopupNotice;
    engine::Ref<::PopupApplySynergy> mPopupApplySynergy;
    engine::Ref<::PopupAskShamanUpgrade> mPopupAskShamanUpgrade;
    engine::Ref<::PopupBook> mPopupBook;
    engine::Ref<::PopupBuyUpgradeBead> mPopupBuyUpgradeBead;
    engine::Ref<::PopupNewSkin> mPopupNewSkin;
    engine::Ref<::PopupPVPDeckSetting> mPopupPVPDeckSetting;
    engine::Ref<::PopupSelectSkinColor> mPopupSelectSkinColor;
    engine::Ref<::PopupSetSynergy> mPopupSetSynergy;
    engine::Ref<::PopupShamanUpgradeResult> mPopupShamanUpgradeResult;
    engine::Ref<::PopupSkinStats> mPopupSkinStats;
    engine::Ref<::PopupSynthesisResult> mPopupSynthesisResult;
    engine::Ref<::PopupUpgradeAndInfo> mPopupUpgradeAndInfo;
    engine::Ref<::PopupUserProfile> mPopupUserProfile;
    engine::Ref<::PopupAdsPot> mPopupAdsPot;
    engine::Ref<::PopupBellStore> mPopupBellStore;
    engine::Ref<::PopupBuyItem> mPopupBuyItem;
    engine::Ref<::PopupGotcha> mPopupGotcha;
    engine::Ref<::PopupHeartRecharge> mPopupHeartRecharge;
    engine::Ref<::PopupHiddenFailStore> mPopupHiddenFailStore;
    engine::Ref<::PopupHiddenPackage> mPopupHiddenPackage;
    engine::Ref<::PopupLobbyPackage> mPopupLobbyPackage;
    engine::Ref<::PopupPVPTicketRecharge> mPopupPVPTicketRecharge;
    engine::Ref<::PopupPotInfo> mPopupPotInfo;
    engine::Ref<::PopupProbability> mPopupProbability;
    engine::Ref<::PopupStore> mPopupStore;
    engine::Ref<::InfiniteWavePanel> mInfiniteWavePanel;
    engine::Ref<::PopupAchievement> mPopupAchievement;
    engine::Ref<::PopupCoupon> mPopupCoupon;
    engine::Ref<::PopupCouponGetItem> mPopupCouponGetItem;
    engine::Ref<::PopupDailyDungeon> mPopupDailyDungeon;
    engine::Ref<::PopupDailyDungeonStart> mPopupDailyDungeonStart;
    engine::Ref<::PopupDailyQuest> mPopupDailyQuest;
    engine::Ref<::PopupDailyReward> mPopupDailyReward;
    engine::Ref<::PopupGrowQuest> mPopupGrowQuest;
    engine::Ref<::PopupInfiniteWaveRankReward> mPopupInfiniteWaveRankReward;
    engine::Ref<::PopupInfiniteWaveReward> mPopupInfiniteWaveReward;
    engine::Ref<::PopupSettingLanguage> mPopupLanguage;
    engine::Ref<::PopupNickname> mPopupNickname;
    engine::Ref<::PopupPVP> mPopupPVP;
    engine::Ref<::PopupPVPRank> mPopupPVPRank;
    engine::Ref<::PopupPVPRankReward> mPopupPVPRankReward;
    engine::Ref<::PopupPVPRecord> mPopupPVPRecord;
    engine::Ref<::PopupPVPReward> mPopupPVPReward;
    engine::Ref<::PopupProducers> mPopupProducers;
    engine::Ref<::PopupRank> mPopupRank;
    engine::Ref<::PopupSetting> mPopupSetting;
    engine::Ref<::PopupSocial> mPopupSocial;
    engine::Ref<::PopupSpecialDailyReward> mPopupSpecialDailyReward;
    engine::Ref<::PopupSpecialDailyRewardGetItem> mPopupSpecialDailyRewardGetItem;
};

template <typename T>
T* MainWindowLinker::GetLoadedPrefab(const std::string& path, engine::Ref<T>& variable, const std::string& resourcesPath) {
    return LoadLinkedWindow("MainWindowLinker", gameObject(), resourcesPath.empty() ? DEFAULT_FOLDER : resourcesPath,
                            path, variable);
}

// The getter body of one window: `Window` is the getter's name, `Type` its component.
#define BRACKMOOR_MAIN_WINDOW_LINK(Window, Type, Folder) \
    ::Type* MainWindowLinker::Window() { return GetLoadedPrefab<::Type>(#Window, m##Window, Folder); }
