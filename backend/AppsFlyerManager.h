// Install attribution and marketing events: early stage and reversed-mode clears, first entries
// into chapters, rewarded videos, tutorial steps, store clicks and purchases, shaman upgrades
// and mode starts. Each event is a name and text values, sent at once; no answer is read.
#pragma once
#include <string>

#include "backend/RequestEnums.h"
#include "backend/PurchaseStore.h"
#include "backend/RequestEnums.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

class AppsFlyerManager : public engine::Component {
public:
    static inline engine::Ref<AppsFlyerManager> Instance;

    // Settings of the component (set on the managers' object before it wakes).
    std::string mDevKey;
    std::string mAndroidAppId = "com.vellotrix.brackmoor";
    std::string mIosAppId;

    void Awake() override;

    // Of the next battle's stage row; sent for stages up to 20 and every tenth one.
    void LogStageClearEvent();
    // Of the reversed battle's stage row; sent for stages up to 20.
    void LogReverseClearEvent();
    // Once per chapter, remembered in the option save record.
    void CallChapterEvent(bool isStage);
    void CallRewardAdsStart(AdsType type);
    void CallRewardAdsFinish(AdsType type);
    void LogTutorial(int numStep, const std::string& stepName);
    void TryItemPurchase(const std::string& productID);
    void BuyItemPurchase(const std::string& productID);
    PurchaseProcessingResult ProcessPurchase(const PurchaseEvent& event);
    void OnPurchaseFailed(const PurchaseProduct& product, PurchaseFailureReason reason);
    // The level reached on the line, from the player model: every heart level, every fifth of the others.
    void LogShamanUpgrade(ShamanUpgradeType type);
    void LogShamanUpgradeWithGem();
    void LogShamanUpgradeWithAds();
    void LogInfiniteWaveStart();
    void LogDailyDungeonStart();
    void LogPVPStart();
    void LogOver2500(float price);
};
