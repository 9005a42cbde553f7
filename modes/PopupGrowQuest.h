// The growth quests: five days of beginner quests, one tab per day (a day unlocks when the
// backend's "GrowQuestDay" reaches it), the chosen day's quests with their progress, claim or
// go-to buttons, the day's bonus of two rewards once every quest of the day is taken, and a badge
// on each tab that holds a reward ready to claim.
//
//   auto closed = registry->PopupGrowQuest()->OpenPopup();
#pragma once
#include <array>
#include <memory>
#include <utility>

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
#include "lobby/slot/StagePreviewRewardSlot.h"
#include "modes/QuestRewardView.h"
#include "widgets/ProgressBar.h"
#include "widgets/ReuseCell.h"
#include "widgets/ReuseScroller.h"
#include "widgets/TabGroup.h"

class GrowQuestListCell : public ReuseCell, public IReuseCell<GrowQuestProto> {
public:
    void Awake() override;
    void UpdateContent(const GrowQuestProto& row) override;
    // The row's button: the claim when complete, else the go-to shortcut.
    void OnClick();

    const GrowQuestProto& ProtoData() const { return mProtoData; }
    const AchievementData& Data() const { return mData; }
    bool IsComplete() const { return mComplete; }

    engine::Color mEnableColor{3 / 255.0f, 172 / 255.0f, 164 / 255.0f, 1};
    engine::Color mDisableColor{250 / 255.0f, 112 / 255.0f, 122 / 255.0f, 1};
    engine::Ref<engine::Text> mText_Name;
    QuestRewardView mOtherInfo;
    engine::Ref<CardSlot> mCardSlot;
    engine::Ref<engine::GameObject> mObj_OffButtonImage;
    engine::Ref<engine::GameObject> mObj_OnButtonImage;
    engine::Ref<engine::Text> mText_GetInfo;
    engine::Ref<engine::GameObject> mObj_Clear;
    engine::Ref<engine::Text> mText_Progress;
    engine::Ref<ProgressBar> mProgress;

private:
    GrowQuestProto mProtoData;
    AchievementData mData;
    bool mComplete = false;
    engine::Coroutine mLoad;
};

class GrowQuestScrollView : public ReuseScroller<GrowQuestProto> {};

class PopupGrowQuest : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;
    static constexpr int DAY_COUNT = 5;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    Result OpenPopup();
    void Close() override;
    void OnBackButton() override { Close(); }

    void OnValueChangedTab(int index);
    void OnClickMoveToQuest(GrowQuestListCell* cell);
    void OnClickGet(GrowQuestListCell* cell);
    void OnClickGetSpecialItem();

    bool IsBusy() const { return !mTask.IsDone(); }
    int LastIndex() const { return mLastIndex; }

    engine::Ref<TabGroup> mTabGroup;
    engine::Ref<GrowQuestScrollView> mScrollView;
    std::array<engine::Ref<engine::GameObject>, DAY_COUNT> mObj_Lock;
    std::array<engine::Ref<engine::Text>, DAY_COUNT> mText_TabDays;
    std::array<engine::Ref<engine::GameObject>, DAY_COUNT> mObj_Exclamation;
    std::array<engine::Ref<StagePreviewRewardSlot>, 2> mBonusRewards;
    engine::Ref<engine::GameObject> mObj_OnGet;
    engine::Ref<engine::GameObject> mObj_OffGet;
    engine::Ref<engine::GameObject> mObj_GetBonusClear;

private:
    void SetupBonusRewards(int index);
    void SetupExclamation();
    static engine::Routine CoGetItem(engine::Ref<PopupGrowQuest> self, int questId);
    static engine::Routine CoGetSpecialItem(engine::Ref<PopupGrowQuest> self, int day);

    int mLastIndex = 0;
    Result mResult;
    engine::Coroutine mTask;
};

// A growth quest's shown level and target (level >= target: complete), from the player model:
// clears by the backend's Point, a card in the deck of the team chosen last, card levels, the
// shaman's heart and attacker bonuses, and the backend's Point for counted quests. A missing
// record or an unowned card counts 0.
std::pair<int, int> GrowQuestLevel(const GrowQuestProto& row);
