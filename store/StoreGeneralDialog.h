// The store's general tab: one vertical scroll of sections, packages first, then gems for real
// money, gold for gems, the daily summon (cards for gold, one purchase each, refreshed by a
// video), the day's free chest, chests for gems and the video pots (both through the pot
// preview), and free gems for a video. It builds its sections once the package section is set
// up, and again after each package purchase; the gem packs again after each gem purchase.
//
// Only videos this tab asked for are claimed here, and a claim is sent again only after the
// backend could not be reached (PaidClaim.h).
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "backend/PurchaseStore.h"
#include "cards/slot/CardSlot.h"
#include "engine/DateTime.h"
#include "engine/Ref.h"
#include "framework/WindowResult.h"
#include "engine/Routine.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "framework/EnumList.h"
#include "framework/EventRecords.h"
#include "store/AdsChestSlot.h"
#include "store/StoreChestSlots.h"
#include "store/StoreCurrencySlots.h"
#include "store/StoreDialogBase.h"
#include "store/StorePackageController.h"

enum class StoreGeneralType { ChargeSummon = 0, DailySummon = 1, Gems = 2, Golds = 3, Refund = 4 };
BRACKMOOR_ENUM(StoreGeneralType, ChargeSummon, DailySummon, Gems, Golds, Refund)

class StoreGeneralDialog : public StoreDialogBase {
public:
    using StoreGeneralTypeList = EnumList<StoreGeneralType, engine::Ref<engine::GameObject>>;

    // Finds the sections and slots and hides every section root.
    void Awake() override;
    // Sets the sections up once the package section is (a routine).
    void Start() override;
    void Update() override;
    void Close() override { StoreDialogBase::Close(); }
    void OpenWithNormalized(float normalized) override;
    // Scrolls the tab: 1 the top, 0 the bottom.
    void SetupNormalized(float normalized);

    // ---- currency offers (StoreCurrencyOffers.cpp) ----
    void SetupGems();
    void SetupGolds();
    void OnClickGold(int index);
    void PurchaseGem(std::shared_ptr<Event_CommonEventArg> record);
    void PurchasePackage(std::shared_ptr<Event_CommonEventArg> record);

    // ---- daily summon, chests and free gems (StoreDailyOffers.cpp) ----
    void SetupDailySummon();
    void SetupFreeChests() {}
    void SetupChargeChests();
    void SetupAdsChests();
    void OnClickDailySummon(int index);
    void OnClickInitSummon();
    void OnClickFreeChest();
    void OnClickChargeChest(int index);
    void OnClickAdsChest(int index);
    void OnClickFreeGem();
    void AdsFinishUpdateDailySummon(std::shared_ptr<Event_CommonEventArg> record);
    void AdsFinishFreeGem(std::shared_ptr<Event_CommonEventArg> record);

    bool IsBuilt() const { return mBuilt; }
    bool IsBusy() const;
    const std::optional<engine::DateTime>& RemainTime() const { return mRemainTime; }

    engine::Ref<engine::ScrollRect> mScrollView;
    std::vector<engine::Ref<GemSlot>> mGemSlots;
    std::vector<engine::Ref<GoldSlot>> mGoldSlots;
    std::vector<engine::Ref<CardSlot>> mDailySummonCard;
    std::vector<engine::Ref<AdsChestSlot>> mAdsChestSlots;
    std::vector<engine::Ref<ChargeChestSlot>> mChargeChestSlots;
    engine::Ref<FreeChestSlot> mFreeChestSlot;
    engine::Ref<engine::Text> mText_DailySummonInitTime;
    engine::Ref<StorePackageController> mPackages;
    engine::Ref<engine::GameObject> mObj_FreeGem;
    StoreGeneralTypeList mGeneralObjectList;

protected:
    void RegisterEventHandlers() override;

private:
    void ShowSections(bool shown);
    void SetupSections();
    static engine::Routine CoStart(engine::Ref<StoreGeneralDialog> self);
    static engine::Routine CoBuyGold(engine::Ref<StoreGeneralDialog> self, int storeId);
    static engine::Routine CoWaitCheckPurchase(engine::Ref<StoreGeneralDialog> self, std::shared_ptr<PurchaseProduct> product);
    static engine::Routine CoWaitPurchasePackage(engine::Ref<StoreGeneralDialog> self,
                                                 std::shared_ptr<PurchaseProduct> product);
    static engine::Routine CoBuyDailySummon(engine::Ref<StoreGeneralDialog> self, int index, int cardId);
    static engine::Routine CoUpdateDailySummon(engine::Ref<StoreGeneralDialog> self);
    static engine::Routine CoGetFreeChest(engine::Ref<StoreGeneralDialog> self);
    static engine::Routine CoWaitGetAdsFreeGem(engine::Ref<StoreGeneralDialog> self);
    // Waits for the pot preview, then shows the pots' cool-downs as a claim there left them.
    static engine::Routine CoWaitPotPreview(engine::Ref<StoreGeneralDialog> self, std::shared_ptr<WindowResult<>> shown);

    std::optional<engine::DateTime> mRemainTime;
    // The daily-summon cards as shown, slot by slot.
    std::vector<std::shared_ptr<CardData>> mSummonCards;
    bool mBuilt = false;
    bool mSummonVideoAsked = false;
    bool mFreeGemVideoAsked = false;
    engine::Coroutine mStart;
    engine::Coroutine mTask;   // the purchase or claim under way; one at a time
};
