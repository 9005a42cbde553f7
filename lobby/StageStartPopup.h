// The last step before a Stage or Reverse battle: the stage number, the stars earned, the rewards
// to expect, the monsters and bosses with their level ranges and the pre-battle items the player
// holds. The player selects items (or buys missing ones), takes a free set for a rewarded video,
// opens the auto clear, and starts the battle, which sends the mode's start with the selected
// items and loads the battle scene. PopupStageStart and PopupReverseStart are the two modes'
// windows on this base; a reverse stage takes its number, hearts, gold, experience and
// difficulty from its stage row, its first-clear reward and drops from its own row.
//
//   instance->SetBattleInfo(std::make_shared<StageBattleInfo>(row));   // the opener's record
//   registry->PopupStageStart()->OpenPopup(row);
//
// The popups stay in the lobby's registry between openings; the video's cool-down is kept.
#pragma once
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "backend/NetworkManager.h"
#include "backend/ResponseBattles.h"
#include "battle/UnitControls.h"
#include "data/StageRows.h"
#include "data/StoreRows.h"
#include "engine/DateTime.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"
#include "widgets/GrayScaleEffect.h"

class ItemSlot;
class MonsterSlot;
class StagePreviewRewardSlot;

class StageStartPopup : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;
    // Monster id -> its levels, in the order the ids first appear.
    using LevelsById = std::vector<std::pair<int, std::vector<int>>>;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    void Close() override;
    void OnBackButton() override { Close(); }
    void Update() override;

    void OnClickStartBattle();
    void OnClickAutoClear();
    void OnClickHelp();
    void OnClickRandomWithAds();
    void OnClickItem(int index);
    // GAME_EVENT ADS_FINISH_STAGE_ITEM (20) or ADS_FINISH_REVERSE_ITEM (21), by mode.
    void FinishedAdsStageItem();

    void SetupItems();
    void SetupMonsters();
    void CreateMonsters(MonsterType type, const LevelsById& levelsById);
    MonsterSlot* CreateOrGetSlot();
    void ReturnToPool(MonsterSlot* slot);

    bool IsOpen() const { return static_cast<bool>(mResult); }
    // The stage row (a reverse stage's own stage row).
    const StageProto* StageRow() const { return mStageRow ? &*mStageRow : nullptr; }
    const std::vector<int>& SelectSort() const { return mList_SelectSort; }
    const std::deque<engine::Ref<MonsterSlot>>& AliveSlots() const { return mQueue_AliveSlots; }
    const std::optional<engine::DateTime>& RemainTime() const { return mRemainTime; }

    engine::Ref<engine::Text> mText_Stage;
    engine::Ref<engine::Text> mText_Time;
    engine::Ref<engine::GameObject> mObj_CanGetAdsItem;
    std::vector<engine::Ref<engine::Image>> mImage_Talisman;
    std::vector<engine::Ref<StagePreviewRewardSlot>> mRewardSlots;
    engine::Ref<engine::GameObject> mObj_AlreadyGet;
    std::vector<engine::Ref<ItemSlot>> mItemSlots;
    engine::Ref<GrayScaleEffect> mAutoClearGrayScale;
    engine::Ref<MonsterSlot> mMonsterSlot;
    engine::Ref<engine::Text> mText_ItemDesc;

protected:
    explicit StageStartPopup(bool isReverse) : mIsReverse(isReverse) {}
    void RegisterEventHandlers() override;
    // The opening of both modes, once the rows are kept.
    Result OpenStart();
    // The first-clear reward and the drops: the reverse row's own for a reverse stage.
    void SetupRewards(RewardItemType firstType, int firstId, int firstCount, int rewardGroupId);
    // The mode's records and current stage on the difficulty saved for the mode.
    StageLevel SavedLevel() const;
    int CurrentStageOfMode(StageLevel level) const;
    // The record's stars of the row played (a reverse row's id for a reverse stage).
    int StarsOf(int rowId, StageLevel level) const;
    // The monster-map of the kept row; the modes read different group tables.
    virtual void CollectMonsters(LevelsById& bosses, LevelsById& monsters) const = 0;
    virtual void OpenAutoClear() = 0;
    // The mode's start request for the battle record's id with the selected ids (none: null).
    virtual std::shared_ptr<NetworkRequest<ResponseBattleStart>> SendStart(int battleId,
                                                                           std::optional<std::vector<int>> ids) = 0;
    virtual void LogStart(int stage) const = 0;

    engine::Routine CoStartBattle();
    engine::Routine CoWaitBuyItem(int index);
    engine::Routine CoGetRandomStageItems();

    const bool mIsReverse;
    std::optional<StageProto> mStageRow;
    int mRowId = 0;   // the stage row's id, or the reverse row's

private:
    const char* AdsKey() const { return mIsReverse ? "ReverseItem" : "StageItem"; }
    void ShowVideoOffer(bool available);
    void ShowItemDesc();
    bool PassesStartChecks() const;
    void PlaceInRow(MonsterSlot& slot, std::size_t index) const;

    std::deque<engine::Ref<MonsterSlot>> mQueue_Slots;
    std::deque<engine::Ref<MonsterSlot>> mQueue_AliveSlots;
    std::vector<int> mList_SelectSort;
    Result mResult;
    std::optional<engine::DateTime> mRemainTime;
    engine::Coroutine mStart;
    engine::Coroutine mVideoClaim;
};

class PopupStageStart : public StageStartPopup {
public:
    PopupStageStart() : StageStartPopup(false) {}
    Result OpenPopup(const StageProto& proto);
    const StageProto* ProtoData() const { return StageRow(); }

protected:
    void CollectMonsters(LevelsById& bosses, LevelsById& monsters) const override;
    void OpenAutoClear() override;
    std::shared_ptr<NetworkRequest<ResponseBattleStart>> SendStart(int battleId,
                                                                   std::optional<std::vector<int>> ids) override;
    void LogStart(int stage) const override;
};

class PopupReverseStart : public StageStartPopup {
public:
    PopupReverseStart() : StageStartPopup(true) {}
    Result OpenPopup(const ReverseProto& proto);
    const ReverseProto* ProtoData() const { return mProtoData ? &*mProtoData : nullptr; }

protected:
    void CollectMonsters(LevelsById& bosses, LevelsById& monsters) const override;
    void OpenAutoClear() override;
    std::shared_ptr<NetworkRequest<ResponseBattleStart>> SendStart(int battleId,
                                                                   std::optional<std::vector<int>> ids) override;
    void LogStart(int stage) const override;

private:
    std::optional<ReverseProto> mProtoData;
};
