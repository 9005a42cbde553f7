// The achievement popup: every achievement the player holds with its progress, claimable ones
// first, claimed ones last; a claim grants the row's reward through the backend, announces a
// skin and opens every chest the claim owes, one reveal each.
//
//   auto closed = registry->PopupAchievement()->OpenPopup();
#pragma once
#include <memory>
#include <vector>

#include "backend/AchievementData.h"
#include "cards/slot/CardSlot.h"
#include "data/QuestRows.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/Vector.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"
#include "modes/QuestRewardView.h"
#include "widgets/ProgressBar.h"
#include "widgets/ReuseCell.h"
#include "widgets/ReuseScroller.h"

class AchievementListCell : public ReuseCell, public IReuseCell<AchievementData> {
public:
    void Awake() override;
    void UpdateContent(const AchievementData& record) override;
    void OnClickGetItem();

    const AchievementProto& ProtoData() const { return mProtoData; }
    const AchievementData& Data() const { return mData; }
    bool IsClear() const { return mData.Clear; }
    // The backend's progress reached the row's Count and the reward is not taken.
    bool CanGetItem() const { return !mData.Clear && mData.Point >= mProtoData.Count; }

    engine::Color mEnableColor{3 / 255.0f, 172 / 255.0f, 164 / 255.0f, 1};
    engine::Color mDisableColor{250 / 255.0f, 112 / 255.0f, 122 / 255.0f, 1};
    QuestRewardView mOtherInfo;
    engine::Ref<CardSlot> mCardSlot;
    engine::Ref<engine::Text> mText_Name;
    engine::Ref<engine::GameObject> mObj_OffButtonImage;
    engine::Ref<engine::GameObject> mObj_OnButtonImage;
    engine::Ref<engine::GameObject> mObj_Clear;
    engine::Ref<engine::Text> mText_Progress;
    engine::Ref<ProgressBar> mProgress;

private:
    AchievementData mData;
    AchievementProto mProtoData;
    engine::Coroutine mLoad;
};

class AchievementScrollView : public ReuseScroller<AchievementData> {};

class PopupAchievement : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    Result OpenPopup();
    void Close() override;
    void OnBackButton() override { Close(); }
    void OnClickGetItem(AchievementListCell* cell);

    bool IsBusy() const { return !mTask.IsDone(); }

    engine::Ref<AchievementScrollView> mScrollView;

private:
    void FillList();
    static engine::Routine CoWaitGetItem(engine::Ref<PopupAchievement> self, AchievementProto row);

    Result mResult;
    engine::Coroutine mTask;
};

// The player's records, not taken before taken, then reached before not reached, otherwise in
// map order.
std::vector<AchievementData> SortedAchievements(const std::map<int, AchievementData>& records);
// A row's shown value and target: clears as 0 or 1 of 1, the shaman's hit points and upgrade
// bonuses from the player's own records, every other type the backend's Point of Count.
std::pair<int, int> AchievementProgress(const AchievementProto& row, const AchievementData& record);
