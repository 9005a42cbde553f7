// The season pass: the lobby page two to the right of the main page. One row per pass step, each
// with a free reward and a pass reward; the header shows the current step (the first whose free
// reward is untaken), its mission and progress, the time left in the season and, until the pass
// is owned, the offer to buy it. Rewards of reached, complete steps are claimed with
// "GetShamanPassItem"; each chest a claim brings is opened and revealed as many times as it came.
// The pass itself is bought through the purchase service, which credits it before it tells the
// page (PURCHASE_SHAMAN_PASS); the page then only refreshes.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "data/QuestRows.h"
#include "engine/AnimationCurve.h"
#include "engine/DateTime.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "framework/EventRecords.h"
#include "lobby/MainDialogBase.h"
#include "widgets/GrayScaleEffect.h"
#include "widgets/ProgressBar.h"
#include "widgets/ReuseScroller.h"

class ShamanPassListCell : public ReuseCell, public IReuseCell<ShamanPassProto> {
public:
    struct ItemInfo {
        engine::Ref<engine::Image> Image_Icon;
        engine::Ref<engine::Text> Text_Value;
        std::vector<engine::Ref<GrayScaleEffect>> Disable;
        engine::Ref<engine::GameObject> Obj_isBuyCheck;
        engine::Ref<engine::GameObject> Obj_GetEffect;
    };

    void Awake() override;
    void UpdateContent(const ShamanPassProto& row) override;
    void OnSelectionUpdate(bool selected) override;
    void OnClickNormal();
    void OnClickPass();

    bool IsNormalLock() const { return IsLocked(mNormalInfo); }
    bool IsPassLock() const { return IsLocked(mPassInfo); }
    const ShamanPassProto& ProtoData() const { return mProtoData; }

    ItemInfo mPassInfo;
    ItemInfo mNormalInfo;
    engine::Ref<engine::Text> mText_Number;
    engine::Ref<engine::Image> mImage_PassIcon;
    engine::Ref<engine::GameObject> mObj_PassLock;

private:
    static bool IsLocked(const ItemInfo& side);
    void ShowReward(ItemInfo& side, RewardItemType type, int value, const std::string& bundle, const std::string& asset);

    ShamanPassProto mProtoData;
    std::vector<engine::Coroutine> mLoads;
};

class ShamanPassScrollView : public ReuseScroller<ShamanPassProto> {};

class MainShamanPassDialog : public MainDialogBase {
public:
    void Awake() override;
    void Start() override;
    void Update() override;
    void Open() override;
    void Close() override { MainDialogBase::Close(); }

    void RefreshData();
    void SetupBuy();
    void RefreshScrollView();
    void OnClickHelp();
    void OnClickGetNormalItem(ShamanPassListCell* cell);
    void OnClickGetPassItem(ShamanPassListCell* cell);
    void PurchaseShamanPass(std::shared_ptr<Event_CommonEventArg> record);

    bool IsBusy() const { return !mTask.IsDone(); }
    const std::optional<engine::DateTime>& RemainTime() const { return mRemainTime; }

    engine::Ref<engine::Image> mImage_Illust;
    engine::Ref<ShamanPassScrollView> mScrollView;
    engine::Ref<engine::Text> mText_Title;
    engine::Ref<engine::Text> mText_RemainTime;
    engine::Ref<engine::Text> mText_Level;
    engine::Ref<engine::Text> mText_CurrentQuest;
    engine::Ref<ProgressBar> mProgress;
    engine::Ref<engine::Text> mText_Progress;
    engine::Ref<engine::GameObject> mObj_Buy;
    engine::Ref<engine::Text> mText_Value;
    engine::Ref<engine::GameObject> mObj_LastValue;
    engine::AnimationCurve mFocusMovementCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);

private:
    static engine::Routine CoUpdateRemainTime(engine::Ref<MainShamanPassDialog> self);
    static engine::Routine CoMoveToCurrentMission(engine::Ref<MainShamanPassDialog> self);
    static engine::Routine CoWaitGetItem(engine::Ref<MainShamanPassDialog> self, int passId, bool isPassItem);

    std::optional<engine::DateTime> mRemainTime;
    engine::Coroutine mRemainRead;
    engine::Coroutine mMove;
    engine::Coroutine mTask;
    engine::Coroutine mIllust;
};
